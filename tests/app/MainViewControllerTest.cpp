/*
 * Drives the main screen headless and checks what the user would see. The fixture fixes the clock
 * at 1405/2/10 and fills a database with ten cities; a test chooses some, shows the screen, then
 * sends drags, taps, keys or clock steps through the driver. Assertions read the controller, its
 * scroll view, its dots and its pages. Pages run opposite to the user's list: with n cities, the
 * city at position p sits at x = 320 (n - p). Movements have to settle before positions are read,
 * and the later tests turn days and cross midnight.
 */
#include "FixtureDatabase.h"
#include "MainScreenHarness.h"

#include "app/CustomUIImageView.h"
#include "app/MidnightTimer.h"
#include "app/TodayReport.h"
#include "calendar/Utility.h"
#include "calendar/Clock.h"
#include "ui/views/AlertView.h"
#include "ui/accessibility/AccessibleTree.h"
#include "ui/views/Button.h"
#include "ui/platform/Clipboard.h"
#include "ui/views/PageControl.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/ScrollView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace tamril {
namespace {

// Ten centres with rows for 1405/2/10 to 1405/2/13; the n selected ones are numbered so that
// city 1 comes first in the user's list.
class MainViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's members, the controller included, are constructed before SetUp runs, so
        // the clock is fixed in time for show() but not for their constructors.
        Clock::fix(test::persianMoment(1405, 2, 10));
        for (int i = 1; i <= 10; ++i) {
            std::vector<test::DayTimes> days;
            // The minute of each time is the day of the month: d = 1 is 1405/2/11, with its dawn
            // call at 04:11. A time label alone therefore tells which day a page holds.
            for (int d = 0; d < 4; ++d) {
                std::string minute = std::to_string(10 + d);
                days.push_back({ test::dateKey(1405, 2, 10, d),
                    { "04:" + minute, "06:" + minute, "13:" + minute, "19:" + minute, "20:" + minute, "23:" + minute } });
            }
            db.addProvinceWithCentre(i, "استان " + std::to_string(i), 100 + i, cityName(i), days);
        }
    }
    // The fixed moment is static state and would otherwise reach into the next test.
    void TearDown() override { Clock::reset(); }

    static std::string cityName(int i) { return "شهر " + std::to_string(i); }

    void selectCities(int count)
    {
        // Ids start at 101 and list positions at 0: city 1 is row 101 at position 0, city 3 is row
        // 103 at position 2.
        for (int i = 1; i <= count; ++i)
            db.select(100 + i, i - 1);
    }

    // Selects before showing, so that the pages are built from the finished list. A count of 0
    // adds nothing and keeps whatever a test has selected itself.
    MainViewController& show(int cities)
    {
        selectCities(cities);
        screen.show();
        return screen.controller();
    }

    // Keeps the order of the subviews, which runs left to right: front() is the last city of the
    // list and back() the first. The cast passes over subviews that aren't pages.
    std::vector<CustomUIImageView*> pages()
    {
        std::vector<CustomUIImageView*> found;
        for (const auto& view : screen.controller().scrollView()->subviews())
            if (auto* page = dynamic_cast<CustomUIImageView*>(view.get()))
                found.push_back(page);
        return found;
    }

    // Declared before the screen and so destroyed after it: the controller never outlives the
    // database under it.
    test::FixtureDatabase db;
    test::MainScreenHarness screen;
};

