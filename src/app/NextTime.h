#pragma once

#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "store/Row.h"

#include <optional>
#include <span>

namespace tamril {

// Which time of a day-table Row comes next, and when. Times 1 to 6 are the Row's day, 7 and 8
// the next day's dawn and sunrise.
struct NextTime {
    int slot { 0 }; // 1 to 8; 0 when none of the asked times can be read
    Instant instant {};

    // The six times of the day, then tomorrow's dawn.
    static constexpr int sixTimesAndTomorrowsDawn[] = { 1, 2, 3, 4, 5, 6, 7 };
    // The three calls to prayer, then tomorrow's dawn call.
    static constexpr int callsToPrayer[] = { 1, 3, 5, 7 };

    // The first of `slots` (in order) whose instant is later than `now`; none when all have
    // passed.
    static NextTime find(const Row& row, const DateTimePersian& day, Instant now,
        std::span<const int> slots = sixTimesAndTomorrowsDawn);
    // How many days after the Row's day time k falls: 1 for tomorrow's times and for a time of
    // the evening that has passed midnight, else 0.
    static int daysOn(const Row& row, int k);
    // The instant of time k of the Row of `day`, after the summer-time shift the page applies.
    static std::optional<Instant> instantOf(const Row& row, const DateTimePersian& day, int k);
};

}
