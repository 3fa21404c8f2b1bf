#pragma once

#include "calendar/IranTime.h"
#include "times/PrayerTimes.h"

#include <array>
#include <optional>

namespace tamril {

// Where the twilight fills the night, the dawn call is held no earlier than a part of the night
// before sunrise, the night running from the day's sunset to the next sunrise. The values are
// those of the setting.
enum class HighLatitudeRule {
    MiddleOfTheNight = 0, // half the night
    SeventhOfTheNight = 1, // a seventh
    TwilightAngle = 2, // the angle's sixtieth, 17.7/60
};

// What a day's sky lacks: near the poles the sun may stay up, or down, all day.
enum class Sky { Ordinary, SunDoesNotSet, SunDoesNotRise };

// One day's events, in days of UT from 0h UT of its Gregorian date; nothing for an event that
// does not happen.
struct SkyEvents {
    Sky sky { Sky::Ordinary };
    std::optional<double> dawn;
    std::optional<double> sunrise;
    double noon { 0 };
    std::optional<double> sunset;
    std::optional<double> evening;
    bool dawnByRule { false };
    bool eveningByRule { false };
    // False when the night after sunset has no sunrise, so the rule had nothing to go by.
    bool nightEnds { true };
};

// A day's eight times anywhere on Earth, the high-latitude rule applied beyond `highLatitude`;
// there the evening call, whose depression is shallow, is held within 4.5/60 of the night after
// sunset whatever the rule.
// On a day the sun does not rise or does not set only the noon call stands: the other times
// are reckoned from a sunrise, a sunset or the night between, and any number there would be a
// guess.
class DayTimes {
public:
    // Nearer the equator the sun always reaches the dawn depression (17.7 degrees below the
    // horizon), so the sky's own times stand there.
    static constexpr double highLatitude = 48;

    static SkyEvents events(const CivilDate& gregorian, double latitude, double longitude, HighLatitudeRule rule);
    static DayTimes of(const CivilDate& gregorian, double latitude, double longitude, HighLatitudeRule rule);

    // T1 to T8 as moments in days of UT from 0h UT of the day's date (T7 and T8 a day on).
    const std::array<std::optional<double>, 8>& moments() const { return m_moments; }
    Sky today() const { return m_today; }
    Sky tomorrow() const { return m_tomorrow; }
    // The day after tomorrow's, where tomorrow's times depend on it; Ordinary otherwise.
    Sky dayAfter() const { return m_dayAfter; }
    // Whether time k (1 to 8) was placed by the rule rather than by the sky.
    bool byRule(int k) const { return k >= 1 && k <= 8 && m_byRule[static_cast<size_t>(k - 1)]; }

    // "%02d:%02d" on a clock `offsetSeconds` ahead of UT, measured from the day's midnight; the
    // empty text for a time the day lacks.
    DayClock clock(double offsetSeconds) const;
    // The same as minutes of the day (0 to 1439); none for a time the day lacks.
    std::array<std::optional<int>, 8> minutes(double offsetSeconds) const;

private:
    std::array<std::optional<double>, 8> m_moments;
    std::array<bool, 8> m_byRule {};
    Sky m_today { Sky::Ordinary };
    Sky m_tomorrow { Sky::Ordinary };
    Sky m_dayAfter { Sky::Ordinary };
};

}
