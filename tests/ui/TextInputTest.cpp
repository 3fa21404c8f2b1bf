/*
 * Drives text fields and search bars through a simulated screen: taps, typed text, keys and edit
 * commands go in through the driver, and results are read from the view, its delegate's log or the
 * operations a painter recorded. Typed input goes to the window's first responder, so a test gives
 * the view focus, by a tap or a direct call, before it expects text to arrive. Expected positions
 * rest on metrics in which a code point is half the font size wide, 8.5 points at size 17.
 */
#include "ToolkitScreen.h"

#include "ui/platform/Clipboard.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/SearchBar.h"
#include "ui/views/TextField.h"

#include <gtest/gtest.h>
#include <optional>
#include <cstdio>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

// The new-city form's way: commit on return by giving up the keyboard.
struct FieldLog : TextFieldDelegate {
    std::vector<std::string> events;
    void textFieldDidBeginEditing(TextField& field) override { events.push_back("begin " + field.text()); }
    void textFieldDidEndEditing(TextField& field) override { events.push_back("end " + field.text()); }
    bool textFieldShouldReturn(TextField& field) override
    {
        // Logged before the keyboard is given up, because resigning calls textFieldDidEndEditing
        // from inside this method. The other way round, "end" would come before "return".
        events.push_back("return " + field.text());
        field.resignFirstResponder();
        return true;
    }
};

// Leaves out the search button callback, which the delegate interface doesn't require. The test
// for the Return key adds it in a subclass.
struct SearchLog : SearchBarDelegate {
    std::vector<std::string> events;
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { events.push_back("change " + text); }
    void searchBarCancelButtonClicked(SearchBar&) override { events.push_back("cancel"); }
};

TEST(TextField, TapTypeDeleteAndReturnAsTheFormUsesThem)
{
    ToolkitScreen screen;
    FieldLog log;
    auto& field = screen.add(std::make_unique<TextField>(Rect { 110, 10, 185, 30 }));
    field.setDelegate(&log);
    field.setPlaceholder("بدون نام");

    screen.driver->type("lost"); // nobody has the keyboard yet
    EXPECT_EQ(field.text(), "");

    screen.driver->tap(field);
    EXPECT_TRUE(field.isFirstResponder());
    screen.driver->type("قم");
    screen.driver->type("x");
    screen.driver->backspace(); // one code point, not one byte
    EXPECT_EQ(field.text(), "قم");
    // This one takes the two bytes of م, where the backspace before it took the single byte of x.
    screen.driver->backspace();
    EXPECT_EQ(field.text(), "ق");
    screen.driver->type("م");
    screen.driver->pressReturn();
    EXPECT_FALSE(field.isFirstResponder());
    // The text in an event is the field's text at that moment, so "begin " ends in a space with
    // nothing after it.
    EXPECT_EQ(log.events, (std::vector<std::string> { "begin ", "return قم", "end قم" }));
    screen.driver->type("z");
    EXPECT_EQ(field.text(), "قم");
}

TEST(TextField, PlaceholderInGrayCaretWhileEditingAndShrinkingFont)
{
    ToolkitScreen screen;
    auto& field = screen.add(std::make_unique<TextField>(Rect { 0, 0, 100, 30 }));
    field.setPlaceholder("بدون نام");
    RecordingPainter painter;
    field.paint(painter);
    // Clear of where the caret stands when the field is edited.
    EXPECT_EQ(painter.operations(), (std::vector<std::string> { "text (0,0,95,30) \"بدون نام\" Helvetica 17 #b3b3b3ff right" }));

    // Focus is what brings the caret into the later paint; the unfocused paint above recorded the
    // hint alone.
    field.becomeFirstResponder();
    field.setText("abcdefghijklmnop"); // 16 code points: 136 points at size 17
    // Until shrinking is switched on, the text keeps size 17 although 136 points don't fit in the
    // 100 of the field.
    EXPECT_EQ(field.displayedFont().size, 17);
    field.setAdjustsFontSizeToFitWidth(true);
    field.setMinimumFontSize(10);
    // 16 × size / 2 must fit in 98 points: 12.
    EXPECT_EQ(field.displayedFont().size, 12);
    // 40 letters would need 200 points even at size 10, so the minimum wins and the text is
    // allowed to overflow.
    field.setText(std::string(40, 'w'));
    EXPECT_EQ(field.displayedFont().size, 10);

    // The painter keeps adding to its list, so the hint from the first paint has to go before
    // operations are counted.
    painter.clear();
    field.setText("ab");
    field.paint(painter);
    ASSERT_EQ(painter.operations().size(), 2u);
    // Two letters fit at full size, so the font is back at 17. The caret is 1.2 × 17 = 20.4 high
    // and centred in 30 points, (30 - 20.4) / 2 = 4.8, and its 2 points of width end at the right
    // edge.
    EXPECT_EQ(painter.operations()[1], "fill (98,4.8,2,20.4) #426bf2ff");
}

