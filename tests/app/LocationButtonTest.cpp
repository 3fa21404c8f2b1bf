// The search screen's «مکان من»: the places nearest the desktop's fix, or a clear message and
// nothing else changed. The location service stands in as a provider answering as told; the
// D-Bus side is QtGeoClueTest's.
#include "OptionsTestSupport.h"

#include "app/PlaceFinder.h"
#include "app/SearchController.h"
#include "app/SelectionController.h"
#include "store/Paths.h"
#include "ui/platform/Application.h"
#include "ui/views/AlertView.h"

#include <gtest/gtest.h>

namespace tamril::test {
namespace {

// Keeps the callback instead of calling it, so a test can look at the screen between the question
// and the answer. It holds one question: another locate replaces it.
class AnsweringProvider : public ui::LocationProvider {
public:
    void locate(Answer answer) override { pending = std::move(answer); }
    // Answers the question asked, as the service would, later.
    void answer(std::optional<ui::LocationFix> fix, Failure failure)
    {
        // A failed assertion leaves this method only; the calling test goes on.
        ASSERT_TRUE(pending);
        // The callback is moved out and pending cleared before the call, so a question asked from
        // within the answer is kept, not wiped afterwards.
        auto answer = std::move(pending);
        pending = nullptr;
        answer(fix, failure, "told so");
    }
    Answer pending;
};

// Members are destroyed in reverse order, so the host with its screens goes before the database
// they were opened on.
class LocationButtonTest : public ::testing::Test {
protected:
    // The constructor of db has already pointed Paths at its own temporary resources folder, so
    // the gazetteer's folder has to be set here, after it. The destructor of db clears it again.
    LocationButtonTest()
    {
        addOptionsPlaces(db);
        // The shipped gazetteer, opened once for the whole run.
        Paths::setResourcesDirectory(TAMRIL_TEST_RESOURCES_DIR);
        EXPECT_EQ(PlaceFinder::problem(), "");
    }
    // The application holds the address of a member of this fixture, so it must let go before the
    // members are destroyed.
    void TearDown() override { ui::Application::shared().setLocationProvider(nullptr); }

    SearchController& openSearch()
    {
        ui::Application::shared().setLocationProvider(&provider);
        host.open();
        // Opening may already lead to the search; if another screen is on top, the list's bar
        // button opens it.
        if (!host.top<SearchController>())
            host.tapBarButton(host.listNavigation(), false);
        auto* search = host.top<SearchController>();
        EXPECT_NE(search, nullptr);
        EXPECT_NE(search->locationButton(), nullptr);
        return *search;
    }

    // The row names in the order listed, so comparing two results shows a change of order as well
    // as of content.
    static std::vector<std::string> shown(const SearchController& search)
    {
        std::vector<std::string> names;
        for (const auto& row : search.datasource())
            names.push_back(row.at("StateName"));
        return names;
    }

