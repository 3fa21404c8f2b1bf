#include "calendar/PersianCalendar.h"
#include "times/DayTimes.h"
#include "times/Qibla.h"
#include "times/Sun.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

struct Place {
    const char* name;
    double latitude;
    double longitude;
};

constexpr Place tehran { "Tehran", 35.69439, 51.42151 };
constexpr Place stockholm { "Stockholm", 59.32938, 18.06871 };
constexpr Place reykjavik { "Reykjavik", 64.13548, -21.89541 };
constexpr Place tromso { "Tromso", 69.6489, 18.95508 };
constexpr Place longyearbyen { "Longyearbyen", 78.22334, 15.64689 };

DayTimes timesOf(const Place& place, const CivilDate& day, HighLatitudeRule rule = HighLatitudeRule::MiddleOfTheNight)
{
    return DayTimes::of(day, place.latitude, place.longitude, rule);
}

bool has(const DayTimes& times, int k)
{
    return times.moments()[static_cast<size_t>(k - 1)].has_value();
}

double at(const DayTimes& times, int k)
{
    return *times.moments()[static_cast<size_t>(k - 1)];
}

// Where the sun rises and sets the eight times are there and in the order of the day; where it
// does not, only the noon call is, and the day says why. Never a time out of its place.
TEST(DayTimes, EveryDayOfTheYearHasItsTimesInOrderOrSaysWhyNot)
{
    for (const Place& place : { tehran, stockholm, reykjavik, tromso, longyearbyen }) {
        for (auto rule : { HighLatitudeRule::MiddleOfTheNight, HighLatitudeRule::SeventhOfTheNight,
                 HighLatitudeRule::TwilightAngle }) {
            const long long first = PersianCalendar::daysFromCivil({ 2027, 1, 1 });
            for (long long d = first; d < first + 365; ++d) {
                const CivilDate day = PersianCalendar::civilFromDays(d);
                SCOPED_TRACE(std::string(place.name) + " " + std::to_string(day.month) + "-" + std::to_string(day.day)
                    + " rule " + std::to_string(static_cast<int>(rule)));
                const DayTimes times = timesOf(place, day, rule);
                ASSERT_TRUE(has(times, 3)) << "the sun crosses the meridian every day";
                if (times.today() != Sky::Ordinary) {
                    for (int k : { 1, 2, 4, 5, 6 })
                        EXPECT_FALSE(has(times, k)) << k;
                    continue;
                }
                const bool nearPolarDay = times.tomorrow() != Sky::Ordinary || times.dayAfter() != Sky::Ordinary;
                std::optional<double> last;
                for (int k = 1; k <= 8; ++k) {
                    if (!has(times, k)) {
                        EXPECT_TRUE(nearPolarDay) << k << " is missing with no reason";
                        continue;
                    }
                    if (last) {
                        EXPECT_LT(*last, at(times, k)) << k;
                    }
                    last = at(times, k);
                }
            }
        }
    }
}

// Below 48 degrees the rule never moves a time: the sky's own are the Institute's.
TEST(DayTimes, BelowHighLatitudesTheTimesAreTheSkysOwn)
{
    const long long first = PersianCalendar::daysFromCivil({ 2027, 1, 1 });
    for (long long d = first; d < first + 365; d += 7) {
        const CivilDate day = PersianCalendar::civilFromDays(d);
        auto today = PrayerTimes::events(day, tehran.latitude, tehran.longitude);
        auto tomorrow = PrayerTimes::events(PersianCalendar::civilFromDays(d + 1), tehran.latitude, tehran.longitude);
        ASSERT_TRUE(today && tomorrow);
        const DayTimes times = timesOf(tehran, day, HighLatitudeRule::SeventhOfTheNight);
        EXPECT_EQ(times.clock(PrayerTimes::zoneOffsetSeconds), PrayerTimes::clock(*today, *tomorrow));
        for (int k = 1; k <= 8; ++k)
            EXPECT_FALSE(times.byRule(k));
    }
}

