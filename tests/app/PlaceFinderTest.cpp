// Searches over the shipped provinces, centres and gazetteer, as a user types them.
#include "app/PlaceFinder.h"
#include "store/Paths.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

// The shipped files of the build; the search opens them on its first use.
const PlaceSearch& places()
{
    Paths::setResourcesDirectory(TAMRIL_TEST_RESOURCES_DIR);
    return PlaceFinder::shared();
}

std::vector<std::string> shown(const char* text, std::size_t limit = 5)
{
    std::vector<std::string> names;
    for (const Place& place : places().search(text, limit).places)
        names.push_back(PlaceFinder::shownName(place));
    return names;
}

TEST(PlaceFinderTest, FindsANameHoweverItIsTyped)
{
    places();
    ASSERT_EQ(PlaceFinder::problem(), "");
    struct Case {
        const char* typed;
        const char* first;
    };
    const Case cases[] = {
        { "\u0643\u0627\u0634\u0627\u0646", "\u06A9\u0627\u0634\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646" }, // كاشان: Arabic kaf
        { "Kashan", "\u06A9\u0627\u0634\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646" }, // Latin name Kāshān
        { "K\u0100SH\u0100N", "\u06A9\u0627\u0634\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646" }, // accents and case
        { "\u0647\u0627\u0645\u0628\u0648\u0631\u06AF", "\u0647\u0627\u0645\u0628\u0648\u0631\u06AF \u2014 \u0622\u0644\u0645\u0627\u0646" }, // هامبورگ — آلمان
        { "Goteborg", "\u06CC\u0648\u062A\u0628\u0631\u06CC \u2014 \u0633\u0648\u0626\u062F" }, // Göteborg, Sweden
        { "G\u00D6TEBORG", "\u06CC\u0648\u062A\u0628\u0631\u06CC \u2014 \u0633\u0648\u0626\u062F" },
        { "\u062A\u0648\u0631\u0646\u062A\u0648", "\u062A\u0648\u0631\u0646\u062A\u0648 \u2014 \u06A9\u0627\u0646\u0627\u062F\u0627" }, // تورنتو — کانادا
        // Khorramabad with ZWNJ, with a space, joined; Bandar Abbas with a space it lacks.
        { "\u062E\u0631\u0645\u200C\u0622\u0628\u0627\u062F", "\u062E\u0631\u0645\u200C\u0622\u0628\u0627\u062F \u2014 \u0644\u0631\u0633\u062A\u0627\u0646" },
        { "\u062E\u0631\u0645 \u0622\u0628\u0627\u062F", "\u062E\u0631\u0645\u200C\u0622\u0628\u0627\u062F \u2014 \u0644\u0631\u0633\u062A\u0627\u0646" },
        { "\u062E\u0631\u0645\u0627\u0628\u0627\u062F", "\u062E\u0631\u0645\u200C\u0622\u0628\u0627\u062F \u2014 \u0644\u0631\u0633\u062A\u0627\u0646" },
        { "\u0628\u0646\u062F\u0631 \u0639\u0628\u0627\u0633", "\u0628\u0646\u062F\u0631\u0639\u0628\u0627\u0633 \u2014 \u0647\u0631\u0645\u0632\u06AF\u0627\u0646" },
        { "\u0639\u0628\u0627\u0633", "\u0628\u0646\u062F\u0631\u0639\u0628\u0627\u0633 \u2014 \u0647\u0631\u0645\u0632\u06AF\u0627\u0646" }, // inside a word
        { "\u062A\u064E\u0647\u0652\u0631\u0627\u0646", "\u062A\u0647\u0631\u0627\u0646 \u2014 \u062A\u0647\u0631\u0627\u0646" }, // diacritics
        { "\u0642\u0634\u0645", "\u0642\u0634\u0645 \u2014 \u0647\u0631\u0645\u0632\u06AF\u0627\u0646" }, // Qeshm, Hormozgan
        { "isfahan", "\u0627\u0635\u0641\u0647\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646" }, // the centre, once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto names = shown(c.typed);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), c.first);
    }
    EXPECT_TRUE(shown("").empty());
    EXPECT_TRUE(shown(" \u200C-").empty());
    EXPECT_TRUE(shown("qqqxqqq").empty());
}

// The provinces and centres first, then Iran's towns, then the world's places by population;
// a centre is listed once, not again as the gazetteer's place.
TEST(PlaceFinderTest, RanksTheDatabaseThenIranThenPopulation)
{
    auto results = places().search("a", 100000);
    ASSERT_GT(results.places.size(), 1000u);
    EXPECT_FALSE(results.more);
    EXPECT_TRUE(places().search("a", results.places.size() - 1).more);
    int stage = 0;
    std::uint32_t population = UINT32_MAX;
    std::vector<int> centres;
    for (const Place& place : results.places) {
        SCOPED_TRACE(place.latinName);
        int placeStage = place.kind != Place::Kind::Town ? 0 : place.country == "IR" ? 1 : 2;
        ASSERT_GE(placeStage, stage);
        if (placeStage != stage)
            population = UINT32_MAX;
        stage = placeStage;
        if (stage > 0) {
            EXPECT_LE(place.population, population);
            population = place.population;
        }
        if (place.kind == Place::Kind::Centre)
            centres.push_back(place.stateId);
        EXPECT_FALSE(place.zone.empty());
    }
    EXPECT_EQ(stage, 2);
    EXPECT_FALSE(centres.empty());
    for (const Place& place : results.places)
        EXPECT_FALSE(place.kind == Place::Kind::Town && place.latinName == "Tehran");

    // Namesakes: Hamburg in Germany before the American towns, each with its country.
    auto hamburg = shown("hamburg", 20);
    ASSERT_GE(hamburg.size(), 3u);
    EXPECT_EQ(hamburg[0], "\u0647\u0627\u0645\u0628\u0648\u0631\u06AF \u2014 \u0622\u0644\u0645\u0627\u0646");
    int american = 0;
    for (const std::string& name : hamburg)
        american += name.ends_with("\u0627\u06CC\u0627\u0644\u0627\u062A \u0645\u062A\u062D\u062F\u0647"); // ایالات متحده
    EXPECT_GE(american, 2);
    // A province is found by its name, after its centre, as "the province of".
    auto isfahan = shown("\u0627\u0635\u0641\u0647\u0627\u0646", 3);
    ASSERT_GE(isfahan.size(), 2u);
    EXPECT_EQ(isfahan[1], "\u0627\u0633\u062A\u0627\u0646 \u0627\u0635\u0641\u0647\u0627\u0646 \u2014 \u0627\u06CC\u0631\u0627\u0646");
}

}
}