    FixtureDatabase db;
    OptionsHost host;
    AnsweringProvider provider;
};

TEST_F(LocationButtonTest, AFixListsTheNearestPlacesWithTheirDistance)
{
    SearchController& search = openSearch();
    const auto before = shown(search);
    host.driver().tap(*search.locationButton());
    ASSERT_TRUE(provider.pending) << "the button asks the location service";
    EXPECT_FALSE(search.locationButton()->isEnabled()) << "one question at a time";
    EXPECT_EQ(shown(search), before) << "nothing changes until the answer";

    // A point in Toronto, so the first row must be that city at under one kilometre.
    provider.answer(ui::LocationFix { 43.70, -79.42, 5000 }, ui::LocationProvider::Failure::None);
    EXPECT_TRUE(search.locationButton()->isEnabled());
    auto names = shown(search);
    ASSERT_EQ(names.size(), static_cast<size_t>(SearchController::nearbyCount));
    EXPECT_EQ(names[0], "تورنتو — کانادا، کمتر از ۱ کیلومتر");
    // The loop below reads names and nearby() with the same index, so their sizes must agree
    // first.
    ASSERT_EQ(search.nearby().size(), names.size());
    for (size_t i = 1; i < search.nearby().size(); ++i) {
        EXPECT_LE(search.nearby()[i - 1].kilometres, search.nearby()[i].kilometres) << "nearest first";
        EXPECT_TRUE(names[i].ends_with(" کیلومتر")) << names[i];
    }
    // The rows are sorted by distance, so a limit on the last one holds for them all.
    EXPECT_LT(search.nearby().back().kilometres, 60);

    // A place that is no city of the database yet becomes one, as a place of «جاهای دیگر» does.
    host.tapRow(*search.tblResult(), { 0, 0 });
    host.driver().settle();
    EXPECT_EQ(host.top<SearchController>(), nullptr) << "the search has closed";
    ASSERT_NE(host.top<SelectionController>(), nullptr);
    // The new city goes to the end of the list, and its name there carries the country in
    // brackets, without the distance.
    EXPECT_EQ(host.top<SelectionController>()->datasource().back().at("StateName"), "تورنتو (کانادا)");
    // In SQLite a comparison gives 1 or 0, so the final 1 says that an id was stored without tying
    // the test to its value.
    EXPECT_EQ(db.scalar("SELECT Zone || '|' || Country || '|' || (GeonameID > 0) FROM tCoordinates"), "America/Toronto|CA|1");

    // Asked again there, Toronto is in the list already: said, nothing added, the search open.
    host.tapBarButton(host.listNavigation(), false);
    ASSERT_NE(host.top<SearchController>(), nullptr);
    // The first search screen has closed, so the second round needs a reference to the new one.
    SearchController& again = *host.top<SearchController>();
    host.driver().tap(*again.locationButton());
    provider.answer(ui::LocationFix { 43.70, -79.42, 5000 }, ui::LocationProvider::Failure::None);
    host.tapRow(*again.tblResult(), { 0, 0 });
    host.driver().settle();
    ui::AlertView* alert = host.window().visibleAlert();
    ASSERT_NE(alert, nullptr) << "a place of the list is not added twice";
    EXPECT_NE(alert->message().find("تورنتو"), std::string::npos) << alert->message();
    EXPECT_NE(host.top<SearchController>(), nullptr) << "the search stays open for another choice";
    // Still the one row from the first round, so the refused choice wrote no coordinates.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tCoordinates"), "1");
}

// All the failures run on one open screen, so each must leave the button ready for the next
// question. The provider reports the timeout itself, so the test does not wait ten seconds.
TEST_F(LocationButtonTest, NoServiceRefusalOrNoFixInTimeIsSaidAndNothingElseChanges)
{
    struct Case {
        ui::LocationProvider::Failure failure;
        const char* says;
    };
    const Case cases[] = {
        { ui::LocationProvider::Failure::NoService, "در دسترس نیست" },
        { ui::LocationProvider::Failure::Refused, "اجازهٔ دانستن مکان شما داده نشد" },
        { ui::LocationProvider::Failure::TimedOut, "در ۱۰ ثانیه پیدا نشد" },
    };
    SearchController& search = openSearch();
    const auto before = shown(search);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        host.driver().tap(*search.locationButton());
        provider.answer(std::nullopt, c.failure);
        ui::AlertView* alert = host.window().visibleAlert();
        ASSERT_NE(alert, nullptr);
        // Each case holds only a telling part of the message, so the words around it may change.
        EXPECT_NE(alert->message().find(c.says), std::string::npos) << alert->message();
        // Closed before the next round, or visibleAlert could find this one and pass for the wrong
        // failure.
        alert->dismiss();
        EXPECT_EQ(shown(search), before);
        EXPECT_TRUE(search.locationButton()->isEnabled());
        // Compares addresses: it must be the same screen, not a new one of the same type.
        EXPECT_EQ(host.top<SearchController>(), &search) << "the screen stays";
    }

    // A desktop without a location service at all.
    ui::Application::shared().setLocationProvider(nullptr);
    // The provider was removed with the screen already open, so the button has to look for it when
    // tapped. No answer is given here: the message must come from the tap alone, in the same words
    // as for NoService.
    host.driver().tap(*search.locationButton());
    ui::AlertView* alert = host.window().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->message().find("در دسترس نیست"), std::string::npos);
    alert->dismiss();
    EXPECT_EQ(shown(search), before);
}

// The user may leave before the service answers; the answer then finds no screen to change.
TEST_F(LocationButtonTest, AnAnswerAfterTheScreenHasGoneChangesNothing)
{
    // This reference must not be used once the cancel below has closed the screen.
    SearchController& search = openSearch();
    host.driver().tap(*search.locationButton());
    ASSERT_TRUE(provider.pending);
    search.searchBarCancelButtonClicked(*search.searchBar()); // the list pops the search
    EXPECT_EQ(host.top<SearchController>(), nullptr);
    // The provider still holds the callback made by the closed screen. It is given a usable fix,
    // not a failure, so the callback has places it could list and must still do nothing.
    provider.answer(ui::LocationFix { 35.69, 51.42, 5000 }, ui::LocationProvider::Failure::None);
    EXPECT_EQ(host.window().visibleAlert(), nullptr);
}

}
}