TEST(SearchBar, EveryChangeOfTheTextTellsTheDelegate)
{
    ToolkitScreen screen;
    SearchLog log;
    auto& bar = screen.add(std::make_unique<SearchBar>());
    bar.setDelegate(&log);
    // Text set by code is not reported to the delegate; only the edits made through the keyboard
    // below are.
    bar.setText("silent");
    EXPECT_TRUE(log.events.empty());
    bar.setText("");

    screen.driver->tap({ 100, 22 });
    EXPECT_TRUE(bar.isFirstResponder());
    screen.driver->type("ت");
    screen.driver->type("ه");
    screen.driver->backspace();
    screen.driver->backspace();
    screen.driver->backspace(); // nothing left: no change, no call
    // Three backspaces give two events: the one that empties the bar reports an empty string, and
    // the one after it finds nothing to remove.
    EXPECT_EQ(log.events, (std::vector<std::string> { "change ت", "change ته", "change ت", "change " }));

    ASSERT_EQ(bar.cancelButton().superview(), &bar);
    EXPECT_EQ(bar.cancelButton().title(), "انصراف");
    screen.driver->tap(bar.cancelButton());
    EXPECT_EQ(log.events.back(), "cancel");
    EXPECT_EQ(bar.text(), "");

    bar.setShowsCancelButton(false);
    EXPECT_TRUE(bar.cancelButton().isHidden());
}

TEST(SearchBar, RemovingTheFocusedViewTakesTheKeyboardAway)
{
    ToolkitScreen screen;
    auto& bar = screen.add(std::make_unique<SearchBar>());
    bar.becomeFirstResponder();
    ASSERT_EQ(screen.window->firstResponder(), &bar);
    // The returned pointer owns the bar from here on. Keeping it alive lets the last check read
    // the text of the removed view.
    auto removed = bar.removeFromSuperview();
    // The window must drop its reference on removal, or later keys would still go to a view that
    // is no longer in it.
    EXPECT_EQ(screen.window->firstResponder(), nullptr);
    screen.driver->type("x"); // goes nowhere
    EXPECT_EQ(static_cast<SearchBar&>(*removed).text(), "");
}
TEST(TextField, CaretClicksArrowsAndTheClipboardWorkOnPersianWithADiacritic)
{
    ToolkitScreen screen;
    auto& field = screen.add(std::make_unique<TextField>(Rect { 0, 0, 200, 30 }));
    screen.driver->tap(field);
    screen.driver->type("سَلام"); // س with fatha, ل, ا, م: five code points, four characters
    ASSERT_EQ(field.editor().caret(), field.text().size());

    // Fixed metrics: 8.5 points a code point, the text at the right edge, its start on the right.
    // After سَ the caret stands 17 points left of the text's right end.
    screen.driver->tap({ 200 - 17, 15 });
    EXPECT_EQ(field.editor().caret(), 4u) << "after the letter and its mark, never between them";
    // From 4 the caret passes the two bytes of ل to 6, so the backspace that follows removes ل and
    // puts it back at 4.
    screen.driver->press(Key::Left);
    EXPECT_EQ(field.editor().caret(), 6u) << "left goes on through Persian text";
    screen.driver->backspace();
    EXPECT_EQ(field.text(), "سَام");
    // Right goes back over the letter and its mark in one step, from 4 to 0, which leaves both in
    // front of the caret for Delete.
    screen.driver->press(Key::Right);
    screen.driver->press(Key::Delete);
    EXPECT_EQ(field.text(), "ام") << "delete takes the whole سَ after the caret";
    screen.driver->press(Key::End);
    screen.driver->type("ین");
    EXPECT_EQ(field.text(), "امین");
    screen.driver->press(Key::Home);
    // A fatha with no letter before it is still accepted and kept as typed.
    screen.driver->type("َ");
    EXPECT_EQ(field.text(), "َامین") << "typed at the start";

    // The clipboard is reached through a shared accessor, so it is emptied first; otherwise text
    // left there earlier could pass for the result of Copy.
    Clipboard::current().setText("");
    screen.driver->command(EditCommand::SelectAll);
    screen.driver->command(EditCommand::Copy);
    EXPECT_EQ(Clipboard::current().text(), "َامین");
    EXPECT_EQ(field.text(), "َامین");
    // No new SelectAll is needed, since Copy leaves the selection standing.
    screen.driver->command(EditCommand::Cut);
    EXPECT_EQ(field.text(), "");
    screen.driver->command(EditCommand::Paste);
    // The first paste leaves the caret after what it inserted, so the second adds to it instead of
    // replacing it.
    screen.driver->command(EditCommand::Paste);
    EXPECT_EQ(field.text(), "َامینَامین");

    Clipboard::current().setText("قم\nری");
    screen.driver->command(EditCommand::SelectAll);
    screen.driver->command(EditCommand::Paste);
    EXPECT_EQ(field.text(), "قم ری") << "a pasted line break would end nowhere in one line";
}

