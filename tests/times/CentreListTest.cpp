/*
 * Checks the centre table along two paths. The tests of the shipped file read it from disk and
 * compare its keys, names and coordinates with fixed values and with an outside list of places.
 * The others hand short texts to the parser, or name a file that does not exist, and look at what
 * is accepted and what error comes back. Each test asserts success or failure first, because the
 * centres can be used only after success and the error only after failure.
 */
#include "times/CentreList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace tamril {
namespace {

const std::filesystem::path shippedTable = std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "data" / "centres.tsv";

TEST(CentreList, TheShippedTableHoldsTheThirtyOneProvincesOfIran)
{
    auto centres = CentreList::read(shippedTable);
    ASSERT_TRUE(centres) << centres.error().message;
    // Fatal, since the fixed index 7 further down needs at least eight rows.
    ASSERT_EQ(centres->size(), 31u);
    std::set<std::string> provinces;
    for (std::size_t i = 0; i < centres->size(); ++i) {
        const Centre& centre = (*centres)[i];
        // The order of the rows matters: row 0 holds province 1 and centre 32, row 30 holds
        // province 31 and centre 62, so the two ranges of keys never meet.
        EXPECT_EQ(centre.provinceId, static_cast<int>(i) + 1);
        EXPECT_EQ(centre.centreId, static_cast<int>(i) + 32);
        provinces.insert(centre.province);
        // Iran lies between about 25 and 40 degrees north, 44 and 64 degrees east.
        EXPECT_GT(centre.latitude, 25);
        EXPECT_LT(centre.latitude, 40);
        EXPECT_GT(centre.longitude, 44);
        EXPECT_LT(centre.longitude, 64);
    }
    // The set drops repeats, so 31 names here means that no province is listed twice.
    EXPECT_EQ(provinces.size(), 31u);
    EXPECT_EQ((*centres)[7].province, "تهران");
    EXPECT_NEAR((*centres)[7].latitude, 35.69439, 1e-9);
    EXPECT_NEAR((*centres)[7].longitude, 51.42151, 1e-9);
}

// Each centre against its place in GeoNames (its id in the comment; points rounded to 0.001
// degree here), by the distance on a sphere of the Earth's mean radius.
TEST(CentreList, EveryCentreLiesWithinAKilometreOfGeoNames)
{
    struct Reference {
        int centreId;
        double latitude;
        double longitude;
    };
    const Reference references[] = {
        { 32, 38.080, 46.292 }, // تبریز, GeoNames 113646
        { 33, 37.553, 45.076 }, // ارومیه, GeoNames 121801
        { 34, 38.250, 48.293 }, // اردبیل, GeoNames 143083
        { 35, 32.652, 51.675 }, // اصفهان, GeoNames 418863
        { 36, 35.833, 50.992 }, // کرج, GeoNames 128747
        { 37, 33.637, 46.423 }, // ایلام, GeoNames 130802
        { 38, 28.969, 50.837 }, // بوشهر, GeoNames 139817
        { 39, 35.694, 51.422 }, // تهران, GeoNames 112931
        { 40, 32.326, 50.857 }, // شهرکرد, GeoNames 115770
        { 41, 32.866, 59.221 }, // بیرجند, GeoNames 140463
        { 42, 36.316, 59.568 }, // مشهد, GeoNames 124665
        { 43, 37.475, 57.329 }, // بجنورد, GeoNames 140380
        { 44, 31.319, 48.684 }, // اهواز, GeoNames 144448
        { 45, 36.676, 48.496 }, // زنجان, GeoNames 111453
        { 46, 35.577, 53.392 }, // سمنان, GeoNames 116402
        { 47, 29.496, 60.863 }, // زاهدان, GeoNames 1159301
        { 48, 29.610, 52.531 }, // شیراز, GeoNames 115019
        { 49, 36.269, 50.004 }, // قزوین, GeoNames 119505
        { 50, 34.640, 50.876 }, // قم, GeoNames 119208
        { 51, 35.315, 46.999 }, // سنندج, GeoNames 117574
        { 52, 30.283, 57.079 }, // کرمان, GeoNames 128234
        { 53, 34.314, 47.065 }, // کرمانشاه, GeoNames 128226
        { 54, 30.668, 51.588 }, // یاسوج, GeoNames 66093
        { 55, 36.843, 54.444 }, // گرگان, GeoNames 132892
        { 56, 37.276, 49.589 }, // رشت, GeoNames 118743
        { 57, 33.488, 48.356 }, // خرم‌آباد, GeoNames 127349
        { 58, 36.563, 53.060 }, // ساری, GeoNames 116996
        { 59, 34.095, 49.698 }, // اراک, GeoNames 143127
        { 60, 27.186, 56.281 }, // بندرعباس, GeoNames 141681
        { 61, 34.799, 48.515 }, // همدان, GeoNames 132144
        { 62, 31.897, 54.367 }, // یزد, GeoNames 111822
    };
    auto centres = CentreList::read(shippedTable);
    ASSERT_TRUE(centres) << centres.error().message;
    // The reference keys are all different and each must be found below, so equal sizes leave no
    // room for a centre without a reference.
    ASSERT_EQ(centres->size(), std::size(references));
    constexpr double radians = 3.14159265358979323846 / 180;
    for (const Reference& reference : references) {
        auto centre = std::find_if(centres->begin(), centres->end(),
            [&](const Centre& c) { return c.centreId == reference.centreId; });
        ASSERT_NE(centre, centres->end()) << reference.centreId;
        double dLatitude = (centre->latitude - reference.latitude) * radians;
        double dLongitude = (centre->longitude - reference.longitude) * radians;
        // The haversine formula, which keeps its precision for points this close together. The
        // cosines shrink the longitude part: 0.01 degree east is about 1.11 km at the equator but
        // 0.90 km at Tehran.
        double a = std::pow(std::sin(dLatitude / 2), 2)
            + std::cos(centre->latitude * radians) * std::cos(reference.latitude * radians) * std::pow(std::sin(dLongitude / 2), 2);
        double kilometres = 2 * 6371.0 * std::asin(std::sqrt(a));
        // Rounding the references to 0.001 degree moves them by less than 0.1 km, so nearly the
        // whole kilometre is left for real differences; in latitude it is about 0.009 degree.
        EXPECT_LT(kilometres, 1.0) << centre->name;
    }
}

TEST(CentreList, ParsesCommentsBlankLinesAndCarriageReturns)
{
    // The fields are province key, centre key, province, centre name, latitude and longitude,
    // split by tabs. The carriage return follows the longitude directly, so it must be gone before
    // the number is checked for trailing characters.
    auto centres = CentreList::parse("# a comment\n\n8\t39\tتهران\tتهران\t35.69\t51.39\r\n");
    ASSERT_TRUE(centres) << centres.error().message;
    ASSERT_EQ(centres->size(), 1u);
    EXPECT_EQ(centres->front().name, "تهران");
    EXPECT_EQ(centres->front().centreId, 39);
}

TEST(CentreList, RejectsBadLines)
{
    struct Case {
        const char* why;
        std::string text;
    };
    // Only rejection is checked, not its reason, so a new case should carry a single fault or it
    // may pass for another one. The Arabic letters look almost like the Persian ones on screen; an
    // editor that normalises them would turn those three cases into valid lines.
    const Case cases[] = {
        { "too few fields", "8\t39\tتهران\t35.69\t51.39\n" },
        { "not a number", "8\tx\tتهران\tتهران\t35.69\t51.39\n" },
        { "trailing garbage in a coordinate", "8\t39\tتهران\tتهران\t35.69N\t51.39\n" },
        { "latitude out of range", "8\t39\tتهران\tتهران\t95\t51.39\n" },
        { "centre key not after the province's", "8\t8\tتهران\tتهران\t35.69\t51.39\n" },
        { "a shipped key above 62", "8\t63\tتهران\tتهران\t35.69\t51.39\n" },
        { "a key used twice", "8\t39\tتهران\tتهران\t35.69\t51.39\n9\t39\tقم\tقم\t34.64\t50.87\n" },
        { "Arabic yeh", "8\t39\tتهران\tري\t35.69\t51.39\n" },
        { "Arabic kaf", "20\t51\tكردستان\tسنندج\t35.32\t46.99\n" },
        { "alef maksura", "8\t39\tتهران\tتهرانى\t35.69\t51.39\n" },
        { "empty name", "8\t39\t\tتهران\t35.69\t51.39\n" },
        { "no centres at all", "# nothing\n" },
    };
    for (const Case& c : cases) {
        auto parsed = CentreList::parse(c.text);
        // Fatal, so the first text that is wrongly accepted ends the test and the cases after it
        // do not run.
        ASSERT_FALSE(parsed) << c.why;
        EXPECT_FALSE(parsed.error().message.empty()) << c.why;
    }
}

TEST(CentreList, AMissingFileIsAnError)
{
    auto centres = CentreList::read("/nonexistent/centres.tsv");
    ASSERT_FALSE(centres);
    // The message has to name the path, so that a reader can tell which file could not be read.
    EXPECT_NE(centres.error().message.find("/nonexistent/centres.tsv"), std::string::npos);
}

}
}
