#pragma once

#include "calendar/Clock.h"
#include "calendar/IranTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace tamril {

class ZoneClock;

// Today's Solar Hijri date: made afresh wherever "today" is needed, never refreshes itself.
class DateTimePersian {
public:
    // Today on Iran's clock, from Clock::now().
    DateTimePersian();
    explicit DateTimePersian(Instant moment);
    static DateTimePersian fromGregorian(const CivilDate& gregorian);
    // The day that `clock` shows at the instant.
    static DateTimePersian on(const ZoneClock& clock, Instant moment);
    static DateTimePersian fromPersian(const CivilDate& persian);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int dayOfYear() const { return m_dayOfYear; }
    void setDayOfYear(int dayOfYear) { m_dayOfYear = dayOfYear; }

    std::string getPersianDate() const;     // "%d%02d%02d", e.g. 13900511
    std::string getFullPersianDate() const; // "%02d %@ %d", e.g. 11 مرداد 1390
    // "%d رمضان" on the days of Ramadan, else "": the astronomical lunar calendar of the day
    // `dayAdjustment` days before this one, since Iran's month begins with a sighted crescent.
    std::string getHijriDate(int dayAdjustment = defaultHijriAdjustment) const;
    std::string getDayOffWeek() const;

    // Hours and minutes (and seconds), one or two digits each, within a day: "5:7", "23:59",
    // "04:35:00". Anything else stored as a time ("25:99", "abc") is no time of day.
    static bool isTimeOfDay(std::string_view time);
    // Adds a signed minute offset to a time of day, wrapping past midnight: "%d:%d".
    static std::string add(const std::string& time, const std::string& timeToInterval);
    // The summer-time shift, on days 1 to 185 of years up to lastSummerTimeYear(): "%02d:%02d".
    std::string formatHour(const std::string& time) const;
    // A time as it is shown, whatever its stored or derived form: "%02d:%02d" (4:5 reads 04:05).
    static std::string twoDigitTime(const std::string& time);
    // A time of day as minutes from midnight (0 to 1439), read once where it is stored as text;
    // nothing for what isTimeOfDay refuses. Seconds are dropped, as every reading of a time does.
    static std::optional<int> minutesOfDay(std::string_view time);
    // The summer-time shift of formatHour, on minutes of the day.
    int shifted(int minutes) const;
    // Minutes of the day as a time is shown: "%02d:%02d".
    static std::string timeText(int minutes);

    // The setting `last summer-time year`: 1401 unless TAMRIL_LAST_SUMMER_TIME_YEAR or the setter
    // says otherwise.
    static int lastSummerTimeYear();
    // TAMRIL_LAST_SUMMER_TIME_YEAR's text: a whole year within the bounds, else nothing.
    static std::optional<int> parseLastSummerTimeYear(std::string_view text);
    static constexpr int earliestSummerTimeYear = 1300;
    static constexpr int latestSummerTimeYear = 1500;
    static void setLastSummerTimeYear(int year);

    static const char* monthName(int month);
    // 0 Saturday, the first day of the Persian week, to 6 Friday.
    static const char* weekdayName(int dayOfWeek);

    // Iran's first days of Ramadan 1444 to 1447 came a day after the computed ones.
    static constexpr int defaultHijriAdjustment = 1;
    static constexpr int minimumHijriAdjustment = -2;
    static constexpr int maximumHijriAdjustment = 2;

private:
    // Whether this day shows its times an hour later (days 1 to 185 up to lastSummerTimeYear()).
    bool isShifted() const;
    explicit DateTimePersian(const CivilDate& persian);

    int m_year { 0 };
    int m_month { 0 };
    int m_day { 0 };
    int m_dayOfYear { 0 };
};

}
