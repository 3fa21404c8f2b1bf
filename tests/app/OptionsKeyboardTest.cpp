/*
 * Works the options screens from the keyboard and checks where the focus lands, what a screen
 * reader calls it and what each key changes. A test opens the OptionsHost, sends keys through its
 * driver, lets the screens settle after a key that changes them, and then reads the top
 * controller, the rows, the database or the count of closings. Stops are mostly found by their
 * spoken name, so the tests depend on the accessible tree as well as on the focus chain.
 */
#include "OptionsTestSupport.h"

#include "ui/accessibility/AccessibleTree.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"
#include "ui/views/TextField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace tamril::test {
namespace {

class OptionsKeyboardTest : public ::testing::Test {
protected:
    // Runs once db and host both exist, but no screen is shown until a test calls host->open();
    // until then a test may still change the chosen cities.
    OptionsKeyboardTest()
    {
        addOptionsPlaces(db);
        db.select(2, 1);
        resetOptionsEnvironment();
    }

    // What a screen reader says of the focused stop.
    std::string focusedName()
    {
        // The tree is built anew on each call, so the name is that of the present focus. With
        // nothing focused the name is empty.
        ui::AccessibleTree tree(host->window());
        auto element = tree.focused();
        return element ? tree.info(*element).name : "";
    }

    // Presses Tab once for each stop counted at the start and notes the name after each press, so
    // on a closed ring the starting stop comes last. Stops that appear along the way are not
    // counted, so a screen that makes rows while it scrolls needs a count of its own.
    std::vector<std::string> tabThrough()
    {
        std::vector<std::string> names;
        const size_t stops = host->window().focusChain().stops().size();
        for (size_t i = 0; i < stops; ++i) {
            host->driver().press(ui::Key::Tab);
            names.push_back(focusedName());
        }
        return names;
    }

    // Tabs on until the focus stands on what a reader calls `name`.
    bool tabTo(const std::string& name)
    {
        // The name is compared before Tab is pressed, so a stop that already has the focus is
        // found without moving. The bound turns a name that is not there into a failed assertion
        // instead of an endless loop.
        for (size_t i = 0; i < 40; ++i) {
            if (focusedName() == name)
                return true;
            host->driver().press(ui::Key::Tab);
        }
        return false;
    }

    // Declared before host, so the database is made first and outlives the screens.
    FixtureDatabase db;
    std::unique_ptr<OptionsHost> host = std::make_unique<OptionsHost>();
};

TEST_F(OptionsKeyboardTest, TabWalksTheCityListInReadingOrderAndShiftTabWalksBack)
{
    host->open();
    // The screen opens on its first control inside it, past the bar; Tab goes on from there,
    // round to it.
    std::vector<std::string> order { focusedName() };
    EXPECT_EQ(order[0], "تهران (تهران)");
    const std::vector<std::string> tabbed = tabThrough();
    ASSERT_FALSE(tabbed.empty());
    EXPECT_EQ(tabbed.back(), order[0]) << "the chain wraps round";
    // The last name is the start over again and is left out: a start of A and then B, C, A give A,
    // B, C.
    order.insert(order.end(), tabbed.begin(), tabbed.end() - 1);
    // From the chain's start, the bar's first button (on the right, as the bar is mirrored).
    auto start = std::find(order.begin(), order.end(), "افزودن");
    ASSERT_NE(start, order.end());
    // Turns the ring without changing its order: A, B, C with the start at C becomes C, A, B.
    std::rotate(order.begin(), start, order.end());
    // Top to bottom; on a line, right to left, as the mirrored bars stand: the bar's left item
    // on the right, the first tab rightmost.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(order[0], "افزودن");
    EXPECT_EQ(order[1], "تمام");
    EXPECT_EQ(order[2], "تهران (تهران)") << "a table reads its row";
    EXPECT_EQ(order[3], "ایجاد شهر جدید");
    // The maker's link only in a build that has the address (hidden, it is no stop).
    if (!SelectionController::webSite().empty()) {
        EXPECT_EQ(order[4], "وب‌سایت سازنده");
    } else {
        EXPECT_EQ(order[4], "شهرها") << "the first tab, rightmost";
    }
    // Counted from the end, since the link, when there is one, shifts the tabs by one place.
    EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
        (std::vector<std::string> { "شهرها", "یادآوری", "درباره" }));

    // Back from the row over the bar's buttons, and round from the first to the last.
    for (const char* name : { "تمام", "افزودن" }) {
        host->driver().press(ui::Key::Backtab);
        EXPECT_EQ(focusedName(), name);
    }
    host->driver().press(ui::Key::Backtab);
    EXPECT_EQ(focusedName(), order.back());