// The count of subviews is asserted, not just expected, because the checks that follow read them
// by index up to 4.
TEST_F(MainViewControllerTest, ViewHoldsScrollViewIndicatorAndInfoButtonInThatOrder)
{
    auto& controller = show(1);
    ui::View& view = controller.view();
    EXPECT_EQ(view.frame(), (ui::Rect { 0, 0, 320, 460 }));
    EXPECT_EQ(view.backgroundColor().resolved(), ui::Color::black());
    // Then the month's and today's buttons, above the pages.
    ASSERT_EQ(view.subviews().size(), 5u);
    EXPECT_EQ(view.subview(3), controller.monthButton());
    EXPECT_EQ(view.subview(4), controller.todayButton());

    auto* scroll = dynamic_cast<ui::ScrollView*>(view.subview(0));
    ASSERT_EQ(scroll, controller.scrollView());
    EXPECT_EQ(scroll->frame(), (ui::Rect { 0, 0, 320, 460 }));
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
    EXPECT_EQ(scroll->backgroundColor().resolved(), ui::Color::black());
    EXPECT_EQ(scroll->delegate(), &controller);

    auto* indicator = dynamic_cast<ui::PageControl*>(view.subview(1));
    ASSERT_EQ(indicator, controller.pageControl());
    EXPECT_EQ(indicator->frame(), (ui::Rect { 0, 425, 320, 36 }));
    // With deferral on, the page chosen and the dot shown lit are separate values, so the tests
    // below compare both currentPage and displayedPage.
    EXPECT_TRUE(indicator->defersCurrentPageDisplay());

    auto* info = dynamic_cast<ui::Button*>(view.subview(2));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->buttonType(), ui::ButtonType::InfoLight);
    EXPECT_EQ(info->frame(), (ui::Rect { 290, 430, 18, 19 }));
}

class MainViewControllerGeometryTest : public MainViewControllerTest, public ::testing::WithParamInterface<int> { };

// Page i holds day i at x = 320 i; the screen opens on the rightmost page, the first city of
// the user's list, with the rightmost dot lit.
TEST_P(MainViewControllerGeometryTest, PagesRunRightToLeftAndOpenOnTheFirstCity)
{
    // For n = 3 the content is 960 wide, the offset 640 and dot 2 lit; pages 0, 1 and 2 hold
    // cities 3, 2 and 1, which is cityName(n - i).
    int n = GetParam();
    auto& controller = show(n);
    EXPECT_EQ(controller.pageCount(), n);
    auto* scroll = controller.scrollView();
    EXPECT_EQ(scroll->contentSize(), (ui::Size { 320.0f * static_cast<float>(n), 460 }));
    EXPECT_EQ(scroll->contentOffset(), (ui::Point { 320.0f * static_cast<float>(n - 1), 0 }));
    EXPECT_EQ(controller.pageControl()->numberOfPages(), n);
    EXPECT_EQ(controller.pageControl()->currentPage(), n - 1);
    EXPECT_EQ(controller.pageControl()->displayedPage(), n - 1);

    auto shown = pages();
    // Has to stop the test on a mismatch, as the loop indexes the pages up to n.
    ASSERT_EQ(static_cast<int>(shown.size()), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(shown[static_cast<size_t>(i)]->frame(), (ui::Rect { 320.0f * static_cast<float>(i), 0, 320, 460 }));
        EXPECT_EQ(shown[static_cast<size_t>(i)]->nameLabel().text(), cityName(n - i));
    }
}

// One page is the case with nowhere to scroll, offset 0; ten takes every city of the fixture and
// opens at 2880.
INSTANTIATE_TEST_SUITE_P(Pages, MainViewControllerGeometryTest, ::testing::Values(1, 3, 10));

// Kept apart from the geometry test, whose formula would ask for an offset of -320 and a current
// page of -1 here.
TEST_F(MainViewControllerTest, NoSelectedCityBuildsNoPages)
{
    auto& controller = show(0);
    EXPECT_EQ(controller.pageCount(), 0);
    EXPECT_TRUE(pages().empty());
}

TEST_F(MainViewControllerTest, SwipingRightShowsTheNextCityAndLightsItsDotOnceInPlace)
{
    auto& controller = show(3);
    // The finger goes 200 points to the right, which pulls the offset from 640 towards 440; paging
    // then brings it to rest at 320, the page of city 2.
    screen.driver().drag({ 60, 200 }, { 260, 200 });
    screen.driver().settle();
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 320);
    EXPECT_EQ(controller.pageControl()->currentPage(), 1);
    EXPECT_EQ(controller.pageControl()->displayedPage(), 1);
}

