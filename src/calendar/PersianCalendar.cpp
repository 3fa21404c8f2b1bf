/*
 * Converts between Gregorian and Solar Hijri dates by way of a single day count from 1 January
 * 1970, so each calendar needs only a conversion to and from that count. It is pure integer
 * arithmetic without shared state. Months and days are not range-checked.
 */
#include "calendar/PersianCalendar.h"

namespace tamril {

namespace {

// Plain division rounds toward zero; this rounds down, so -1 over 33 gives -1, not 0. Counts
// before an epoch depend on it.
constexpr long long floorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr long long floorMod(long long a, long long b)
{
    return a - floorDiv(a, b) * b;
}

// Howard Hinnant's days_from_civil on the proleptic Gregorian calendar.
constexpr long long civilDays(int year, int month, int day)
{
    // The year is taken to start in March, which puts the leap day at its very end. For 21 March
    // 2011, era is 5, yoe 11, doy 20 and doe 4037, giving day 15054.
    long long y = year - (month <= 2);
    long long era = floorDiv(y, 400);
    long long yoe = y - era * 400;
    long long mp = (month + 9) % 12;
    long long doy = (153 * mp + 2) / 5 + day - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Days from 1 Farvardin of year 1 to 1 Farvardin of `year`: leap years are counted by the same
// (25 y + 11) mod 33 < 8 rule, in closed form.
constexpr long long daysBeforeYear(long long year)
{
    // The quotient is 337 for 1390 and 1391 but 338 for 1392, which makes 1391 the 366-day year.
    // It must agree with isLeapYear.
    return 365 * (year - 1) + floorDiv(8 * year + 21, 33);
}

// 1 Farvardin 1390 fell on 21 March 2011; that fixes the epoch.
constexpr long long persianEpoch = civilDays(2011, 3, 21) - daysBeforeYear(1390);

constexpr int daysBeforeMonth(int month)
{
    // Six months of 31 days make 186; month 7 gives that in either branch.
    return month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30;
}

}

bool PersianCalendar::isLeapYear(int year)
{
    // floorMod keeps the remainder within 0 to 32 for negative years too. 1391 gives 4, a leap
    // year.
    return floorMod(25LL * year + 11, 33) < 8;
}

int PersianCalendar::monthLength(int year, int month)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

int PersianCalendar::daysInYear(int year)
{
    return isLeapYear(year) ? 366 : 365;
}

long long PersianCalendar::daysFromCivil(const CivilDate& gregorian)
{
    return civilDays(gregorian.year, gregorian.month, gregorian.day);
}

CivilDate PersianCalendar::civilFromDays(long long days)
{
    days += 719468;
    long long era = floorDiv(days, 146097);
    long long doe = days - era * 146097;
    // Takes out the leap days accumulated within the era before dividing by 365: doe 4037 loses 2,
    // and 4035 / 365 gives year 11.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return { year, month, day };
}

long long PersianCalendar::daysFromPersian(const CivilDate& persian)
{
    // A day past the month's end runs on: day 32 of month 1 equals day 1 of month 2.
    return persianEpoch + daysBeforeYear(persian.year) + daysBeforeMonth(persian.month) + persian.day - 1;
}

CivilDate PersianCalendar::persianFromDays(long long days)
{
    long long sinceEpoch = days - persianEpoch;
    // An estimate from the mean year of 12053/33 days, then settled exactly.
    long long year = 1 + floorDiv(33 * sinceEpoch + 3, 12053);
    // After both loops the day lies on or after the start of `year` and before the start of the
    // next.
    while (daysBeforeYear(year) > sinceEpoch)
        --year;
    while (daysBeforeYear(year + 1) <= sinceEpoch)
        ++year;
    int dayOfYear = static_cast<int>(sinceEpoch - daysBeforeYear(year)) + 1;
    // Day 186 is still in month 6, day 187 opens month 7, and day 366 is 30 of month 12.
    int month = dayOfYear <= 186 ? (dayOfYear - 1) / 31 + 1 : (dayOfYear - 187) / 30 + 7;
    int day = dayOfYear - daysBeforeMonth(month);
    return { static_cast<int>(year), month, day };
}

CivilDate PersianCalendar::toPersian(const CivilDate& gregorian)
{
    return persianFromDays(daysFromCivil(gregorian));
}

CivilDate PersianCalendar::toGregorian(const CivilDate& persian)
{
    return civilFromDays(daysFromPersian(persian));
}

int PersianCalendar::dayOfYear(const CivilDate& persian)
{
    return daysBeforeMonth(persian.month) + persian.day;
}

int PersianCalendar::weekday(const CivilDate& persian)
{
    // 1 January 1970 was a Thursday, day 5 of the week that starts on Saturday.
    long long days = daysFromPersian(persian);
    // Adding 7 keeps days before 1970 from going negative. Day 15054 gives 2, a Monday.
    return static_cast<int>(((days + 5) % 7 + 7) % 7);
}

}
