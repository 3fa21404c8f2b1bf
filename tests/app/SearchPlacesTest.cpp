#include "OptionsTestSupport.h"

#include "app/PlaceFinder.h"
#include "app/SearchController.h"
#include "app/SelectionController.h"
#include "calendar/Utility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace tamril::test {
namespace {

// The search screen of the city list over the gazetteer beside the database: the places come
// below the database's cities once the search's index is built on its own thread.
class SearchPlacesTest : public ::testing::Test {
protected:
    SearchPlacesTest()
    {
        addOptionsPlaces(db);
        std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "Places",
            db.resourcesDirectory() / "Places");
    }

    SearchController& openSearch()
    {
        auto* search = host.openCitySearch();
        EXPECT_NE(search, nullptr);
        return *search;
    }

    // Types the text afresh and waits, a frame at a time, for the places.
    std::vector<std::string> placesFor(SearchController& search, const std::string& text)
    {
        search.searchBar()->setText("");
        host.driver().type(text);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (search.places().empty() && std::chrono::steady_clock::now() < until) {
            host.driver().step(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<std::string> shown;
        for (int row = 0; row < search.tblResult()->numberOfRowsInSection(SearchController::placesSection); ++row)
            shown.push_back(search.cellForRowAtIndexPath(*search.tblResult(), { SearchController::placesSection, row })
                                ->textLabel()
                                .text());
        return shown;
    }

    FixtureDatabase db;
    OptionsHost host;
};

// The places come once the index is built, which may be while a finger is on a row: they wait
// for it to lift, so that the row tapped is the one chosen.
TEST_F(SearchPlacesTest, PlacesReadyUnderAFingerWaitForItToLift)
{
    auto& search = openSearch();
    host.driver().type("شیراز");
    ASSERT_FALSE(search.datasource().empty());
    if (!search.places().empty())
        GTEST_SKIP() << "the index was built before the finger came down";
    ui::TableView& table = *search.tblResult();
    const ui::Rect row = table.rectForRowAtIndexPath({ 0, 0 });
    const ui::Point origin = table.contentOrigin();
    const ui::Point at = table.convertToWindow({ row.x + row.width / 2 + origin.x, row.y + row.height / 2 + origin.y });
    host.window().touchBegan(at);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!PlaceFinder::ready() && std::chrono::steady_clock::now() < until) {
        host.driver().step(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(PlaceFinder::ready());
    host.driver().step(100); // frames go by with the finger down
    EXPECT_TRUE(search.places().empty()) << "nothing reloads under the finger";
    host.window().touchEnded(at);
    host.driver().settle();
    ASSERT_NE(host.top<SelectionController>(), nullptr) << "the tap chose its row";
    EXPECT_EQ(host.top<SelectionController>()->datasource().back().at("StateName"), "شیراز (فارس)");
}

TEST_F(SearchPlacesTest, ThePlacesOfTheGazetteerComeBelowTheCitiesAndAChosenOneJoinsTheList)
{
    db.select(2, 1);
    auto& search = openSearch();
    struct Case {
        const char* typed;
        const char* first;
    };
    const Case cases[] = {
        { "Kashan", "کاشان — اصفهان" },
        { "كاشان", "کاشان — اصفهان" }, // Arabic kaf
        { "هامبورگ", "هامبورگ — آلمان" },
        { "Goteborg", "یوتبری — سوئد" },   // Göteborg, by ICU's name of its zone's city
        { "تورنتو", "تورنتو — کانادا" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto shown = placesFor(search, c.typed);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(search.titleForHeaderInSection(*search.tblResult(), SearchController::placesSection), "جاهای دیگر");
    }
    // Namesakes of one country say where each lies.
    placesFor(search, "Hamburg");
    bool toldApart = false;
    for (int row = 0; row < search.tblResult()->numberOfRowsInSection(SearchController::placesSection); ++row) {
        auto cell = search.cellForRowAtIndexPath(*search.tblResult(), { SearchController::placesSection, row });
        toldApart = toldApart || !cell->detailTextLabel().text().empty();
    }
    EXPECT_TRUE(toldApart);

    placesFor(search, "Toronto");
    ASSERT_EQ(search.places().front().zone, "America/Toronto");
    host.tapRow(*search.tblResult(), { SearchController::placesSection, 0 });
    host.driver().settle();
    ASSERT_NE(host.top<SelectionController>(), nullptr);
    auto& list = *host.top<SelectionController>();
    ASSERT_EQ(list.datasource().size(), 2u);
    EXPECT_EQ(list.datasource().back().at("StateName"), "تورنتو (کانادا)");
    EXPECT_EQ(db.scalar("SELECT Zone || '|' || Country || '|' || (GeonameID > 0) FROM tCoordinates"), "America/Toronto|CA|1");
    EXPECT_EQ(db.scalar("SELECT ParentID FROM tStates WHERE Name = 'تورنتو'"), "0");

    // Chosen, it is not offered again.
    host.tapBarButton(host.listNavigation(), false);
    host.driver().settle();
    ASSERT_NE(host.top<SearchController>(), nullptr);
    auto& again = *host.top<SearchController>();
    for (const auto& shown : placesFor(again, "Toronto"))
        EXPECT_NE(shown, "تورنتو — کانادا");
}

// A place that can't be saved as a city is said with the database's reason, and the search stays
// open with nothing added, so the user can choose again once the cause is gone.
TEST_F(SearchPlacesTest, APlaceThatCannotBeSavedIsSaidAndTheSearchStays)
{
    db.select(2, 1);
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON tStates BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto& search = openSearch();
    placesFor(search, "Toronto");
    ASSERT_FALSE(search.places().empty());
    ASSERT_EQ(search.places().front().zone, "America/Toronto");
    host.tapRow(*search.tblResult(), { SearchController::placesSection, 0 });
    host.driver().settle();

    const std::string said = host.dismissAlert();
    EXPECT_NE(said.find("شهر جدید ذخیره نشد"), std::string::npos) << said;
    EXPECT_NE(said.find("refused"), std::string::npos) << said;
    EXPECT_EQ(host.top<SearchController>(), &search);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates WHERE Name = 'تورنتو'"), "0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tSelectedStates"), "1");
}

}
}