// Ctrl+C, and «رونوشت روز» of the menu a right click or the Menu key opens, copy the shown page
// as text: its city, date and eight times under their headings, as `tamril today` gives them.
TEST_F(MainViewControllerTest, CopyingGivesTheShownPagesCityDateAndTimesAsText)
{
    auto& controller = show(3);
    // Overwritten before the copy, so that text left on the clipboard by something else can't
    // satisfy the checks.
    ui::Clipboard::current().setText("");
    screen.driver().command(ui::EditCommand::Copy);
    const std::string first = ui::Clipboard::current().text();
    EXPECT_EQ(first.substr(0, first.find('\n')), cityName(1));
    EXPECT_NE(first.find("\nاذان صبح: ٠٤:١٠\n"), std::string::npos) << first;
    // Tomorrow's sunrise comes from the row of the 11th, hence minute 11 beside the dawn call's
    // minute 10.
    EXPECT_NE(first.find("\nطلوع آفتاب فردا: ٠٦:١١\n"), std::string::npos) << first;
    // One line for the city, one for the date and eight for the times, the last line ended by a
    // newline too.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 10) << "the city, the date and the eight times";
    // The last page in subview order is the rightmost, the one on show.
    EXPECT_EQ(first, TodayReport::pageText(*pages().back()));

    screen.driver().drag({ 60, 200 }, { 260, 200 });
    screen.driver().settle();
    ui::Clipboard::current().setText("");
    ASSERT_TRUE(screen.window().contextMenu({ 160, 200 }));
    ui::AlertView* menu = screen.window().visibleAlert();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), cityName(2));
    // Copy has to be the default button, because the Return key pressed next chooses it without
    // naming it.
    EXPECT_EQ(menu->buttonTitle(menu->defaultButtonIndex()), MainViewController::copyTitle);
    screen.driver().press(ui::Key::Return);
    // A step of zero milliseconds gives the window its turn to close the menu while the clock
    // stands still.
    screen.driver().step(0);
    EXPECT_EQ(screen.window().visibleAlert(), nullptr);
    const std::string second = ui::Clipboard::current().text();
    EXPECT_EQ(second.substr(0, second.find('\n')), cityName(2));

    ASSERT_TRUE(screen.window().contextMenu({ 160, 200 }));
    screen.driver().press(ui::Key::Escape);
    screen.driver().step(0);
    EXPECT_EQ(screen.window().visibleAlert(), nullptr);
    EXPECT_EQ(ui::Clipboard::current().text(), second) << "closed, the menu copies nothing";
    (void)controller;
}

