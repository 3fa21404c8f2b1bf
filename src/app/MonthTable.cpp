/*
 * Builds the table of one city's month from the database and from the times that CityTimes gives.
 * A city name is first resolved to its StateID by read, which then relies on build for the rest.
 * The whole month is gathered inside one database snapshot, and dayOf turns each date and its
 * times into a row. A month in which some times are missing is still a table, but one without a
 * single time is an error.
 */
#include "app/MonthTable.h"

#include "app/CityTimes.h"
#include "app/HijriAdjustment.h"
#include "app/TodayReport.h"
#include "calendar/DateTimePersian.h"
#include "calendar/HijriCalendar.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"

namespace tamril {

namespace {

const std::string firstCityQuery = "SELECT tStates.StateID FROM tStates INNER JOIN tSelectedStates ON "
                                   "tStates.StateID = tSelectedStates.StateID ORDER BY Ordering LIMIT 1";
// A province shares its name with its centre; only a city has times.
const std::string namedCityQuery = "SELECT StateID FROM tStates WHERE ParentID IS NOT NULL AND Name = ? "
                                   "ORDER BY IsCenter DESC, StateID LIMIT 1";

// Month 3 of 1405 gives "1405-03".
std::string monthText(int year, int month)
{
    return std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month);
}

// The number in days counts from 1 January 1970 and may be negative, so the weekday takes the
// remainder twice: for -6, -1 % 7 is -1 in C++, and adding 7 gives 6, a Friday.
MonthTable::Day dayOf(const CityTimes& times, const CivilDate& persian, long long days, const std::optional<CityDay>& cityDay,
    int hijriAdjustment)
{
    MonthTable::Day entry;
    entry.persian = persian;
    entry.gregorian = PersianCalendar::civilFromDays(days);
    // 1 January 1970 was a Thursday, day 5 of the week that starts on Saturday.
    entry.weekday = static_cast<int>(((days + 5) % 7 + 7) % 7);
    // The adjustment is taken off the date before the conversion. With an adjustment of 1 a day
    // gets the Hijri date of the day before, so Ramadan begins one day later.
    auto hijri = HijriCalendar::fromGregorian(PersianCalendar::civilFromDays(days - hijriAdjustment));
    if (hijri && hijri->month == HijriCalendar::ramadan)
        entry.ramadanDay = hijri->day;
    // A day without times keeps its dates and weekday, so the month still has a row for it.
    if (!cityDay)
        return entry;
    // Each day's own shift, not today's: the table speaks of its own days.
    const DateTimePersian shiftDay = DateTimePersian::fromPersian(persian);
    for (int k = 1; k <= MonthTable::timeCount; ++k) {
        // A missing time leaves both its text and its instant unset, and the writers test for
        // that.
        auto time = cityDay->time(k);
        if (!time)
            continue;
        auto i = static_cast<size_t>(k - 1);
        // A clock abroad shows its summer time in the day already.
        entry.times[i] = DateTimePersian::timeText(times.clock().isIran() ? shiftDay.shifted(*time) : *time);
        // The instant is asked for by the day and k, not derived from the shifted text above.
        entry.instants[i] = times.instantOf(*cityDay, persian, k);
    }
    return entry;
}

}

const char* MonthTable::heading(int k)
{
    return k >= 1 && k <= timeCount ? TodayReport::heading(k) : "";
}

std::string MonthTable::title() const
{
    return std::string(DateTimePersian::monthName(month)) + " " + std::to_string(year);
}

Result<MonthTable> MonthTable::build(int stateID, int year, int month)
{
    // Checked before anything is read, because the month's length and first day are worked out
    // from this number.
    if (month < 1 || month > 12)
        return Error { 0, monthText(year, month) + " is not a Solar Hijri month" };
    MonthTable table;
    table.year = year;
    table.month = month;
    // Until the month is built: a snapshot that could not be taken has been said already.
    std::optional<Error> error = Error {};
    MyDB& db = MyDB::initialize();
    db.inSnapshot([&] {
        auto times = CityTimes::read(db, stateID);
        if (!times) {
            error = times.error();
            return;
        }
        table.city = times->name();
        table.stateID = stateID;
        // An empty zone stands for Iran's clock; callers test for it or fall back to a default
        // ZoneClock.
        if (!times->clock().isIran())
            table.zone = times->clock().id();
        const int length = PersianCalendar::monthLength(year, month);
        const CivilDate first { year, month, 1 };
        // One entry is expected for each day of the month, in order, since the loop below indexes
        // them by day - 1.
        auto cityDays = times->days(db, first, length);
        const int hijriAdjustment = HijriAdjustment::read(db);
        const long long firstDay = PersianCalendar::daysFromPersian(first);
        // A single time in the month is enough to accept it.
        bool anyTime = false;
        table.days.reserve(static_cast<size_t>(length));
        for (int day = 1; day <= length; ++day) {
            table.days.push_back(
                dayOf(*times, { year, month, day }, firstDay + day - 1, cityDays[static_cast<size_t>(day - 1)], hijriAdjustment));
            for (const auto& time : table.days.back().times)
                anyTime = anyTime || !time.empty();
        }
        if (!anyTime)
            error = Error { 0, "the database holds no times of " + table.city + " for " + monthText(year, month)
                    + " and the program knows no place to compute them for" };
        else
            error.reset();
    });
    if (error)
        return *error;
    return table;
}

Result<MonthTable> MonthTable::read(const std::string& cityName, int year, int month)
{
    MyDB& db = MyDB::initialize();
    auto id = cityName.empty() ? db.ExecuteScaler(firstCityQuery)
                               : db.ExecuteScaler(namedCityQuery, { Utility::GetProperString(cityName) });
    // There are two failures here: the query itself failed, or it ran and found no city. Only the
    // second gets a message, and the first keeps its own code.
    if (!id || !*id) {
        // A read that failed has been said already, with its own reason.
        if (!id)
            return Error { id.error().code, "" };
        return Error { 0, cityName.empty() ? "no city is chosen yet: give one with --city NAME"
                                           : "no city is named '" + cityName + "'" };
    }
    return build(Utility::readInt(**id), year, month);
}

}
