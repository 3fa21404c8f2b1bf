#pragma once

#include "calendar/Clock.h"
#include "calendar/IranTime.h"

#include <string>

namespace tamril {

// Today's Solar Hijri date: made afresh wherever "today" is needed, never refreshes itself.
class DateTimePersian {
public:
    // Today on Iran's clock, from Clock::now().
    DateTimePersian();
    explicit DateTimePersian(Instant moment);
    static DateTimePersian fromGregorian(const CivilDate& gregorian);
    static DateTimePersian fromPersian(const CivilDate& persian);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int dayOfYear() const { return m_dayOfYear; }
    void setDayOfYear(int dayOfYear) { m_dayOfYear = dayOfYear; }

    std::string getPersianDate() const;     // "%d%02d%02d", e.g. 13900511
    std::string getFullPersianDate() const; // "%02d %@ %d", e.g. 11 مرداد 1390
    std::string getHijriDate() const;       // "%d رمضان" on days 135 to 164, else ""
    std::string getDayOffWeek() const;

    // Adds a signed minute offset to a time of day, wrapping past midnight: "%d:%d".
    static std::string add(const std::string& time, const std::string& timeToInterval);
    // The summer-time shift, on days 1 to 185 of years up to lastSummerTimeYear(): "%02d:%02d".
    std::string formatHour(const std::string& time) const;

    // The setting `last summer-time year`: 1401 unless TAMRIL_LAST_SUMMER_TIME_YEAR or the setter
    // says otherwise.
    static int lastSummerTimeYear();
    static void setLastSummerTimeYear(int year);

    static const char* monthName(int month);
    // 0 Saturday, the first day of the Persian week, to 6 Friday.
    static const char* weekdayName(int dayOfWeek);

private:
    explicit DateTimePersian(const CivilDate& persian);

    int m_year { 0 };
    int m_month { 0 };
    int m_day { 0 };
    int m_dayOfYear { 0 };
};

}