// A reader starts where a sighted user looks: the page shown, named by its city, whose texts it
// holds; the dots are a tab list of the cities; the focus goes with the page the user turns to.
TEST_F(MainViewControllerTest, TheShownPageHasTheFocusAndTheDotsNameTheCities)
{
    auto& controller = show(3);
    ui::AccessibleTree tree(screen.window());
    // Yields a name only when the focused element is a group, the role of a page. Focus on a
    // button or a dot gives an empty text, so the comparisons fail instead of matching by chance.
    auto focusedName = [&] {
        auto focused = tree.focused();
        return focused && tree.info(*focused).role == ui::AccessibleRole::Group ? tree.info(*focused).name : "";
    };
    EXPECT_EQ(focusedName(), cityName(1)) << "the rightmost page, the first of the list";
    EXPECT_FALSE(screen.window().focusChain().isRingVisible()) << "no ring until the keyboard moves";

    const ui::PageControl& dots = *controller.pageControl();
    // Part -1 addresses the control as a whole, the list of tabs; parts from 0 are its dots. The
    // cast is there because the node takes a pointer that isn't const.
    const auto info = tree.info({ const_cast<ui::PageControl*>(&dots), -1 });
    EXPECT_EQ(info.role, ui::AccessibleRole::PageTabList);
    EXPECT_EQ(info.name, "شهرها");
    std::vector<std::string> tabs;
    for (int i = 0; i < dots.accessibleParts(); ++i)
        tabs.push_back(dots.accessiblePart(i).name);
    // Tabs are read from left to right like the dots, so the list is reversed and part 2 is city
    // 1.
    EXPECT_EQ(tabs, (std::vector<std::string> { cityName(3), cityName(2), cityName(1) }));
    EXPECT_TRUE(dots.accessiblePart(2).selected);

    // Only the page in sight is a stop: the keyboard never lands on one beside it.
    int pageStops = 0;
    // The comparison adds 1 for each stop whose view is a page and 0 for the others.
    for (auto& stop : screen.window().focusChain().stops())
        pageStops += dynamic_cast<CustomUIImageView*>(stop.view) != nullptr;
    EXPECT_EQ(pageStops, 1);
    // One Tab for each stop makes a full round and ends where it began, on the page.
    for (size_t i = 0; i < screen.window().focusChain().stops().size(); ++i)
        screen.driver().press(ui::Key::Tab);
    EXPECT_EQ(focusedName(), cityName(1)) << "Tab comes round to the page";
    // The ring was hidden at first; having moved by keyboard, the focus is now drawn with it.
    ui::RecordingPainter painter;
    screen.window().render(painter);
    EXPECT_THAT(painter.operations(), ::testing::Contains(::testing::HasSubstr("#426bf2dc width 3")))
        << "with its ring, inside the window's edge";

    screen.driver().drag({ 60, 200 }, { 260, 200 });
    screen.driver().settle();
    ASSERT_EQ(controller.scrollView()->contentOffset().x, 320);
    EXPECT_EQ(focusedName(), cityName(2)) << "the focus goes with the page";

    // On the dots, the focus stays there while the page changes, on the tab of the city shown.
    screen.window().focusChain().focus({ controller.pageControl(), 0 }, true);
    // The counterpart of focusedName for a single dot: it answers only while the focus is on a
    // tab.
    auto focusedTab = [&] {
        auto focused = tree.focused();
        return focused && tree.info(*focused).role == ui::AccessibleRole::PageTab ? tree.info(*focused).name : "";
    };
    EXPECT_EQ(focusedTab(), cityName(2));
    // Right moves from dot 1 to dot 2. As the dots run against the list, that is from city 2 back
    // to city 1.
    screen.window().keyPressed(ui::Key::Right);
    screen.driver().settle();
    EXPECT_EQ(screen.window().focusChain().focusedView(), controller.pageControl());
    EXPECT_EQ(focusedTab(), cityName(1));
}

TEST_F(MainViewControllerTest, OnlyAnOffsetOfAWholePageMovesTheIndicator)
{
    struct Step {
        float x;
        int page;
    };
    auto& controller = show(3);
    // The screen opens on page 2. Offsets such as 320.5 or 0.25 leave the indicator where it was,
    // without rounding. That is why 500 occurs twice with different answers: it keeps 2 the first
    // time, and 1 once the exact 320 has moved it there.
    const Step steps[] = { { 320.5f, 2 }, { 500, 2 }, { 0.25f, 2 }, { 320, 1 }, { 500, 1 }, { 640, 2 }, { 0, 0 } };
    for (const auto& step : steps) {
        controller.scrollView()->setContentOffset({ step.x, 0 });
        EXPECT_EQ(controller.pageControl()->currentPage(), step.page) << step.x;
        EXPECT_EQ(controller.pageControl()->displayedPage(), step.page) << step.x;
    }
}

TEST_F(MainViewControllerTest, TappingTheIndicatorScrollsAnimatedToTheChosenPage)
{
    auto& controller = show(3);
    auto* indicator = controller.pageControl();
    ui::Rect frame = indicator->frameInWindow();
    // The tap lands 20 points from the left end, to the left of the lit dot, and the choice moves
    // by one page, from 2 to 1, not all the way to 0.
    screen.driver().tap({ frame.x + 20, frame.center().y });
    EXPECT_EQ(indicator->currentPage(), 1);
    // The chosen page changes at once while the scroll view is still on its way; the offset is
    // read only after settling.
    EXPECT_TRUE(controller.scrollView()->isAnimating());
    screen.driver().settle();
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 320);
    EXPECT_EQ(indicator->displayedPage(), 1);
}

