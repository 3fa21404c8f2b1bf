/*
 * Drives the search screen through a window as a user would, typing, tapping and dragging, over a
 * small database of provinces and cities. The same controller searches cities to add to the list
 * (typeID 0) and provinces for the new-city form (typeID 1). Tests read its rows through ids and
 * the stored list through selection, so they see both what was offered and what was written. A
 * tapped city is stored and the list comes back; a tapped province goes to the form and stores
 * nothing.
 */
#include "OptionsTestSupport.h"

#include "app/CityList.h"
#include "ui/views/AlertView.h"

#include "app/SearchController.h"
#include "calendar/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamril::test {
namespace {

// db is declared before host, so it is made first and outlives the window.
class SearchControllerTest : public ::testing::Test {
protected:
    SearchControllerTest() { addOptionsPlaces(db); }

    SearchController& openSearch()
    {
        auto* search = host.openCitySearch();
        EXPECT_NE(search, nullptr);
        return *search;
    }

    // The ids are sorted, so the expected lists say which rows are there and nothing of their
    // order on the screen.
    static std::vector<int> ids(const SearchController& search)
    {
        std::vector<int> result;
        for (const auto& row : search.datasource())
            result.push_back(Utility::readInt(row.at("StateID")));
        std::sort(result.begin(), result.end());
        return result;
    }

    // Deletes the text as the user would; a long one is dropped at once (a backspace runs a query).
    void clear(SearchController& search)
    {
        if (search.searchBar()->text().size() > 100)
            search.searchBar()->setText("");
        while (!search.searchBar()->text().empty())
            host.driver().backspace();
    }

    // Gives id:Ordering pairs by rising id, such as 2:1 5:2. The inner query fixes the order of
    // the pairs, so a later Ordering can stand before an earlier one.
    std::string selection() const
    {
        return db.scalar("SELECT group_concat(StateID || ':' || Ordering, ' ') FROM (SELECT * FROM tSelectedStates "
                         "ORDER BY StateID)");
    }