// The caret at the end of the text stands beside its last letter, never over it, also where the
// text's end meets the field's edge: Persian in the search bar (drawn from its left), Latin in a
// field drawn from its right.
TEST(TextInput, TheCaretStandsClearOfTheText)
{
    struct Case {
        const char* name;
        bool searchBar;
        TextAlignment alignment;
        std::string text;
        // Tells the direction in which the text reads and is used only to choose the assertion. It
        // is not passed to the view.
        bool rightToLeft;
    };
    const Case cases[] = {
        { "search, Persian", true, TextAlignment::Left, "شیراز", true },
        { "search, Latin", true, TextAlignment::Left, "Shiraz", false },
        { "field right, Latin", false, TextAlignment::Right, "Tehran", false },
        { "field right, Persian", false, TextAlignment::Right, "تهران", true },
        { "field left, Persian", false, TextAlignment::Left, "تهران", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolkitScreen screen;
        TextInput* input = nullptr;
        if (c.searchBar) {
            input = &screen.add(std::make_unique<SearchBar>(Rect { 0, 0, 320, 44 }));
        } else {
            auto& field = screen.add(std::make_unique<TextField>(Rect { 0, 0, 200, 30 }));
            field.setTextAlignment(c.alignment);
            input = &field;
        }
        screen.driver->tap(*input);
        screen.driver->type(c.text);
        RecordingPainter painter;
        // The whole window is rendered, not just the input, so the loop below has to pick the
        // operation that carries the typed text. Both kinds of input sit at the origin, which lets
        // the drawn box be compared directly with caretRect.
        screen.window->render(painter);
        std::optional<Rect> drawn;
        Font font;
        for (const auto& op : painter.operations())
            if (op.starts_with("text ") && op.find("\"" + c.text + "\"") != std::string::npos) {
                float x, y, w, h;
                // A failed ASSERT leaves the whole test, so the cases after it don't run;
                // SCOPED_TRACE names the one that stopped it.
                ASSERT_EQ(std::sscanf(op.c_str(), "text (%f,%f,%f,%f)", &x, &y, &w, &h), 4) << op;
                drawn = Rect { x, y, w, h };
                // The 3 skips the two quotes and the space after them, leaving for example
                // "Helvetica 17 #000000ff left". The name is then read up to the first space, so
                // this works only for font names without one.
                const auto after = op.substr(op.find("\"" + c.text + "\"") + c.text.size() + 3);
                font.name = after.substr(0, after.find(' '));
                font.size = std::stof(after.substr(after.find(' ') + 1));
            }
        ASSERT_TRUE(drawn);
        // The operation gives the box the text is aligned in, not the extent of its letters. That
        // is measured here with the font that was drawn: Tehran at size 17 is 6 × 8.5 = 51 points
        // wide, so in a right-aligned box it starts 51 points before the box's right edge.
        const float width = FontMetrics::current().width(c.text, font);
        const float left = c.alignment == TextAlignment::Left ? drawn->x : drawn->maxX() - width;
        const Rect caret = input->caretRect();
        if (c.rightToLeft)
            EXPECT_LE(caret.maxX(), left + 0.01f) << "left of the text's end";
        else
            EXPECT_GE(caret.x, left + width - 0.01f) << "right of the text's end";
        // Persian aligned left ends at its left side. Without this check a caret pushed out past
        // the field's left edge would also count as clear of the text.
        EXPECT_GE(caret.x, 0);
    }
}

// In an empty field the caret stands where the hint begins: the hint leaves it room, so that
// the caret never covers its first letter.
TEST(TextInput, TheCaretStandsClearOfThePlaceholder)
{
    struct Case {
        const char* name;
        bool searchBar;
        // Unlike the flag in the test above, this one is applied to the view, and it also chooses
        // the side to check.
        bool rightToLeft; // the search bar's direction; the field's alignment
    };
    const Case cases[] = {
        { "search, right to left", true, true },
        { "search, left to right", true, false },
        { "field aligned right", false, true },
        { "field aligned left", false, false },
    };
    // The hint is Persian in the left-aligned cases too, so the side where the caret stands has to
    // follow the view's setting and not the script.
    const std::string hint = "نام شهر یا استان";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolkitScreen screen;
        TextInput* input = nullptr;
        if (c.searchBar) {
            auto& bar = screen.add(std::make_unique<SearchBar>(Rect { 0, 0, 320, 44 }));
            bar.setLayoutDirection(c.rightToLeft ? LayoutDirection::RightToLeft : LayoutDirection::LeftToRight);
            bar.setPlaceholder(hint);
            input = &bar;
        } else {
            auto& field = screen.add(std::make_unique<TextField>(Rect { 0, 0, 200, 30 }));
            field.setTextAlignment(c.rightToLeft ? TextAlignment::Right : TextAlignment::Left);
            field.setPlaceholder(hint);
            input = &field;
        }
        // Nothing is typed after the tap: the hint must still be drawn while the input has focus
        // and is empty.
        screen.driver->tap(*input);
        RecordingPainter painter;
        screen.window->render(painter);
        std::optional<Rect> drawn;
        for (const auto& op : painter.operations())
            if (op.starts_with("text ") && op.find("\"" + hint + "\"") != std::string::npos) {
                float x, y, w, h;
                ASSERT_EQ(std::sscanf(op.c_str(), "text (%f,%f,%f,%f)", &x, &y, &w, &h), 4) << op;
                drawn = Rect { x, y, w, h };
            }
        ASSERT_TRUE(drawn) << "the hint is drawn";
        const Rect caret = input->caretRect();
        if (c.rightToLeft)
            EXPECT_GE(caret.x, drawn->maxX()) << "right of the hint, which is aligned to the right";
        else
            EXPECT_LE(caret.maxX(), drawn->x) << "left of the hint, which is aligned to the left";
    }
}

