/*
 * Two tables of typed text check how degrees are read and how a latitude and longitude are judged
 * as a pair. The second table takes its expected values from CityPlace::readDegrees, so it covers
 * the limits and the choice of problem and leaves the reading of digits to the first.
 */
#include "app/CityPlace.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

TEST(CityPlace, ReadsDegreesInEveryDigitAndSeparatorAUserTypes)
{
    struct Case {
        const char* text;
        std::optional<double> degrees;
    };
    const Case cases[] = {
        { "35.69", 35.69 },
        { "35,69", 35.69 },
        { "۳۵٫۶۹", 35.69 },   // Persian digits, Persian decimal separator
        { "۳۵.۶۹", 35.69 },
        { "۳۵,۶۹", 35.69 },
        { "٣٥٫٦٩", 35.69 },   // Arabic-Indic digits
        { " 51.4 ", 51.4 },
        { "51", 51 },
        { "+51.5", 51.5 },
        { "-3.5", -3.5 },
        { "\u22123.5", -3.5 }, // the minus sign
        { "", std::nullopt },
        { "  ", std::nullopt },
        { "35.6.9", std::nullopt },
        { "35,6,9", std::nullopt },
        { "1e5", std::nullopt },
        { "35°", std::nullopt },
        { "N35", std::nullopt },
        { "۳۵ ۶۹", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
    };
    for (const Case& c : cases) {
        auto read = CityPlace::readDegrees(c.text);
        EXPECT_EQ(read.has_value(), c.degrees.has_value()) << c.text;
        // A mismatch was already reported above and the loop goes on, so both sides must hold a
        // value before either is dereferenced.
        if (read && c.degrees) {
            EXPECT_DOUBLE_EQ(*read, *c.degrees) << c.text;
        }
    }
}

// The limits themselves belong to the range: 90 and 180 pass, 90.01 and 180.01 do not. A longitude
// is not wrapped round, so 351.39 is refused and not read as -8.61. With both texts unreadable, as
// in "x" and "y", the latitude is the one reported.
TEST(CityPlace, EveryPlaceOnEarthPasses)
{
    using Problem = CityPlace::Problem;
    struct Case {
        const char* latitude;
        const char* longitude;
        Problem problem;
    };
    const Case cases[] = {
        { "35.69", "51.39", Problem::None },
        { "25", "44", Problem::None },
        { "40", "64", Problem::None },
        { "26.53", "53.98", Problem::None },
        { "43.65", "-79.38", Problem::None },  // Toronto
        { "-33.87", "151.21", Problem::None }, // Sydney
        { "90", "180", Problem::None },
        { "-90", "-180", Problem::None },
        { "90.01", "51", Problem::LatitudeOutside },
        { "-90.01", "51", Problem::LatitudeOutside },
        { "35", "180.01", Problem::LongitudeOutside },
        { "35", "-180.01", Problem::LongitudeOutside },
        { "51.39", "351.39", Problem::LongitudeOutside },
        { "", "51", Problem::LatitudeUnreadable },
        { "35", "", Problem::LongitudeUnreadable },
        { "x", "y", Problem::LatitudeUnreadable },
    };
    for (const Case& c : cases) {
        // No refused case has a latitude of -1, so finding it still there shows that nothing was
        // written. With "35" and "180.01" the latitude alone is good, yet 35 must not reach the
        // place.
        CityPlace place { -1, -1 };
        EXPECT_EQ(CityPlace::read(c.latitude, c.longitude, place), c.problem) << c.latitude << " " << c.longitude;
        if (c.problem == Problem::None) {
            EXPECT_DOUBLE_EQ(place.latitude, *CityPlace::readDegrees(c.latitude));
            EXPECT_DOUBLE_EQ(place.longitude, *CityPlace::readDegrees(c.longitude));
        } else {
            EXPECT_EQ(place.latitude, -1) << "a place that does not pass is not given";
            EXPECT_FALSE(CityPlace::message(c.problem).empty());
        }
    }
    EXPECT_EQ(CityPlace::message(Problem::None), "");
}

}
}