    FixtureDatabase db;
    OptionsHost host;
};

// Of the thirteen places, 1, 4, 8 and 11 are provinces and 2 and 6 are selected, which leaves the
// seven expected.
TEST_F(SearchControllerTest, OpensWithEveryUnselectedCityAndTheKeyboardUp)
{
    db.select(2, 1);
    db.select(6, 2);
    auto& search = openSearch();

    EXPECT_EQ(search.typeID(), 0);
    EXPECT_TRUE(host.listNavigation().isNavigationBarHidden());
    EXPECT_TRUE(search.searchBar()->isFirstResponder());
    EXPECT_TRUE(search.searchBar()->cancelButton().isEnabled());
    // No province, no selected city.
    EXPECT_EQ(ids(search), (std::vector<int> { 3, 5, 7, 9, 10, 12, 62 }));
    ASSERT_NE(search.tblResult()->cellForRowAtIndexPath({ 0, 0 }), nullptr);
    auto shown = OptionsHost::rowTexts(*search.tblResult());
    // A row carries the province in parentheses after the city's name; the typing test below
    // searches that joined text too.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "نائین (اصفهان)"), shown.end());
}

TEST_F(SearchControllerTest, TypingFiltersOnEveryChange)
{
    auto& search = openSearch();
    struct Case {
        const char* typed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { "اصفهان", { 5, 6, 7 } },           // a province's name finds all its cities
        { "كاشان", { 6 } },                  // Arabic kaf finds the Persian keheh
        { "نيشابور", { 10 } },               // Arabic yeh
        { "نىشابور", { 10 } },               // alef maksura
        { "ده'نو", { 62 } },                 // an apostrophe is searched for as one
        { "'", { 62 } },
        { "ت_ران", { 2, 3 } },               // an underscore stays a one-letter wildcard
        { "ش%ز", { 12 } },                   // and a percent sign any run of letters
        { "%", { 2, 3, 5, 6, 7, 9, 10, 12, 62 } },
        { "مشهد (خراسان", { 9 } },           // the joined text
        { "لندن", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typing adds to what the field holds, so the last case's text has to go first.
        clear(search);
        host.driver().type(c.typed);
        EXPECT_EQ(search.searchBar()->text(), c.typed);
        EXPECT_EQ(ids(search), c.expected);
        // The table is asked as well as the data, since rows filtered but not reloaded would leave
        // the old count on the screen.
        EXPECT_EQ(search.tblResult()->numberOfRowsInSection(0), static_cast<int>(c.expected.size()));
    }
    clear(search);
    EXPECT_EQ(ids(search).size(), 9u);
}

TEST_F(SearchControllerTest, BadSearchTextsFindNothingAndChangeNothing)
{
    db.select(2, 1);
    auto& search = openSearch();
    // Joining NULL to a text gives NULL, and group_concat leaves that out, so without IFNULL a
    // place with no parent would be missing from the comparison. The text changes if a place is
    // lost, added or renamed.
    std::string before = db.scalar("SELECT group_concat(StateID || Name || IFNULL(ParentID, '-'), ',') FROM tStates");
    std::string times = db.scalar("SELECT COUNT(*) || total(T1) FROM tTimes");
    const std::string cases[] = {
        std::string(10000, 'x'),
        std::string(5000, '\''),
        "\x01\t\n\x7f",
        "\xff\xfe\xc3",
        "'; DELETE FROM tStates; --",
        "%' OR '1'='1",
        "') UNION SELECT 1, sql FROM sqlite_master --",
        [] {
            // Each underscore needs a letter of its own, so the 5000 pairs match only a text of at
            // least 5000 letters, and no place has one.
            std::string wildcards;
            for (int i = 0; i < 5000; ++i)
                wildcards += "%_";
            return wildcards;
        }(),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        clear(search);
        host.driver().type(text);
        EXPECT_TRUE(search.datasource().empty());
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(StateID || Name || IFNULL(ParentID, '-'), ',') FROM tStates"), before);
    EXPECT_EQ(selection(), "2:1");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) || total(T1) FROM tTimes"), times);
}

TEST_F(SearchControllerTest, TappingACityAddsItLastAndReturnsToTheList)
{
    db.select(2, 1);
    db.select(5, 2);
    db.select(9, 3);
    auto& search = openSearch();
    host.driver().type("کاشان");
    ASSERT_EQ(ids(search), (std::vector<int> { 6 }));
    host.tapRow(*search.tblResult(), { 0, 0 });

    // The new city gets 4, after the highest Ordering, 3. It stands third here only because the
    // pairs go by id; the list's own last row is checked below.
    EXPECT_EQ(selection(), "2:1 5:2 6:4 9:3");
    auto& list = host.list();
    EXPECT_EQ(host.listNavigation().topViewController(), &list);
    EXPECT_FALSE(host.listNavigation().isNavigationBarHidden());
    ASSERT_EQ(list.datasource().size(), 4u);
    EXPECT_EQ(list.datasource().back().at("StateName"), "کاشان (اصفهان)");
}

TEST_F(SearchControllerTest, ACityTheFileRefusesIsSaidAndTheSearchStays)
{
    db.select(2, 1);
    // The trigger makes each later insert fail with the text refused, so city 2 has to be selected
    // before it. That text must reach the alert beside the program's own words.
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON tSelectedStates BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto& search = openSearch();
    host.driver().type("کاشان");
    ASSERT_EQ(ids(search), (std::vector<int> { 6 }));
    host.tapRow(*search.tblResult(), { 0, 0 });
    host.driver().settle();

    const std::string said = host.dismissAlert();
    EXPECT_NE(said.find("شهر به فهرست افزوده نشد"), std::string::npos) << said;
    EXPECT_NE(said.find("refused"), std::string::npos) << said;
    EXPECT_EQ(host.top<SearchController>(), &search);
    EXPECT_EQ(selection(), "2:1");
}

// The count plus one would be 3, the place of a city selected: which of the two came first,
// and got the reminders, would be the database's choice.
TEST_F(SearchControllerTest, AnAddedCityNeverSharesTheOrderingOfACitySelected)
{
    db.select(2, 1);
    db.select(5, 3); // the city of Ordering 2 was deleted
    auto& search = openSearch();
    host.driver().type("نائین");
    host.tapRow(*search.tblResult(), { 0, 0 });
    // The highest Ordering, 3, plus one gives 4, and the gap at 2 stays unfilled.
    EXPECT_EQ(selection(), "2:1 5:3 7:4");
}

// A working copy of before with two «کاشان» of اصفهان: the search tells them apart, and the
// second is refused beside the first with a message, the search left open for another choice.
TEST_F(SearchControllerTest, ACityWhoseTwinIsChosenIsRefusedWithAMessage)
{
    db.addCity(63, "کاشان", 4, { 1, 1, 1, 1, 1, 1 });
    db.select(2, 1);
    db.select(6, 2);
    auto& search = openSearch();
    host.driver().type("کاشان");
    // City 6 is already selected and so not offered; only its twin 63 is left, shown with a ٢
    // after its name.
    ASSERT_EQ(ids(search), (std::vector<int> { 63 }));
    EXPECT_EQ(search.datasource()[0].at("StateName"), "کاشان ٢ (اصفهان)");
    host.tapRow(*search.tblResult(), { 0, 0 });
    ui::AlertView* alert = host.window().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), CityList::twinSelected("کاشان ٢ (اصفهان)"));
    EXPECT_EQ(selection(), "2:1 6:2");
    EXPECT_EQ(host.top<SearchController>(), &search);
}

