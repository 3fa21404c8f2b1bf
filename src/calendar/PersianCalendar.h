#pragma once

#include "calendar/IranTime.h"

namespace tamril {

// Solar Hijri arithmetic with the 33-year rule: a year is leap when (25 y + 11) mod 33 < 8.
class PersianCalendar {
public:
    static bool isLeapYear(int year);
    static int monthLength(int year, int month);
    static int daysInYear(int year);
    // Days since 1 January 1970 (Gregorian, proleptic) and back.
    static long long daysFromCivil(const CivilDate& gregorian);
    static CivilDate civilFromDays(long long days);
    static long long daysFromPersian(const CivilDate& persian);
    static CivilDate persianFromDays(long long days);
    static CivilDate toPersian(const CivilDate& gregorian);
    static CivilDate toGregorian(const CivilDate& persian);
    static int dayOfYear(const CivilDate& persian);
    // 0 Saturday, the first day of the Persian week, to 6 Friday.
    static int weekday(const CivilDate& persian);
};

}