TEST_F(MainViewControllerTest, ShowCityAtCountsInTheUsersListOrder)
{
    auto& controller = show(3);
    // Positions count from 1: of three cities, position 3 is page 0 at offset 0 and position 1 is
    // page 2 at 640. Positions 0 and 4 are refused. The offsets are read straight after the call,
    // with no settling between.
    EXPECT_TRUE(controller.showCityAt(3));
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 0);
    EXPECT_EQ(controller.pageControl()->displayedPage(), 0);
    EXPECT_TRUE(controller.showCityAt(1));
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 640);
    EXPECT_FALSE(controller.showCityAt(0));
    EXPECT_FALSE(controller.showCityAt(4));
}

// With every centre of the country and more selected, the dots stay on the screen and clear of
// the info button, and the dot of the page shown is always among them.
TEST_F(MainViewControllerTest, WithSixtyTwoCitiesTheDotsStayOnTheScreenWithTheShownOneLit)
{
    selectCities(10);
    // The further cities take ids 211 to 262, clear of the fixture's 101 to 110, and list
    // positions 10 to 61, following on from the ten.
    for (int i = 11; i <= 62; ++i) {
        db.addCity(200 + i, cityName(i), 1, { 0, 0, 0, 0, 0, 0 });
        db.select(200 + i, i - 1);
    }
    // Nothing more is selected here; the list made above is shown as it stands.
    auto& controller = show(0);
    ASSERT_EQ(controller.pageCount(), 62);
    const ui::Rect info { 290, 430, 18, 19 };
    // Both ends, their neighbours and the middle of the list: the places where a row of dots too
    // long for the screen has to change what it draws.
    for (int position : { 1, 2, 16, 31, 47, 61, 62 }) {
        SCOPED_TRACE("city " + std::to_string(position));
        ASSERT_TRUE(controller.showCityAt(position));
        screen.driver().settle();
        ui::PageControl& dots = *controller.pageControl();
        EXPECT_EQ(dots.displayedPage(), 62 - position);
        ui::RecordingPainter painter;
        dots.paint(painter);
        int lit = 0;
        int drawn = 0;
        for (const std::string& operation : painter.operations()) {
            ui::Rect dot;
            char colour[16] = {};
            // Only an ellipse yields all five fields; other painting operations are passed over.
            // The width of 15 leaves room for the terminator in the 16 characters.
            if (std::sscanf(operation.c_str(), "ellipse (%f,%f,%f,%f) %15s", &dot.x, &dot.y, &dot.width, &dot.height, colour) != 5)
                continue;
            ++drawn;
            // The control paints in its own coordinates, so its origin is added before comparing
            // with the info button and the screen's edge.
            dot.x += dots.frame().x;
            dot.y += dots.frame().y;
            EXPECT_GE(dot.x, 0.f);
            EXPECT_LE(dot.x + dot.width, info.x) << "under the info button or off the screen";
            EXPECT_LE(dot.y + dot.height, 460.f);
            lit += std::string(colour) == "#ffffffff";
        }
        // Without this, the bounds checks in the loop would pass for a control that drew nothing.
        EXPECT_GT(drawn, 1);
        EXPECT_EQ(lit, 1);
    }
}

TEST_F(MainViewControllerTest, RefreshOnTheSameDayOfTheYearReadsNothing)
{
    auto& controller = show(3);
    // Remembered by address: finding the same object afterwards shows that the pages were not
    // built again.
    const CustomUIImageView* first = pages().front();
    controller.showCityAt(2);

    // Created after the screen is shown, so the openings of the first build don't count.
    test::DatabaseOpenCounter openings;
    Clock::fix(test::persianMoment(1405, 2, 10, 23, 59));
    controller.refresh();
    Clock::fix(test::persianMoment(1406, 2, 10)); // a year later, same day of the year
    controller.refresh();
    EXPECT_EQ(openings.count(), 0);
    EXPECT_EQ(pages().front(), first);
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 320);
    EXPECT_EQ(controller.today().year(), 1405);
}