    ui::RecordingPainter painter;
    host->window().render(painter);
    EXPECT_THAT(painter.operations(), ::testing::Contains(::testing::HasSubstr("#426bf2dc width 3")))
        << "the ring shows once the keyboard moved the focus";
    host->driver().tap({ 160, 300 });
    // The recorder still holds the first painting, whose ring would make the next check fail.
    painter.clear();
    host->window().render(painter);
    EXPECT_THAT(painter.operations(), ::testing::Not(::testing::Contains(::testing::HasSubstr("#426bf2dc width 3"))));
}

TEST_F(OptionsKeyboardTest, TheCityListIsReorderedAndEmptiedFromTheKeyboard)
{
    // With city 2 from the fixture this makes three rows, so the middle one can be removed with a
    // neighbour on either side.
    db.select(5, 2);
    db.select(9, 3);
    host->open();
    ASSERT_TRUE(tabTo("تهران (تهران)"));
    host->driver().press(ui::Key::MoveDown);
    host->driver().settle();
    EXPECT_EQ(OptionsHost::rowTexts(*host->list().tbl()),
        (std::vector<std::string> { "اصفهان (اصفهان)", "تهران (تهران)", "مشهد (خراسان رضوی)" }));
    EXPECT_EQ(focusedName(), "تهران (تهران)") << "the focus goes with the row";
    // The inner query sorts by Ordering before the ids are joined, so the text shows the stored
    // order: 2 5 9 has become 5 2 9.
    EXPECT_EQ(db.scalar("SELECT group_concat(StateID, ' ') FROM (SELECT * FROM tSelectedStates ORDER BY Ordering)"), "5 2 9")
        << "the new order is stored";

    // Delete only asks; Return answers the question and the row goes. The row below moves up into
    // second place and takes the focus.
    host->driver().press(ui::Key::Delete);
    host->driver().press(ui::Key::Return);
    host->driver().settle();
    EXPECT_EQ(OptionsHost::rowTexts(*host->list().tbl()), (std::vector<std::string> { "اصفهان (اصفهان)", "مشهد (خراسان رضوی)" }));
    EXPECT_EQ(focusedName(), "مشهد (خراسان رضوی)") << "the focus stays where the row was";
    host->driver().press(ui::Key::Escape);
    host->driver().settle();
    EXPECT_EQ(host->closeCount(), 1) << "with no question shown, Escape leaves as Done does";
}

TEST_F(OptionsKeyboardTest, EnterPressesEscapeCancelsAndGoesBack)
{
    host->open();
    ASSERT_TRUE(tabTo("افزودن"));
    host->driver().press(ui::Key::Return);
    host->driver().settle();
    ASSERT_NE(host->top<SearchController>(), nullptr) << "Enter on «افزودن» opens the search";
    host->driver().type("شیر");
    // One Escape is enough although text has been typed.
    host->driver().press(ui::Key::Escape);
    host->driver().settle();
    EXPECT_NE(host->top<SelectionController>(), nullptr) << "Escape cancels the search";

    ASSERT_TRUE(tabTo("ایجاد شهر جدید"));
    host->driver().press(ui::Key::Return);
    host->driver().settle();
    ASSERT_NE(host->top<NewCityController>(), nullptr);
    host->driver().press(ui::Key::Escape);
    host->driver().settle();
    // Tells going back from leaving: the count is still 0 here and becomes 1 only with the next
    // Escape, pressed on the list.
    ASSERT_EQ(host->closeCount(), 0);
    EXPECT_NE(host->top<SelectionController>(), nullptr) << "Escape goes back a level";

    host->driver().press(ui::Key::Escape);
    host->driver().settle();
    EXPECT_EQ(host->closeCount(), 1) << "on the list, Escape leaves the way Done does";
}

TEST_F(OptionsKeyboardTest, ReturnInTheSearchGoesToTheResultsAndReturnAgainAddsTheCity)
{
    host->open();
    ASSERT_TRUE(tabTo("افزودن"));
    host->driver().press(ui::Key::Return);
    host->driver().settle();
    auto* search = host->top<SearchController>();
    ASSERT_NE(search, nullptr);
    host->driver().type("کاش");
    // The first Return adds nothing; it takes the focus out of the text field to the first result,
    // where the second Return chooses it.
    host->driver().press(ui::Key::Return);
    EXPECT_EQ(host->window().firstResponder(), nullptr) << "the keyboard goes";
    EXPECT_TRUE(search->searchBar()->cancelButton().isEnabled());
    EXPECT_EQ(focusedName(), "کاشان (اصفهان)") << "the focus is on the first result";
    EXPECT_TRUE(host->window().focusChain().isRingVisible());
    host->driver().press(ui::Key::Return);
    host->driver().settle();
    ASSERT_NE(host->top<SelectionController>(), nullptr);
    const auto rows = OptionsHost::rowTexts(*host->list().tbl());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "کاشان (اصفهان)"), rows.end()) << "added to the list";
}

