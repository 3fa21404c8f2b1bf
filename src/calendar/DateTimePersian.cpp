#include "calendar/DateTimePersian.h"

#include "calendar/HijriCalendar.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tamril {

namespace {

constexpr const char* monthNames[] = {
    "فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور",
    "مهر", "آبان", "آذر", "دی", "بهمن", "اسفند",
};

constexpr const char* weekdayNames[] = {
    "شنبه", "یکشنبه", "دوشنبه", "سه شنبه", "چهارشنبه", "پنجشنبه", "جمعه",
};

constexpr int defaultLastSummerTimeYear = 1401;
constexpr int lastShiftedDayOfYear = 185;

int lastSummerTimeYearFromEnvironment()
{
    const char* text = std::getenv("TAMRIL_LAST_SUMMER_TIME_YEAR");
    if (!text || !*text)
        return defaultLastSummerTimeYear;
    char* end = nullptr;
    long year = std::strtol(text, &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "tamril: TAMRIL_LAST_SUMMER_TIME_YEAR is not a year: %s\n", text);
        return defaultLastSummerTimeYear;
    }
    return static_cast<int>(year);
}

std::atomic<int>& lastSummerTimeYearSetting()
{
    static std::atomic<int> year { lastSummerTimeYearFromEnvironment() };
    return year;
}

std::string format(const char* pattern, int a, int b)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

int positiveMod(int value, int modulus)
{
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

struct HourMinute {
    int hour { 0 };
    int minute { 0 };
};

// Pieces after the second ":" (seconds) are ignored.
HourMinute readTime(const std::string& time, size_t colon)
{
    std::string_view text(time);
    auto rest = text.substr(colon + 1);
    return { Utility::readInt(text.substr(0, colon)), Utility::readInt(rest.substr(0, rest.find(':'))) };
}

}

DateTimePersian::DateTimePersian()
    : DateTimePersian(Clock::now())
{
}

DateTimePersian::DateTimePersian(Instant moment)
    : DateTimePersian(fromGregorian(IranTime::civil(moment).date))
{
}

DateTimePersian DateTimePersian::fromGregorian(const CivilDate& gregorian)
{
    return DateTimePersian(PersianCalendar::toPersian(gregorian));
}

DateTimePersian DateTimePersian::fromPersian(const CivilDate& persian)
{
    return DateTimePersian(persian);
}

DateTimePersian::DateTimePersian(const CivilDate& persian)
    : m_year(persian.year)
    , m_month(persian.month)
    , m_day(persian.day)
    , m_dayOfYear(PersianCalendar::dayOfYear(persian))
{
}

std::string DateTimePersian::getPersianDate() const
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", m_year, m_month, m_day);
    return buffer;
}

std::string DateTimePersian::getFullPersianDate() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02d %s %d", m_day, monthName(m_month), m_year);
    return buffer;
}

// From the year and dayOfYear, so that setDayOfYear moves the answer as it moves the others.
std::string DateTimePersian::getHijriDate(int dayAdjustment) const
{
    long long days = PersianCalendar::daysFromPersian({ m_year, 1, 1 }) + m_dayOfYear - 1 - dayAdjustment;
    auto hijri = HijriCalendar::fromGregorian(PersianCalendar::civilFromDays(days));
    if (!hijri || hijri->month != HijriCalendar::ramadan)
        return {};
    return std::to_string(hijri->day) + " رمضان";
}

std::string DateTimePersian::getDayOffWeek() const
{
    return weekdayNames[positiveMod(m_dayOfYear - 2, 7)];
}

// A text without ":" holds no time of day that could be read, so both operations hand it back
// as it came rather than invent one (an empty text thus stays empty).
std::string DateTimePersian::add(const std::string& time, const std::string& timeToInterval)
{
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return time;
    auto [hour, minute] = readTime(time, colon);
    long long total = hour * 60LL + minute + Utility::readInt(timeToInterval);
    total %= 1440;
    if (total < 0)
        total += 1440;
    return format("%d:%d", static_cast<int>(total / 60), static_cast<int>(total % 60));
}

std::string DateTimePersian::formatHour(const std::string& time) const
{
    if (m_dayOfYear < 1 || m_dayOfYear > lastShiftedDayOfYear || m_year > lastSummerTimeYear())
        return time;
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return time;
    auto [hour, minute] = readTime(time, colon);
    return format("%02d:%02d", positiveMod(static_cast<int>((hour + 1LL) % 24), 24), minute);
}

std::string DateTimePersian::twoDigitTime(const std::string& time)
{
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return time;
    auto [hour, minute] = readTime(time, colon);
    return format("%02d:%02d", hour, minute);
}

int DateTimePersian::lastSummerTimeYear()
{
    return lastSummerTimeYearSetting().load();
}

void DateTimePersian::setLastSummerTimeYear(int year)
{
    lastSummerTimeYearSetting().store(year);
}

const char* DateTimePersian::monthName(int month)
{
    if (month < 1 || month > 12)
        return "";
    return monthNames[month - 1];
}

const char* DateTimePersian::weekdayName(int dayOfWeek)
{
    return weekdayNames[positiveMod(dayOfWeek, 7)];
}

}
