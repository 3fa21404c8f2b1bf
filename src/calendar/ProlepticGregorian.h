#pragma once

#include <unicode/gregocal.h>

namespace tamril {

// ICU's Gregorian calendar turns Julian before 15 October 1582, ten days off the dates that
// std::chrono and PersianCalendar count, which are Gregorian however far back: moving the
// change some 300,000 years back keeps all three on one calendar.
inline void makeProleptic(icu::GregorianCalendar& calendar)
{
    constexpr UDate longBefore = -1e16;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setGregorianChange(longBefore, status);
}

}
