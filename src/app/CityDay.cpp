/*
 * Turns a stored row of times into a CityDay and compares two such days; a column that is absent
 * or empty leaves its time unset without a line in the log.
 */
#include "app/CityDay.h"

#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "store/DiagnosticLog.h"

namespace tamril {

namespace {

const std::string& value(const Row& row, const std::string& column)
{
    // Static, so that the reference returned for an absent column stays valid after the call.
    static const std::string none;
    auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

}

CityDay CityDay::fromStored(const Row& row)
{
    static const std::array<std::string, timeCount> slots { "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8" };
    CityDay day;
    day.stateID = Utility::readInt(value(row, "StateID"));
    day.timesOf = day.stateID;
    const std::string& key = value(row, "Date");
    // Eight digits are year, month and day: 14030115 gives 1403, 1 and 15. A key of another length
    // leaves the date unset.
    if (key.size() == 8) {
        const int date = Utility::readInt(key);
        day.date = CivilDate { date / 10000, date / 100 % 100, date % 100 };
    }
    for (size_t k = 0; k < slots.size(); ++k) {
        const std::string& time = value(row, slots[k]);
        if (time.empty())
            continue;
        day.times[k] = DateTimePersian::minutesOfDay(time);
        // Shown as missing, never as it stands nor moved by an offset into a time that looks right.
        if (!day.times[k])
            DiagnosticLog::line("tamril: the stored time '" + time + "' (" + slots[k] + " of " + value(row, "StateID")
                + " on " + key + ") is no time of day; shown as missing");
    }
    return day;
}

bool operator==(const CityDay& a, const CityDay& b)
{
    // Whether both have a place is compared first, so b.place is read only when it holds one.
    // Clocks are compared by their id.
    return a.name == b.name && a.stateID == b.stateID && a.timesOf == b.timesOf && a.date == b.date && a.times == b.times
        && a.missing == b.missing && a.byRule == b.byRule && a.clock.id() == b.clock.id()
        && a.place.has_value() == b.place.has_value()
        && (!a.place || (a.place->latitude == b.place->latitude && a.place->longitude == b.place->longitude));
}

}