TEST_F(MainViewControllerTest, RefreshOnAnotherDayRebuildsOnceAndShowsTheFirstCity)
{
    auto& controller = show(3);
    // Leaves the screen at offset 0, so that 640 at the end can only come from the return to the
    // first city.
    controller.showCityAt(3);

    test::DatabaseOpenCounter openings;
    Clock::fix(test::persianMoment(1405, 2, 11, 0, 5));
    controller.refresh();
    // One connection for the whole build: the one kept since the last, or one opened afresh.
    EXPECT_LE(openings.count(), 1);
    EXPECT_EQ(controller.today().getPersianDate(), "14050211");
    ASSERT_EQ(controller.datasource().size(), 3u);
    // Index 2 is the rightmost page, city 1, and time 1 is the dawn call; 04:11 is minute 251 of
    // the day.
    EXPECT_EQ(controller.datasource()[2].time(1), DateTimePersian::minutesOfDay("04:11"));
    auto shown = pages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2]->timeLabel(1).text(), "٠٤:١١");
    EXPECT_EQ(shown[2]->dateLabel().text(), "١١ اردیبهشت ١٤٠٥");
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 640);
    EXPECT_EQ(controller.pageControl()->displayedPage(), 2);
}

TEST_F(MainViewControllerTest, ClosingTheOptionsScreenRebuildsAndDismissesIt)
{
    auto& controller = show(2);
    controller.showCityAt(2);
    // A plain view controller is enough, since closeForm() is checked only for dismissing whatever
    // is presented.
    controller.presentModalViewController(std::make_unique<ui::ViewController>(), false);
    screen.driver().settle();
    // Position 5 leaves a gap after positions 0 and 1. City 3 still becomes simply the third of
    // the list, the leftmost page.
    db.select(103, 5);

    controller.closeForm();
    screen.driver().settle();
    EXPECT_EQ(controller.modalViewController(), nullptr);
    EXPECT_EQ(controller.pageCount(), 3);
    EXPECT_EQ(pages().front()->nameLabel().text(), cityName(3));
    // With two cities the screen stood at offset 0; after the rebuild the first city of three is
    // at 640.
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 640);
    EXPECT_EQ(controller.pageControl()->displayedPage(), 2);
}

}
}