// Text is typed first, so that there is a result on the screen which cancelling must not add.
TEST_F(SearchControllerTest, CancelAddsNothing)
{
    db.select(2, 1);
    auto& search = openSearch();
    host.driver().type("کاشان");
    host.driver().tap(search.searchBar()->cancelButton());
    host.driver().settle();

    EXPECT_EQ(host.listNavigation().topViewController(), &host.list());
    EXPECT_FALSE(host.listNavigation().isNavigationBarHidden());
    EXPECT_EQ(selection(), "2:1");
    EXPECT_EQ(host.list().datasource().size(), 1u);
}

TEST_F(SearchControllerTest, DraggingTheResultsPutsTheKeyboardAwayAndKeepsCancel)
{
    // Ten more cities make 19 rows for the drag to move.
    for (int id = 63; id < 73; ++id)
        db.addCity(id, "روستای " + std::to_string(id), 11, { 0, 0, 0, 0, 0, 0 });
    auto& search = openSearch();
    ASSERT_TRUE(search.searchBar()->isFirstResponder());
    auto frame = search.tblResult()->frameInWindow();
    host.driver().drag({ 160, frame.y + 200 }, { 160, frame.y + 100 });
    host.driver().settle();

    EXPECT_FALSE(search.searchBar()->isFirstResponder());
    // Cancel has to work with the keyboard away too, being the way out of the search without a
    // choice.
    EXPECT_TRUE(search.searchBar()->cancelButton().isEnabled());
    EXPECT_EQ(host.top<SearchController>(), &search);
}

// The new-city form's province search.
class ProvinceSearchTest : public SearchControllerTest {
protected:
    NewCityController& openForm()
    {
        // One city is selected beforehand, so that the test can show the list unchanged by the
        // choice of a province.
        db.select(2, 1);
        host.open();
        host.tapRow(*host.list().newCityTable(), { 0, 0 });
        auto* form = host.top<NewCityController>();
        EXPECT_NE(form, nullptr);
        return *form;
    }
};

TEST_F(ProvinceSearchTest, ListsProvincesAndHandsTheTappedOneBack)
{
    auto& form = openForm();
    host.tapRow(*form.tbl(), { 0, 1 });
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->typeID(), 1);
    EXPECT_TRUE(host.listNavigation().isNavigationBarHidden());
    EXPECT_EQ(ids(*search), (std::vector<int> { 1, 4, 8, 11 }));

    host.driver().type("خراسان");
    ASSERT_EQ(ids(*search), (std::vector<int> { 8 }));
    host.tapRow(*search->tblResult(), { 0, 0 });

    // The address is compared: the search must return to the form that opened it, not to a new
    // one, which would have lost what was entered.
    EXPECT_EQ(host.top<NewCityController>(), &form);
    EXPECT_FALSE(host.listNavigation().isNavigationBarHidden());
    EXPECT_EQ(form.provinceID(), 8);
    EXPECT_EQ(form.provinceName(), "خراسان رضوی");
    EXPECT_EQ(form.tbl()->cellForRowAtIndexPath({ 0, 1 })->detailTextLabel().text(), "خراسان رضوی");
    EXPECT_EQ(selection(), "2:1");
}

TEST_F(ProvinceSearchTest, CancelKeepsTheProvinceAsItWas)
{
    auto& form = openForm();
    host.tapRow(*form.tbl(), { 0, 1 });
    // A province is chosen first, so there is a value to lose: a cancel that cleared or replaced
    // it would show in the id or the name.
    host.driver().type("فارس");
    host.tapRow(*host.top<SearchController>()->tblResult(), { 0, 0 });
    ASSERT_EQ(form.provinceID(), 11);

    host.tapRow(*form.tbl(), { 0, 1 });
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    host.driver().tap(search->searchBar()->cancelButton());
    host.driver().settle();
    EXPECT_EQ(host.top<NewCityController>(), &form);
    EXPECT_EQ(form.provinceID(), 11);
    EXPECT_EQ(form.provinceName(), "فارس");
}

}
}
