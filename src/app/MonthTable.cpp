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

std::string monthText(int year, int month)
{
    return std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month);
}

MonthTable::Day dayOf(const CityTimes& times, const CivilDate& persian, long long days, const std::optional<Row>& row,
    int hijriAdjustment)
{
    MonthTable::Day entry;
    entry.persian = persian;
    entry.gregorian = PersianCalendar::civilFromDays(days);
    // 1 January 1970 was a Thursday, day 5 of the week that starts on Saturday.
    entry.weekday = static_cast<int>(((days + 5) % 7 + 7) % 7);
    auto hijri = HijriCalendar::fromGregorian(PersianCalendar::civilFromDays(days - hijriAdjustment));
    if (hijri && hijri->month == HijriCalendar::ramadan)
        entry.ramadanDay = hijri->day;
    if (!row)
        return entry;
    // Each day's own shift, not today's: the table speaks of its own days.
    const DateTimePersian shiftDay = DateTimePersian::fromPersian(persian);
    for (int k = 1; k <= MonthTable::timeCount; ++k) {
        auto found = row->find("T" + std::to_string(k));
        if (found == row->end() || !DateTimePersian::isTimeOfDay(found->second))
            continue;
        auto i = static_cast<size_t>(k - 1);
        // A clock abroad shows its summer time in the Row already.
        entry.times[i] = DateTimePersian::twoDigitTime(
            times.clock().isIran() ? shiftDay.formatHour(found->second) : found->second);
        entry.instants[i] = times.instantOf(*row, persian, k);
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

std::optional<MonthTable> MonthTable::build(int stateID, int year, int month, std::string& error)
{
    if (month < 1 || month > 12) {
        error = monthText(year, month) + " is not a Solar Hijri month";
        return std::nullopt;
    }
    MonthTable table;
    table.year = year;
    table.month = month;
    bool found = false;
    MyDB& db = MyDB::initialize();
    db.inSnapshot([&] {
        auto times = CityTimes::read(db, stateID, error);
        if (!times)
            return;
        table.city = times->name();
        table.stateID = stateID;
        if (!times->clock().isIran())
            table.zone = times->clock().id();
        const int length = PersianCalendar::monthLength(year, month);
        const CivilDate first { year, month, 1 };
        auto rows = times->days(db, first, length);
        const int hijriAdjustment = HijriAdjustment::read(db);
        const long long firstDay = PersianCalendar::daysFromPersian(first);
        bool anyTime = false;
        table.days.reserve(static_cast<size_t>(length));
        for (int day = 1; day <= length; ++day) {
            table.days.push_back(
                dayOf(*times, { year, month, day }, firstDay + day - 1, rows[static_cast<size_t>(day - 1)], hijriAdjustment));
            for (const auto& time : table.days.back().times)
                anyTime = anyTime || !time.empty();
        }
        if (!anyTime) {
            error = "the database holds no times of " + table.city + " for " + monthText(year, month)
                + " and the program knows no place to compute them for";
            return;
        }
        found = true;
    });
    if (!found)
        return std::nullopt;
    return table;
}

std::optional<MonthTable> MonthTable::read(const std::string& cityName, int year, int month, std::string& error)
{
    MyDB& db = MyDB::initialize();
    auto id = cityName.empty() ? db.ExecuteScaler(firstCityQuery)
                               : db.ExecuteScaler(namedCityQuery, { Utility::GetProperString(cityName) });
    if (!id || !*id) {
        // A read that failed has been said already, with its own reason.
        if (id)
            error = cityName.empty() ? "no city is chosen yet: give one with --city NAME"
                                     : "no city is named '" + cityName + "'";
        return std::nullopt;
    }
    return build(Utility::readInt(**id), year, month, error);
}

}
