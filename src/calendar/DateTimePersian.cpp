/*
 * Holds a Persian date as year, month, day and day of the year, and writes it out as text. An
 * instant first becomes a civil date, in Iran or in a given zone, and then a Persian one. Other
 * methods work on times of day, as "hour:minute" texts or as minutes since midnight. The last year
 * with summer time is one setting for the whole process; isShifted() reads it, and formatHour()
 * and shifted() add their hour by its answer.
 */
#include "calendar/DateTimePersian.h"

#include "calendar/HijriCalendar.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"

#include <atomic>
#include <charconv>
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
// The first six months have 31 days each, so day 185 is the 30th of the sixth month.
constexpr int lastShiftedDayOfYear = 185;

int lastSummerTimeYearFromEnvironment()
{
    const char* text = std::getenv("TAMRIL_LAST_SUMMER_TIME_YEAR");
    // An unset or empty variable gives the default in silence; a text that cannot be used is
    // reported on stderr first.
    if (!text || !*text)
        return defaultLastSummerTimeYear;
    auto year = DateTimePersian::parseLastSummerTimeYear(text);
    if (!year) {
        std::fprintf(stderr, "tamril: TAMRIL_LAST_SUMMER_TIME_YEAR=%s is not a year from %d to %d; using %d\n", text,
            DateTimePersian::earliestSummerTimeYear, DateTimePersian::latestSummerTimeYear, defaultLastSummerTimeYear);
        return defaultLastSummerTimeYear;
    }
    return *year;
}

std::atomic<int>& lastSummerTimeYearSetting()
{
    // The environment is read once, at the first use. When that use is setLastSummerTimeYear(),
    // the variable is read before the new year is stored, so it cannot overwrite it later.
    static std::atomic<int> year { lastSummerTimeYearFromEnvironment() };
    return year;
}

std::string format(const char* pattern, int a, int b)
{
    // Two ints of up to 11 characters, a colon and the end mark fit in 32 bytes.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

int positiveMod(int value, int modulus)
{
    // The % operator keeps the sign of the value: -1 % 7 is -1, which becomes 6 here.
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
    // For "12:34:56" the rest is "34:56" and the minute is read up to its colon. Without a second
    // colon, find() gives npos and substr() takes all that is left.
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

DateTimePersian DateTimePersian::on(const ZoneClock& clock, Instant moment)
{
    return fromGregorian(clock.civil(moment).date);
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
    // Month and day are padded to two digits, so 5 Farvardin 1403 gives "14030105".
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
    // The day number of the year's first day, moved on by the day of the year. A positive
    // adjustment looks up an earlier day: with 1, the date shown is that of the day before, so
    // Ramadan begins a day later.
    long long days = PersianCalendar::daysFromPersian({ m_year, 1, 1 }) + m_dayOfYear - 1 - dayAdjustment;
    auto hijri = HijriCalendar::fromGregorian(PersianCalendar::civilFromDays(days));
    // A date the Hijri calendar cannot answer for and a date in another month both give an empty
    // text.
    if (!hijri || hijri->month != HijriCalendar::ramadan)
        return {};
    return std::to_string(hijri->day) + " رمضان";
}

std::string DateTimePersian::getDayOffWeek() const
{
    return weekdayNames[positiveMod(m_dayOfYear - 2, 7)];
}

// Takes "5:07" and "05:07:30": fields of one or two digits, each within its limit, the seconds
// optional. Spaces, signs and a lone hour are refused.
bool DateTimePersian::isTimeOfDay(std::string_view time)
{
    constexpr int limits[] = { 23, 59, 59 };
    size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        if (field > 0) {
            // A text that ends before the second field is an hour alone and is refused; one that
            // ends before the third is hour and minute and is accepted.
            if (at == time.size())
                return field > 1;
            if (time[at++] != ':')
                return false;
        }
        int value = 0;
        size_t digits = 0;
        // Up to three digits are read: the third is enough to refuse the field, and the value
        // cannot overflow however long the text is.
        for (; at < time.size() && digits < 3 && time[at] >= '0' && time[at] <= '9'; ++at, ++digits)
            value = value * 10 + (time[at] - '0');
        if (digits == 0 || digits > 2 || value > limits[field])
            return false;
    }
    // Anything left after the seconds makes the text invalid.
    return at == time.size();
}

// A text without ":" holds no time of day that could be read, so both operations hand it back
// as it came rather than invent one (an empty text thus stays empty).
std::string DateTimePersian::add(const std::string& time, const std::string& timeToInterval)
{
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return time;
    auto [hour, minute] = readTime(time, colon);
    // The sum wraps around midnight both ways: "23:50" and 20 minutes make 1450, then 10, so
    // "0:10"; "0:10" and -20 minutes make -10, then 1430, so "23:50".
    long long total = hour * 60LL + minute + Utility::readInt(timeToInterval);
    total %= 1440;
    if (total < 0)
        total += 1440;
    // "%d:%d" without printf, which was most of a derived city's cost in the day table.
    char text[8];
    // The total is now 0 to 1439, so each field needs at most two characters and the text at most
    // five. Nothing is padded: 605 gives "10:5", which twoDigitTime() turns into "10:05".
    char* end = std::to_chars(text, text + 2, total / 60).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 2, total % 60).ptr;
    return std::string(text, end);
}

bool DateTimePersian::isShifted() const
{
    // Both ends of the range count, and so does the last year itself. The setting is read at each
    // call, so a change of it also reaches dates made earlier.
    return m_dayOfYear >= 1 && m_dayOfYear <= lastShiftedDayOfYear && m_year <= lastSummerTimeYear();
}

std::string DateTimePersian::formatHour(const std::string& time) const
{
    // Outside summer time the text comes back as it is, not even padded; within it "23:5" becomes
    // "00:05".
    if (!isShifted())
        return time;
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return time;
    auto [hour, minute] = readTime(time, colon);
    // Adding 1LL makes the sum a long long, so even the largest int hour does not overflow.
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

std::optional<int> DateTimePersian::minutesOfDay(std::string_view time)
{
    // Checked first, so the colon below is sure to be there and both fields hold digits only.
    // Seconds are dropped: "5:07:30" gives 307.
    if (!isTimeOfDay(time))
        return std::nullopt;
    auto colon = time.find(':');
    auto rest = time.substr(colon + 1);
    return Utility::readInt(time.substr(0, colon)) * 60 + Utility::readInt(rest.substr(0, rest.find(':')));
}

int DateTimePersian::shifted(int minutes) const
{
    // Expects minutes from 0 to 1439 and wraps past midnight: 1430 (23:50) becomes 50 (00:50).
    return isShifted() ? (minutes + 60) % 1440 : minutes;
}

std::string DateTimePersian::timeText(int minutes)
{
    // The way back from minutesOfDay(): 307 gives "05:07".
    return format("%02d:%02d", minutes / 60, minutes % 60);
}

std::optional<int> DateTimePersian::parseLastSummerTimeYear(std::string_view text)
{
    int year = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
    // from_chars stops at the first character it cannot use, so the end is compared too: "1401x"
    // is refused, as are an empty text and a number too large for an int.
    if (error != std::errc() || end != text.data() + text.size() || year < earliestSummerTimeYear
        || year > latestSummerTimeYear)
        return std::nullopt;
    return year;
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
    // A month out of range gives an empty name, whereas weekdayName() wraps its number, so that 7
    // is the same day as 0.
    if (month < 1 || month > 12)
        return "";
    return monthNames[month - 1];
}

const char* DateTimePersian::weekdayName(int dayOfWeek)
{
    return weekdayNames[positiveMod(dayOfWeek, 7)];
}

}