TEST(DayTimes, HighLatitudeSummersFollowTheRuleAndThePolesLackWhatTheSkyLacks)
{
    constexpr double minute = 1.0 / 1440.0;
    // Stockholm at midsummer: the sun sinks to about 7 degrees, never to 17.7; the dawn is held
    // at the middle of the night, the evening call within 4.5/60 of the night after sunset.
    const DayTimes june = timesOf(stockholm, { 2027, 6, 21 });
    ASSERT_EQ(june.today(), Sky::Ordinary);
    const SkyEvents tomorrow = DayTimes::events({ 2027, 6, 22 }, stockholm.latitude, stockholm.longitude,
        HighLatitudeRule::MiddleOfTheNight);
    const double night = *tomorrow.sunrise + 1.0 - at(june, 4);
    EXPECT_TRUE(june.byRule(1));
    EXPECT_NEAR(at(june, 1), at(june, 2) - night / 2, 1e-9);
    EXPECT_TRUE(june.byRule(5));
    EXPECT_NEAR(at(june, 5), at(june, 4) + night * 4.5 / 60, 1e-9);
    EXPECT_LT(at(june, 5), at(june, 6)) << "the evening call before midnight";
    // The seventh of the night holds it later, a seventh of the night before sunrise.
    const DayTimes seventh = timesOf(stockholm, { 2027, 6, 21 }, HighLatitudeRule::SeventhOfTheNight);
    EXPECT_NEAR(at(seventh, 1), at(seventh, 2) - night / 7, 1e-9);
    EXPECT_GT(at(seventh, 1), at(june, 1) + 60 * minute);

    // Reykjavik: the sun sets, but not 4.5 degrees deep; the evening call is held by the rule too.
    const DayTimes reykjavikJune = timesOf(reykjavik, { 2027, 6, 21 }, HighLatitudeRule::SeventhOfTheNight);
    ASSERT_EQ(reykjavikJune.today(), Sky::Ordinary);
    EXPECT_TRUE(reykjavikJune.byRule(1));
    EXPECT_TRUE(reykjavikJune.byRule(5));
    EXPECT_GT(at(reykjavikJune, 5), at(reykjavikJune, 4));

    // Tromso's midnight sun and Longyearbyen's polar night: no sunrise, no sunset, only noon.
    const DayTimes tromsoJune = timesOf(tromso, { 2027, 6, 21 });
    EXPECT_EQ(tromsoJune.today(), Sky::SunDoesNotSet);
    const DayTimes longyearbyenDecember = timesOf(longyearbyen, { 2027, 12, 21 });
    EXPECT_EQ(longyearbyenDecember.today(), Sky::SunDoesNotRise);
    for (const DayTimes* polar : { &tromsoJune, &longyearbyenDecember }) {
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(has(*polar, k), k == 3) << k;
        const DayClock clock = polar->clock(3600);
        EXPECT_EQ(clock[1], "");
        EXPECT_EQ(clock[2].size(), 5u);
    }
}

// The last night of a spring the sun still reaches 17.7 degrees at Helsinki it does so hours
// from noon, where its declination is not noon's: the crossing is looked for there.
TEST(DayTimes, ATwilightThatBarelyHappensIsFoundAtTheSunsClosestApproach)
{
    auto dawn = Sun::crossing({ 2027, 4, 22 }, 60.16952, 24.93545, PrayerTimes::dawnAltitude, true);
    ASSERT_TRUE(dawn);
    // Where another implementation puts it (adhan: 22:38:12 UT the evening before).
    EXPECT_NEAR(*dawn * 86400.0, -4908.0, 60.0);
    EXPECT_FALSE(Sun::crossing({ 2027, 4, 24 }, 60.16952, 24.93545, PrayerTimes::dawnAltitude, true));
}

TEST(Qibla, BearingFromTrueNorthInWholeDegreesAndTheDistance)
{
    struct Case {
        const char* city;
        double latitude;
        double longitude;
        int degrees;
        double kilometres;
    };
    const Case cases[] = {
        { "Tehran", 35.69439, 51.42151, 218, 1946 },
        { "Toronto", 43.70011, -79.4163, 55, 10495 },
        { "Sydney", -33.86785, 151.20732, 278, 13236 },
        { "due north of the Kaaba", 30, 39.826206, 180, 953.8 },
    };
    for (const Case& c : cases) {
        const Qibla qibla = Qibla::from(c.latitude, c.longitude);
        EXPECT_EQ(qibla.wholeDegrees(), c.degrees) << c.city;
        EXPECT_NEAR(qibla.kilometres, c.kilometres, 1.0) << c.city;
    }
}

}
}