TEST_F(OptionsKeyboardTest, SwitchesAndSlidersOfTheSettingsAnswerTheKeys)
{
    host->open();
    ASSERT_TRUE(tabTo("یادآوری"));
    host->driver().press(ui::Key::Space);
    host->driver().settle();
    ASSERT_EQ(host->tabs()->selectedIndex(), 1);

    std::vector<ui::Switch*> switches;
    host->settings().view().findAll(switches);
    ASSERT_FALSE(switches.empty());
    const bool wasOn = switches[0]->isOn();
    // Looks for the view itself, not its name. The loop also ends after 20 presses, so the
    // assertion below tells whether the switch was reached.
    for (int i = 0; i < 20 && host->window().focusChain().focusedView() != switches[0]; ++i)
        host->driver().press(ui::Key::Tab);
    ASSERT_EQ(host->window().focusChain().focusedView(), switches[0]);
    host->driver().press(ui::Key::Return);
    EXPECT_NE(switches[0]->isOn(), wasOn);

    host->driver().tap(*switches[3]); // the pre-dawn warning: its minutes show
    host->driver().settle();
    // Collected only after the tap has settled, since the minutes' slider is not shown before it.
    std::vector<ui::Slider*> sliders;
    host->settings().view().findAll(sliders);
    // The minutes' slider, of its twelve steps (the screen has other sliders too).
    auto found = std::find_if(sliders.begin(), sliders.end(), [](ui::Slider* s) { return s->maximumValue() == 11; });
    ASSERT_NE(found, sliders.end());
    ui::Slider* minutes = *found;
    for (int i = 0; i < 20 && host->window().focusChain().focusedView() != minutes; ++i)
        host->driver().press(ui::Key::Tab);
    ASSERT_EQ(host->window().focusChain().focusedView(), minutes);
    // It grows from the right: the left arrow adds.
    const float before = minutes->value();
    host->driver().press(ui::Key::Left);
    host->driver().press(ui::Key::Left);
    // The cap matters when the slider starts near its end: from 10, with a step of 1, two presses
    // stop at 11, and Right then gives 10.
    EXPECT_EQ(minutes->value(), std::min(before + 2 * minutes->step(), minutes->maximumValue()));
    host->driver().press(ui::Key::Right);
    EXPECT_EQ(minutes->value(), std::min(before + 2 * minutes->step(), minutes->maximumValue()) - minutes->step());
    host->driver().press(ui::Key::Home);
    EXPECT_EQ(minutes->value(), minutes->minimumValue());
}

TEST_F(OptionsKeyboardTest, TabReachesEveryFieldOfTheNewCityFormThoughItsLastRowsAreNotMadeYet)
{
    host->open();
    ASSERT_TRUE(tabTo("ایجاد شهر جدید"));
    host->driver().press(ui::Key::Return);
    host->driver().settle();
    ASSERT_NE(host->top<NewCityController>(), nullptr);
    // The form opens on its first field, past the bar.
    std::vector<std::string> names { focusedName() };
    // Ten presses and the opening stop give eleven names, the whole ring. The number is fixed
    // because the chain grows as rows are made, so its size at the opening would be too small.
    for (int i = 0; i < 10; ++i) {
        host->driver().press(ui::Key::Tab);
        names.push_back(focusedName());
    }
    // The name comes before the province row, whose stop stands where the focus will come; the
    // coordinates' rows below the screen come as the form scrolls on.
    EXPECT_EQ(names, (std::vector<std::string> { "نام شهر", "استان", "اذان صبح ٠", "طلوع آفتاب ٠", "اذان ظهر ٠",
                         "غروب آفتاب ٠", "اذان مغرب ٠", "نیمه شب شرعی ٠", "عرض جغرافیایی", "طول جغرافیایی", "شهرها" }));

    host->driver().press(ui::Key::Backtab);
    EXPECT_EQ(focusedName(), "طول جغرافیایی") << "back round to the last field";
    host->driver().press(ui::Key::Tab);
    // From the last field the first Tab lands on «شهرها», the one stop between the form's end and
    // its start, and the second on the name.
    host->driver().press(ui::Key::Tab);
    ASSERT_EQ(focusedName(), "نام شهر");
    host->driver().type("سَمنان");
    std::vector<ui::TextField*> fields;
    host->top<NewCityController>()->view().findAll(fields);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0]->text(), "سَمنان") << "what is typed goes into the focused field";
}

TEST_F(OptionsKeyboardTest, WithNoCityChosenEscapeCannotLeave)
{
    // Emptied before open(), as the search opens by itself only when no city is chosen.
    db.execute("DELETE FROM tSelectedStates");
    host->open();
    host->driver().press(ui::Key::Escape); // cancels the search that opened by itself
    host->driver().settle();
    host->driver().press(ui::Key::Escape);
    host->driver().settle();
    // The second Escape falls on the empty list and is not counted as a closing; with a city
    // chosen the same key leaves.
    EXPECT_EQ(host->closeCount(), 0);
}

}
}
