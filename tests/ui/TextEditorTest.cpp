/*
 * Checks how text divides into the characters a user sees, and how the editor's caret, deletion
 * and selection keep to that division. Offsets are UTF-8 byte positions, so many of them are no
 * valid place for a caret. The boundary functions are tested on a bare string; the other tests
 * drive an editor with no view behind it.
 */
#include "ui/text/Graphemes.h"
#include "ui/text/TextEditor.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

// U+064E fatha, U+0651 shadda, U+200C zero-width non-joiner, U+200D zero-width joiner.
struct Removal {
    const char* text;
    const char* afterBackspace;
    const char* what;
};

TEST(Graphemes, BackspaceRemovesAWholeCharacterWithWhatJoinsIt)
{
    // The emoji family is three 4-byte emoji and two 3-byte joiners, so one backspace has to take
    // 18 bytes and leave the a.
    const Removal cases[] = {
        { "قم", "ق", "a plain letter" },
        { "مُحَمَّد", "مُحَمَّ", "a letter alone, its marks stay with theirs" },
        { "مَّ", "", "a letter with shadda and fatha is one character" },
        { "می\u200C", "م", "the non-joiner goes with the letter before it" },
        { "a👨\u200D👩\u200D👧", "a", "a joined emoji family is one character" },
        { "e\u0301", "", "a Latin letter with a combining accent" },
        { "", "", "nothing to remove" },
    };
    for (const Removal& c : cases) {
        TextEditor editor;
        editor.setText(c.text);
        editor.deleteBackward();
        EXPECT_EQ(editor.text(), c.afterBackspace) << c.what;
    }
}

TEST(Graphemes, BoundariesSnapBackToTheStartOfTheirCharacter)
{
    const std::string text = "بَد"; // ب (2 bytes), fatha (2), د (2)
    // Offset 2, where the mark begins, is skipped: the next boundary is 4, where د begins.
    EXPECT_EQ(graphemes::next(text, 0), 4u);
    EXPECT_EQ(graphemes::previous(text, 6), 4u);
    EXPECT_EQ(graphemes::previous(text, 4), 0u);
    EXPECT_EQ(graphemes::snap(text, 2), 0u) << "between the letter and its mark";
    EXPECT_EQ(graphemes::snap(text, 1), 0u) << "inside a code point";
    EXPECT_EQ(graphemes::snap(text, 99), text.size());
}

TEST(TextEditor, CaretKeysMoveTheWayTheyPointInEitherDirection)
{
    TextEditor editor;
    editor.setText("شَهر"); // ش with fatha, ه, ر: three characters
    ASSERT_EQ(editor.caret(), editor.text().size());
    struct Step {
        Key key;
        bool rightToLeft;
        std::size_t caret;
    };
    // The steps share one editor, so each starts at the caret the previous one left, and
    // reordering them changes the expected offsets.
    const Step steps[] = {
        { Key::Right, true, 6 },  // right in Persian is back: before ر
        { Key::Right, true, 4 },  // before ه, after the whole شَ
        { Key::Right, true, 0 },
        { Key::Right, true, 0 },  // stays at the start
        { Key::Left, true, 4 },   // left is on
        { Key::End, true, 8 },
        { Key::Home, true, 0 },
        { Key::Right, false, 4 }, // in Latin text right is on
        { Key::Left, false, 0 },
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(editor.caretKey(step.key, step.rightToLeft));
        EXPECT_EQ(editor.caret(), step.caret);
    }
    // False says the key was not used. A caret key returns true even at the start of the text,
    // where it moves nothing.
    EXPECT_FALSE(editor.caretKey(Key::Tab, true));
}

TEST(TextEditor, TypingReplacesTheSelectionAndDeleteRemovesForward)
{
    TextEditor editor;
    editor.setText("تهران");
    editor.setCaret(2);
    editor.deleteForward();
    EXPECT_EQ(editor.text(), "تران");
    editor.selectAll();
    EXPECT_EQ(editor.selectedText(), "تران");
    editor.insert("قم");
    EXPECT_EQ(editor.text(), "قم");
    EXPECT_FALSE(editor.hasSelection());
    editor.setCaret(0, false);
    editor.setCaret(2, true);
    EXPECT_EQ(editor.selectedText(), "ق");
    // The caret already stands at 2, so without the collapse this move would end at 4.
    editor.move(1);
    EXPECT_EQ(editor.caret(), 2u) << "an arrow first collapses the selection to its side";
    EXPECT_FALSE(editor.hasSelection());

    editor.setMarkedText("س");
    EXPECT_EQ(editor.displayText(), "قسم") << "what is being composed shows at the caret";
    EXPECT_EQ(editor.text(), "قم");
}

}
}
