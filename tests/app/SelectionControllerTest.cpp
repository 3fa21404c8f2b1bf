/*
 * Drives the city list of the options screen by taps and drags in its window, then compares the
 * rows on screen with what the database holds. Most tests put rows into tSelectedStates first and
 * open the screen after, because the list shows the selection it finds on opening. With nothing
 * selected the search opens by itself on top of the list, so such tests cancel it or choose a city
 * before they look at the list. The helpers move and remove act through the controls of the cells,
 * while orderings and names read the two sides that must agree afterwards: the file and the list's
 * data source.
 */
#include "OptionsTestSupport.h"

#include "app/NewCityController.h"
#include "app/SearchController.h"
#include "calendar/Utility.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"
#include "ui/views/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamril::test {
namespace {

class SelectionControllerTest : public ::testing::Test {
protected:
    // Adds the places but selects none, so a test that selects nothing itself sees a first start.
    SelectionControllerTest() { addOptionsPlaces(db); }

    // Gives each selected city as StateID:Ordering, so one string checks both the sequence and the
    // stored numbers: "5:0 9:1" is city 5 first, then city 9. The inner query sorts before the
    // rows are joined, and StateID settles equal orderings.
    std::string orderings() const
    {
        return db.scalar("SELECT group_concat(StateID || ':' || Ordering, ' ') FROM (SELECT * FROM tSelectedStates "
                         "ORDER BY Ordering, StateID)");
    }

    std::vector<std::string> names() const
    {
        // These come from the data source, not from the cells; tests that care about the drawn row
        // check its label as well.
        std::vector<std::string> result;
        for (const auto& row : host.list().datasource())
            result.push_back(row.at("StateName"));
        return result;
    }

    // The row must exist in section 0. ASSERT_NE can't be used here, as it needs a function that
    // returns void.
    ui::TableViewCell& cell(int row) const
    {
        auto* found = host.list().tbl()->cellForRowAtIndexPath({ 0, row });
        EXPECT_NE(found, nullptr) << "row " << row;
        return *found;
    }

    // Drags the reorder grip of a row to the middle of another row.
    void move(int from, int to)
    {
        auto& grip = cell(from);
        auto start = grip.convertToWindow(grip.reorderControlFrame().center());
        auto& target = cell(to);
        float y = target.convertToWindow(target.bounds().center()).y;
        // The drop point lies 10 past the target's middle in the direction of travel: move(0, 2)
        // lets go below the middle of row 2, move(1, 0) above the middle of row 0. The x stays
        // that of the grip, so the drag is straight up or down.
        host.driver().drag(start, { start.x, y + (to > from ? 10.0f : -10.0f) }, 400, 20);
        host.driver().settle();
    }

    // Removal takes two taps: the delete control, then the confirmation it brings up. The cell is
    // looked up again after the first tap, so the second one aims at the row as it is then. A
    // failed ASSERT here leaves only this helper, and the test goes on.
    void remove(int row)
    {
        auto& victim = cell(row);
        host.driver().tap(victim.convertToWindow(victim.deleteControlFrame().center()));
        host.driver().settle();
        auto& confirming = cell(row);
        ASSERT_TRUE(confirming.showsDeleteConfirmation());
        host.driver().tap(confirming.convertToWindow(confirming.deleteConfirmationFrame().center()));
        host.driver().settle();
    }

    // Declared before the host, so the database outlives the screen that uses it: members are
    // destroyed in reverse order.
    FixtureDatabase db;
    OptionsHost host;
};

TEST_F(SelectionControllerTest, FirstStartSearchesAtOnceAndCancelLeavesAnEmptyListThatCannotBeLeft)
{
    host.open();
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->hidesBottomBarWhenPushed());

