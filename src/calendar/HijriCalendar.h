#pragma once

#include "calendar/IranTime.h"

namespace tamril {

// The lunar Hijri calendar as ICU computes it astronomically (calendar "islamic"): a civil
// date's year, month (9 = Ramadan) and day. A crescent sighted a day earlier or later than the
// computed one is the caller's day adjustment, not this class's.
class HijriCalendar {
public:
    static constexpr int ramadan = 9;
    // Nothing when ICU cannot make the calendar.
    static std::optional<CivilDate> fromGregorian(const CivilDate& gregorian);
};

}