TEST(TextField, SelectionAndComposedTextAreDrawnWhereTheyStand)
{
    ToolkitScreen screen;
    auto& field = screen.add(std::make_unique<TextField>(Rect { 0, 0, 100, 30 }));
    field.setTextAlignment(TextAlignment::Left);
    field.becomeFirstResponder();
    field.insertText("abcd");
    // Moves the caret in front of the a, so that the composed x lands at the start and its
    // underline can be told from the rest of the text.
    screen.driver->press(Key::Home);
    field.setMarkedText("x");
    RecordingPainter painter;
    field.paint(painter);
    // The underline covers just the composed x, from 0 to 8.5, and the caret stands right after
    // it. The comparison is exact, so the order of drawing counts as well.
    const std::vector<std::string> composing {
        "text (0,0,100,30) \"xabcd\" Helvetica 17 #000000ff left",
        "line (0,24.2)-(8.5,24.2) #000000ff width 1",
        "fill (8.5,4.8,2,20.4) #426bf2ff",
    };
    EXPECT_EQ(painter.operations(), composing);

    // The committed text takes the place of the marked text; were it added beside it, the field
    // would hold two x.
    field.insertText("x"); // the input method commits what it composed
    EXPECT_EQ(field.text(), "xabcd");
    screen.driver->command(EditCommand::SelectAll);
    painter.clear();
    field.paint(painter);
    ASSERT_FALSE(painter.operations().empty());
    // Five letters of 8.5 points make 42.5. Being the first operation is what puts the highlight
    // under the letters.
    EXPECT_EQ(painter.operations()[0], "fill (0,4.8,42.5,20.4) #b5d5ffff") << "the selection behind the text";
}

TEST(SearchBar, EscapeCancelsAndReturnSearches)
{
    ToolkitScreen screen;
    struct Log : SearchLog {
        void searchBarSearchButtonClicked(SearchBar&) override { events.push_back("search"); }
    } log;
    auto& bar = screen.add(std::make_unique<SearchBar>());
    bar.setDelegate(&log);
    bar.becomeFirstResponder();
    screen.driver->type("یزد");
    screen.driver->press(Key::Return);
    screen.driver->press(Key::Escape);
    // The three letters arrive in one call and give one change. Return leaves the bar able to
    // receive Escape, and cancelling adds no change event of its own.
    EXPECT_EQ(log.events, (std::vector<std::string> { "change یزد", "search", "cancel" }));
}

}
}