    host.driver().tap(search->searchBar()->cancelButton());
    host.driver().settle();
    auto& list = host.list();
    ASSERT_EQ(host.listNavigation().topViewController(), &list);
    EXPECT_TRUE(list.datasource().empty());
    ASSERT_NE(list.btnDone(), nullptr);
    EXPECT_FALSE(list.btnDone()->isEnabled());
    auto items = host.tabs()->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->enabled);
    EXPECT_FALSE(items[1]->enabled);
    EXPECT_FALSE(items[2]->enabled);

    // Taps on the disabled tabs must change nothing, and neither must the right bar button, which
    // is the disabled Done.
    host.tapTab(1);
    host.tapTab(2);
    EXPECT_EQ(host.tabs()->selectedIndex(), 0);
    host.tapBarButton(host.listNavigation(), true);
    EXPECT_EQ(host.closeCount(), 0);
    // Appearing again does not open the search by itself.
    EXPECT_EQ(host.listNavigation().topViewController(), &list);
}

// An empty list says what to do; the search says why it shows nothing: a name nothing has, or
// every city chosen already. Each hint goes as soon as there are rows.
TEST_F(SelectionControllerTest, EmptyListsAndSearchesSayWhy)
{
    host.open();
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    ASSERT_NE(search->emptyHint(), nullptr);
    // Before anything is typed the cities are listed, so no hint is due yet.
    EXPECT_TRUE(search->emptyHint()->isHidden());
    host.driver().type("آتلانتیس");
    EXPECT_FALSE(search->emptyHint()->isHidden());
    EXPECT_EQ(search->emptyHint()->text(), SearchController::nothingFound);
    EXPECT_THAT(search->view().dump(), ::testing::HasSubstr(SearchController::nothingFound));
    host.driver().tap(search->searchBar()->cancelButton());
    host.driver().settle();

    auto& list = host.list();
    ASSERT_NE(list.emptyHint(), nullptr);
    EXPECT_FALSE(list.emptyHint()->isHidden());
    EXPECT_EQ(list.emptyHint()->text(), SelectionController::emptyHintText);
    // Every place of the fixture chosen: nothing is left to add.
    for (int id : { 2, 3, 5, 6, 7, 9, 10, 12, 62 })
        db.select(id, id);
    // The rows were written to the database while the list was open, and the search opened now
    // must leave out all nine of them. The left bar button of the list opens the search.
    host.tapBarButton(host.listNavigation(), false);
    search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->datasource().empty());
    EXPECT_FALSE(search->emptyHint()->isHidden());
    EXPECT_EQ(search->emptyHint()->text(), SearchController::everyCityChosen);
    host.driver().tap(search->searchBar()->cancelButton());
    host.driver().settle();
    // Nothing was chosen in the search, so the list must have read the selection again on its
    // return to find the rows.
    EXPECT_TRUE(list.emptyHint()->isHidden()) << "the list has its rows now";
}

TEST_F(SelectionControllerTest, AddingTheFirstCityEnablesDoneAndTheOtherTabs)
{
    host.open();
    // Typing works without a tap on the search bar first, and it narrows the results so that row 0
    // is the wanted city.
    host.driver().type("شیراز");
    host.tapRow(*host.top<SearchController>()->tblResult(), { 0, 0 });

    auto& list = host.list();
    EXPECT_EQ(names(), (std::vector<std::string> { "شیراز (فارس)" }));
    EXPECT_TRUE(list.btnDone()->isEnabled());
    EXPECT_TRUE(host.tabs()->items()[1]->enabled);
    EXPECT_TRUE(host.tabs()->items()[2]->enabled);
    host.tapTab(1);
    EXPECT_EQ(host.tabs()->selectedIndex(), 1);
}

