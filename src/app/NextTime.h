#pragma once

#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "app/CityDay.h"

#include <optional>
#include <span>

namespace tamril {

// Which time of a city's day comes next, and when. Times 1 to 6 are the day's own, 7 and 8 the
// next day's dawn and sunrise.
struct NextTime {
    int slot { 0 }; // 1 to 8; 0 when none of the asked times can be read
    Instant instant {};

    // The six times of the day, then tomorrow's dawn.
    static constexpr int sixTimesAndTomorrowsDawn[] = { 1, 2, 3, 4, 5, 6, 7 };
    // The three calls to prayer, then tomorrow's dawn call.
    static constexpr int callsToPrayer[] = { 1, 3, 5, 7 };

    // The first of `slots` (in order) whose instant is later than `now`; none when all have
    // passed.
    static NextTime find(const CityDay& cityDay, const DateTimePersian& day, Instant now,
        std::span<const int> slots = sixTimesAndTomorrowsDawn);
    // How many days after its day time k falls: 1 for tomorrow's times and for a time of the
    // evening that has passed midnight, else 0.
    static int daysOn(const CityDay& cityDay, int k);
    // The instant of time k of the city's day `day`, after the summer-time shift the page applies.
    static std::optional<Instant> instantOf(const CityDay& cityDay, const DateTimePersian& day, int k);
};

}