namespace tamril {
namespace {

// Every page turns a day at once and keeps its city; a day other than today names its weekday,
// marks no time and offers the way back to today.
class MainViewControllerDaysTest : public MainViewControllerTest {
protected:
    // What every page shows: the day of its first time, whether a time is marked, and its date.
    void expectDay(int day, const char* date)
    {
        // Holds only while today is the 10th, the one day expected to carry a mark and to hide the
        // today button. A marked time of 0 means no mark.
        for (auto* page : pages()) {
            EXPECT_EQ(page->timeLabel(1).text(), Utility::ConvertToPersian("04:" + std::to_string(day)));
            EXPECT_EQ(page->dateLabel().text(), date);
            EXPECT_EQ(page->markedTime() != 0, day == 10) << day;
            EXPECT_EQ(page->showsToday(), day == 10);
        }
        EXPECT_EQ(screen.controller().todayButton()->isHidden(), day == 10);
        EXPECT_EQ(screen.controller().showsToday(), day == 10);
    }
};

TEST_F(MainViewControllerDaysTest, KeysSwipesAndTheShiftedWheelTurnEveryPageADayOnItsCity)
{
    auto& controller = show(3);
    // The middle page, at offset 320, has a neighbour on both sides, so an unwanted turn of the
    // city in either direction would show.
    controller.showCityAt(2);
    auto& driver = screen.driver();
    struct Step {
        const char* what;
        std::function<void()> act;
        int day;
        const char* date;
    };
    // Each step starts from the day the one before it left: 10, 11, 12, 13 and back. The 13th is
    // the last day the fixture has rows for. The swipes drift a few points sideways, 5 against 130
    // upwards in the first, and still have to count as vertical.
    const Step steps[] = {
        { "PageDown", [&] { driver.press(ui::Key::PageDown); }, 11, "جمعه ١١ اردیبهشت ١٤٠٥" },
        { "swipe up", [&] { driver.drag({ 160, 330 }, { 165, 200 }); }, 12, "شنبه ١٢ اردیبهشت ١٤٠٥" },
        { "wheel down with Shift", [&] { driver.wheel({ 160, 200 }, { 0, 48 }, false, true); }, 13,
            "یکشنبه ١٣ اردیبهشت ١٤٠٥" },
        { "PageUp", [&] { driver.press(ui::Key::PageUp); }, 12, "شنبه ١٢ اردیبهشت ١٤٠٥" },
        { "swipe down", [&] { driver.drag({ 160, 200 }, { 158, 330 }); }, 11, "جمعه ١١ اردیبهشت ١٤٠٥" },
        { "wheel up with Shift", [&] { driver.wheel({ 160, 200 }, { 0, -48 }, false, true); }, 10,
            "١٠ اردیبهشت ١٤٠٥" },
        { "PageDown again", [&] { driver.press(ui::Key::PageDown); }, 11, "جمعه ١١ اردیبهشت ١٤٠٥" },
        { "the today button", [&] { driver.tap(*controller.todayButton()); }, 10, "١٠ اردیبهشت ١٤٠٥" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        driver.settle();
        expectDay(step.day, step.date);
        EXPECT_EQ(controller.scrollView()->contentOffset().x, 320);
        EXPECT_EQ(controller.pageControl()->displayedPage(), 1);
    }
    // A plain wheel still turns the cities, not the days.
    driver.wheel({ 160, 200 }, { 0, 48 });
    // The same 48 units without Shift go from offset 320 to 0, on to city 3, with the day
    // unchanged.
    driver.settle();
    EXPECT_EQ(controller.scrollView()->contentOffset().x, 0);
    expectDay(10, "١٠ اردیبهشت ١٤٠٥");
}

// Past midnight the day the user went to stays shown; once midnight makes it today it is
// today's page again, its mark moving by its timer.
TEST_F(MainViewControllerDaysTest, MidnightKeepsTheShownDayAndMarksItOnceItIsToday)
{
    // Replaces the moment fixed in SetUp with a clock that moves along with the driver's steps;
    // TearDown resets it as well.
    test::followManualClockFrom(test::persianMoment(1405, 2, 10, 23, 58));
    auto& controller = show(2);
    // The callback arms the timer again, because this test passes two midnights and both have to
    // refresh the screen.
    MidnightTimer midnight([&] {
        controller.refresh();
        midnight.arm();
    });
    midnight.arm();
    screen.driver().press(ui::Key::PageDown);
    screen.driver().press(ui::Key::PageDown);
    expectDay(12, "شنبه ١٢ اردیبهشت ١٤٠٥");

    // Three minutes from 23:58 is 00:01 on the 11th. The pages stay on the 12th, which is still
    // not today and so has no mark.
    screen.driver().step(3 * 60'000); // into the 11th
    EXPECT_EQ(controller.today().getPersianDate(), "14050211");
    for (auto* page : pages()) {
        EXPECT_EQ(page->timeLabel(1).text(), "٠٤:١٢");
        EXPECT_EQ(page->markedTime(), 0);
    }
    EXPECT_FALSE(controller.todayButton()->isHidden());

    screen.driver().step(24 * 3'600'000); // into the 12th: the shown day is today now
    EXPECT_EQ(controller.today().getPersianDate(), "14050212");
    EXPECT_TRUE(controller.showsToday());
    EXPECT_TRUE(controller.todayButton()->isHidden());
    for (auto* page : pages()) {
        EXPECT_EQ(page->dateLabel().text(), "١٢ اردیبهشت ١٤٠٥");
        EXPECT_EQ(page->markedTime(), 1); // at 00:01, the dawn call comes next
    }
    // The test calls no refresh here. From 00:01 five hours lead to 05:01, and the next time after
    // 04:12 is the sunrise at 06:12, number 2.
    screen.driver().step(5 * 3'600'000); // 05:01, past the dawn call at 04:12
    for (auto* page : pages())
        EXPECT_EQ(page->markedTime(), 2);
}

}
}