TEST_F(SelectionControllerTest, ListsTheSelectionInOrderWithOnlyTheFirstInTheNormalColour)
{
    // Selected out of order on purpose: the Ordering values 1, 2 and 3 give cities 2, 62 and 10,
    // which is neither the order of insertion nor that of the ids.
    db.select(10, 3);
    db.select(2, 1);
    db.select(62, 2);
    host.open();

    auto& list = host.list();
    EXPECT_EQ(host.listNavigation().topViewController(), &list);
    EXPECT_EQ(names(), (std::vector<std::string> { "تهران (تهران)", "ده'نو (فارس)", "نیشابور (خراسان رضوی)" }));
    // The list is in editing mode from the start, which gives its rows their grips and delete
    // controls; the table with the single row for a new city is not.
    EXPECT_TRUE(list.tbl()->isEditing());
    EXPECT_FALSE(list.newCityTable()->isEditing());
    EXPECT_EQ(cell(0).textLabel().textColor().resolved(), ui::Color::black());
    EXPECT_EQ(cell(1).textLabel().textColor().resolved(), ui::Color::gray());
    EXPECT_EQ(cell(2).textLabel().textColor().resolved(), ui::Color::gray());
    EXPECT_EQ(cell(2).textLabel().text(), "نیشابور (خراسان رضوی)");
    EXPECT_EQ(host.listNavigation().navigationBar().barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(list.btnDone()->style(), ui::BarButtonStyle::Done);
    EXPECT_TRUE(list.btnDone()->isEnabled());
    EXPECT_EQ(list.delegate(), &host);
    auto* newCity = list.newCityTable()->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_NE(newCity, nullptr);
    EXPECT_EQ(newCity->textLabel().text(), "ایجاد شهر جدید");
    EXPECT_EQ(newCity->accessoryType(), ui::CellAccessory::DisclosureIndicator);
}

TEST_F(SelectionControllerTest, TheListTableIsTallEnoughForEveryRowAndTheScrollViewScrollsIt)
{
    struct Case {
        int cities;
        float height;
    };
    // The table is 44 a row but never under 308: 3 cities need 132 and still get 308, 7 need
    // exactly 308, and 10 need 440. City 63 is added only to make a tenth candidate.
    const int candidates[] = { 2, 3, 5, 6, 7, 9, 10, 12, 62, 63 };
    db.addCity(63, "بم", 11, { 0, 0, 0, 0, 0, 0 });
    for (const Case c : { Case { 0, 308 }, Case { 3, 308 }, Case { 7, 308 }, Case { 10, 440 } }) {
        SCOPED_TRACE(c.cities);
        db.execute("DELETE FROM tSelectedStates");
        for (int i = 0; i < c.cities; ++i)
            db.select(candidates[i], i + 1);
        // Each case opens a screen of its own, so the list is built from the selection just
        // written.
        OptionsHost fresh;
        fresh.open();
        // With no cities the search covers the list and has to be cancelled first.
        if (fresh.top<SearchController>()) {
            fresh.driver().tap(fresh.top<SearchController>()->searchBar()->cancelButton());
            fresh.driver().settle();
        }
        auto& list = fresh.list();
        EXPECT_EQ(list.datasource().size(), static_cast<size_t>(c.cities));
        EXPECT_EQ(list.tbl()->frame(), (ui::Rect { 0, 0, 312, c.height }));
        EXPECT_EQ(list.tblScrollView()->frame(), (ui::Rect { 4, 5, 312, 308 }));
        // The content is one taller than the table, so even the shortest list, 309 in a frame of
        // 308, has something to scroll.
        EXPECT_EQ(list.tblScrollView()->contentSize(), (ui::Size { 300, c.height + 1 }));
        EXPECT_EQ(list.newCityTable()->frame(), (ui::Rect { 4, 319, 312, 43 }));
        EXPECT_EQ(list.tbl()->cornerRadius(), 7);
    }
}

TEST_F(SelectionControllerTest, MovingARowRenumbersTheWholeList)
{
    db.select(2, 1);  // P
    db.select(5, 2);  // Q
    db.select(9, 3);  // R
    db.select(12, 4); // S
    host.open();
    move(0, 2);

    EXPECT_EQ(names(),
        (std::vector<std::string> { "اصفهان (اصفهان)", "مشهد (خراسان رضوی)", "تهران (تهران)", "شیراز (فارس)" }));
    // The numbers were 1 to 4 and now run from 0, so city 12 goes from 4 to 3 although it kept its
    // place.
    EXPECT_EQ(orderings(), "5:0 9:1 2:2 12:3");
    EXPECT_EQ(cell(0).textLabel().text(), "اصفهان (اصفهان)");
    // The colour belongs to the position, not to the city: the new first row turns black and the
    // old one gray.
    EXPECT_EQ(cell(0).textLabel().textColor().resolved(), ui::Color::black());
    EXPECT_EQ(cell(2).textLabel().textColor().resolved(), ui::Color::gray());
}

TEST_F(SelectionControllerTest, AMoveBackToItsOwnPlaceStillRenumbers)
{
    // The orderings have gaps, so a renumbering shows even when the sequence ends as it began.
    db.select(2, 3);
    db.select(5, 7);
    db.select(9, 9);
    host.open();
    auto& grip = cell(1);
    auto start = grip.convertToWindow(grip.reorderControlFrame().center());
    // Rows are 44 tall, so 50 down reaches the next row; the second drag starts where the first
    // let go and brings the row back.
    host.driver().drag(start, { start.x, start.y + 50 }, 200, 5);
    host.driver().drag({ start.x, start.y + 50 }, start, 200, 5);
    host.driver().settle();
    // Either way the list ends in its old order, renumbered 0 to n - 1 once it was moved.
    EXPECT_EQ(names(), (std::vector<std::string> { "تهران (تهران)", "اصفهان (اصفهان)", "مشهد (خراسان رضوی)" }));
    EXPECT_EQ(orderings(), "2:0 5:1 9:2");
}

// A change the file refuses is said, and the list keeps showing what the file holds.
TEST_F(SelectionControllerTest, AMoveOrRemovalTheFileRefusesIsSaidAndTheListShowsTheFile)
{
    db.select(2, 0);
    db.select(5, 1);
    db.select(9, 2);
    // RAISE(ABORT) undoes the statement and hands its text on as the error message, which the
    // alerts below must repeat. The triggers come after the selecting, and they stop updates and
    // deletes but not inserts.
    db.execute("CREATE TRIGGER refuseMove BEFORE UPDATE ON tSelectedStates BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db.execute("CREATE TRIGGER refuseRemove BEFORE DELETE ON tSelectedStates BEGIN SELECT RAISE(ABORT, 'refused'); END");
    host.open();
    const std::vector<std::string> stored { "تهران (تهران)", "اصفهان (اصفهان)", "مشهد (خراسان رضوی)" };

    move(0, 2);
    // The alert is dismissed before the next step, since the removal that follows has to tap the
    // list again.
    std::string said = host.dismissAlert();
    EXPECT_NE(said.find("ترتیب شهرها ذخیره نشد"), std::string::npos) << said;
    EXPECT_NE(said.find("refused"), std::string::npos) << said;
    EXPECT_EQ(names(), stored);
    EXPECT_EQ(orderings(), "2:0 5:1 9:2");

    remove(1);
    said = host.dismissAlert();
    EXPECT_NE(said.find("شهر از فهرست برداشته نشد"), std::string::npos) << said;
    EXPECT_EQ(names(), stored);
    EXPECT_EQ(host.list().tbl()->numberOfRowsInSection(0), 3);
}

TEST_F(SelectionControllerTest, DeletingAShippedCityOnlyUnselectsIt)
{
    db.select(2, 0);
    db.select(62, 1);
    db.select(9, 2);
    db.select(12, 3);
    host.open();
    remove(1);

    EXPECT_EQ(orderings(), "2:0 9:2 12:3"); // the gap stays
    EXPECT_EQ(db.scalar("SELECT Name FROM tStates WHERE StateID = 62"), "ده'نو");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tTimes WHERE StateID = 62"), "1");
    EXPECT_EQ(names(), (std::vector<std::string> { "تهران (تهران)", "مشهد (خراسان رضوی)", "شیراز (فارس)" }));
    EXPECT_EQ(host.list().tbl()->numberOfRowsInSection(0), 3);

    // It can be added again.
    host.tapBarButton(host.listNavigation(), false);
    host.driver().type("ده'نو");
    host.tapRow(*host.top<SearchController>()->tblResult(), { 0, 0 });
    // The new number is the highest plus one, 3 + 1 = 4. The count of rows, 3 after the removal,
    // would have clashed with city 12.
    EXPECT_EQ(orderings(), "2:0 9:2 12:3 62:4");
}

TEST_F(SelectionControllerTest, DeletingACreatedCityRemovesItForGood)
{
    // City 63 is added by the test, unlike 62 above, which only loses its selection; here the
    // city's row and its times must go too.
    db.addCity(63, "بم", 11, { 1, 2, 3, 4, 5, 6 });
    db.select(63, 1);
    db.select(2, 2);
    host.open();
    remove(0);

    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates WHERE StateID = 63"), "0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tTimes WHERE StateID = 63"), "0");
    // A removal doesn't renumber: the city left keeps its 2, though it is now the first.
    EXPECT_EQ(orderings(), "2:2");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates"), "13");
    // The next city is the first now, in the normal colour.
    EXPECT_EQ(names(), (std::vector<std::string> { "تهران (تهران)" }));
    EXPECT_EQ(cell(0).textLabel().textColor().resolved(), ui::Color::black());
}

TEST_F(SelectionControllerTest, DeletingTheLastCityDisablesDone)
{
    db.select(2, 1);
    host.open();
    remove(0);
    EXPECT_TRUE(host.list().datasource().empty());
    // Without a city the screen can't be left, just as after a cancelled first start.
    EXPECT_FALSE(host.list().btnDone()->isEnabled());
    EXPECT_FALSE(host.tabs()->items()[1]->enabled);
}

TEST_F(SelectionControllerTest, DoneReschedulesForTheFirstCityAndTellsTheMainScreen)
{
    // The service keeps its files in the test's own directory, and it has to be in place before
    // Done is tapped, because that tap schedules the reminders.
    ui::Application::shared().setNotificationService(
        std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
    db.select(9, 1);
    db.select(2, 2);
    host.open();
    // City 2 moves above city 9, so the first reminder must name Tehran; naming Mashhad would mean
    // the old order was used.
    move(1, 0);
    host.tapBarButton(host.listNavigation(), true);

    EXPECT_EQ(host.closeCount(), 1);
    EXPECT_EQ(host.root().modalViewController(), nullptr);
    auto scheduled = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_FALSE(scheduled.empty());
    EXPECT_NE(scheduled.front().alertBody.find("تهران"), std::string::npos) << scheduled.front().alertBody;
}

TEST_F(SelectionControllerTest, TheWebSiteLinkOpensTheMakersAddress)
{
    std::vector<std::string> opened;
    // Records the address instead of opening it.
    ui::Application::shared().setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    db.select(2, 1);
    host.open();
    std::vector<ui::Button*> buttons;
    host.list().view().findAll(buttons);
    // The link is the only Button in the list's view, so buttons[0] needs no further search.
    ASSERT_EQ(buttons.size(), 1u);
    host.driver().tap(*buttons[0]);
    if (SelectionController::webSite().empty())
        EXPECT_TRUE(opened.empty()) << "a build without a web address opens nothing";
    else
        EXPECT_EQ(opened, (std::vector<std::string> { SelectionController::webSite() }));
}

TEST_F(SelectionControllerTest, TheNewCityRowPushesTheFormWithoutTheTabBar)
{
    db.select(2, 1);
    host.open();
    host.tapRow(*host.list().newCityTable(), { 0, 0 });
    auto* form = host.top<NewCityController>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->hidesBottomBarWhenPushed());
    // The row must not stay highlighted once the form is pushed.
    EXPECT_FALSE(host.list().newCityTable()->indexPathForSelectedRow().has_value());

    // Back without saving writes nothing.
    host.tapBarButton(host.listNavigation(), false);
    EXPECT_EQ(host.listNavigation().topViewController(), &host.list());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates"), "13");
}

}
}
