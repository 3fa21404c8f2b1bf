#include "app/CityTimes.h"

#include "app/ComputedDay.h"
#include "app/HighLatitudeSetting.h"
#include "app/NextTime.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"

#include <cstdio>

namespace tamril {

namespace {

const std::string cityQuery = "SELECT tStates.*, tCoordinates.Latitude, tCoordinates.Longitude, tCoordinates.Zone "
                              "FROM tStates LEFT JOIN tCoordinates ON tCoordinates.StateID = tStates.StateID "
                              "WHERE tStates.StateID = ?";
// Found by its key: 14000101 now lies in the past, so where it sorts tells nothing.
const std::string offsetQuery = "SELECT T1, T2, T3, T4, T5, T6 FROM tTimes WHERE StateID = ? AND Date = ?";
const std::string dayQuery = "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = "
                             "tStates.StateID WHERE Date = ? AND tStates.StateID = ?";
// The name is the city's own, put in afterwards.
const std::string daysQuery = "SELECT * FROM vTimes WHERE StateID = ? AND Date >= ? AND Date <= ? ORDER BY Date";

const std::string& slot(int k)
{
    static const std::array<std::string, 9> names { "", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8" };
    return names[static_cast<size_t>(k)];
}

const std::string& value(const Row& row, const std::string& column)
{
    static const std::string none;
    auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

std::string dateKeyOf(const CivilDate& persian)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", persian.year, persian.month, persian.day);
    return buffer;
}

// A stored time that is no time of day ("25:99", "abc") is shown as missing, never as it stands
// nor moved by an offset into a time that looks right.
void dropBadTimes(Row& row, const std::string& dateKey)
{
    for (int k = 1; k <= 8; ++k) {
        auto& time = row[slot(k)];
        if (!time.empty() && !DateTimePersian::isTimeOfDay(time)) {
            DiagnosticLog::line("tamril: the stored time '" + time + "' (T" + std::to_string(k) + " of "
                + value(row, "StateID") + " on " + dateKey + ") is no time of day; shown as missing");
            time.clear();
        }
    }
}

std::optional<Row> storedCentreDay(Row row, int centreID, const std::string& dateKey)
{
    dropBadTimes(row, dateKey);
    ComputedDay::completeNextDay(row, centreID);
    return row;
}

}

const std::string CityTimes::centreQuery = "SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = "
                                          "b.ParentID WHERE a.IsCenter = 1 AND b.StateID = ?";

std::optional<CityTimes> CityTimes::read(MyDB& db, int stateID, std::string& error)
{
    auto found = db.Execute(cityQuery, { std::int64_t { stateID } });
    // A read that failed has been said already, with its own reason.
    if (!found || found->empty()) {
        if (found)
            error = "no city has the number " + std::to_string(stateID);
        return std::nullopt;
    }
    const Rows& city = *found;
    CityTimes times;
    times.m_stateID = stateID;
    times.m_name = value(city[0], "Name");
    times.m_centreID = stateID;
    if (value(city[0], "IsCenter") == "1")
        return times;

    if (!value(city[0], "Latitude").empty())
        return times.readPlace(city[0], HighLatitudeSetting::read(db), error) ? std::optional<CityTimes>(times)
                                                                                : std::nullopt;
    times.m_kind = Kind::Offsets;
    auto centre = db.ExecuteScaler(centreQuery, { std::int64_t { stateID } });
    times.m_centreID = Utility::readInt(centre.valueOr(std::nullopt).value_or(""));
    auto offsets = db.Execute(offsetQuery, { std::int64_t { stateID }, std::string(offsetRowKey) });
    if (times.m_centreID == 0 || !offsets || offsets->empty()) {
        if (centre && offsets)
            error = "the times of " + times.m_name + " can't be read: its centre or its offsets are missing";
        return std::nullopt;
    }
    for (int k = 1; k <= 6; ++k)
        times.m_offsets[static_cast<size_t>(k - 1)] = value((*offsets)[0], slot(k));
    return times;
}

bool CityTimes::readPlace(const Row& city, HighLatitudeRule rule, std::string& error)
{
    auto latitude = CityPlace::readDegrees(value(city, "Latitude"));
    auto longitude = CityPlace::readDegrees(value(city, "Longitude"));
    if (!latitude || !longitude) {
        error = "the place of " + m_name + " can't be read";
        return false;
    }
    auto clock = ZoneClock::named(value(city, "Zone"));
    if (!clock) {
        error = "the time zone '" + value(city, "Zone") + "' of " + m_name + " is unknown to ICU";
        return false;
    }
    m_kind = Kind::Coordinates;
    m_centreID = 0;
    m_place = { *latitude, *longitude };
    m_clock = *clock;
    m_rule = rule;
    return true;
}

std::optional<CityTimes> CityTimes::of(const Row& city, const std::function<int()>& centreOf,
    const std::function<HighLatitudeRule()>& ruleOf)
{
    CityTimes times;
    times.m_stateID = Utility::readInt(value(city, "StateID"));
    times.m_name = value(city, "Name");
    times.m_centreID = times.m_stateID;
    if (value(city, "IsCenter") == "1")
        return times;
    std::string error;
    if (!value(city, "Latitude").empty())
        return times.readPlace(city, ruleOf(), error) ? std::optional<CityTimes>(times) : std::nullopt;
    if (value(city, "OffsetRow").empty())
        return std::nullopt;
    times.m_kind = Kind::Offsets;
    times.m_centreID = centreOf();
    for (int k = 1; k <= 6; ++k)
        times.m_offsets[static_cast<size_t>(k - 1)] = value(city, "Offset" + std::to_string(k));
    return times;
}

std::optional<Row> CityTimes::day(MyDB& db, const std::string& dateKey) const
{
    if (m_kind == Kind::Coordinates)
        return dayFrom(std::nullopt, dateKey);
    return dayFrom(centreDay(db, m_centreID, dateKey), dateKey);
}

std::vector<std::optional<Row>> CityTimes::days(MyDB& db, const CivilDate& first, int count) const
{
    std::vector<std::optional<Row>> result;
    if (count <= 0)
        return result;
    result.reserve(static_cast<size_t>(count));
    const long long start = PersianCalendar::daysFromPersian(first);
    Rows stored;
    // Days that can't be read are computed where the program knows the centre's place.
    if (m_kind != Kind::Coordinates)
        stored = db.Execute(daysQuery, { std::int64_t { m_centreID }, dateKeyOf(first),
            dateKeyOf(PersianCalendar::persianFromDays(start + count - 1)) }).valueOr({});
    size_t next = 0;
    for (int d = 0; d < count; ++d) {
        std::string key = dateKeyOf(PersianCalendar::persianFromDays(start + d));
        std::optional<Row> centre;
        if (m_kind != Kind::Coordinates) {
            // A stored key that is no date ("14050132") sorts among the days; it is passed over.
            while (next < stored.size() && value(stored[next], "Date") < key)
                ++next;
            if (next < stored.size() && value(stored[next], "Date") == key)
                centre = storedCentreDay(std::move(stored[next++]), m_centreID, key);
            else
                centre = ComputedDay::centreRow(m_centreID, key);
        }
        result.push_back(dayFrom(centre, key));
    }
    return result;
}

std::optional<Row> CityTimes::dayFrom(const std::optional<Row>& centreDay, const std::string& dateKey) const
{
    std::optional<Row> row;
    if (m_kind == Kind::Coordinates)
        row = ComputedDay::row(m_stateID, dateKey, m_place, m_clock, m_rule);
    else
        row = centreDay;
    if (!row)
        return std::nullopt;
    (*row)["Name"] = m_name;
    if (m_kind == Kind::Offsets)
        moveBy(*row, m_offsets);
    else if (m_kind == Kind::Coordinates)
        ComputedDay::addPlace(*row, m_place);
    else
        ComputedDay::addCentrePlace(*row, m_centreID);
    return row;
}

std::optional<Row> CityTimes::centreDay(MyDB& db, int centreID, const std::string& dateKey)
{
    Rows rows = db.Execute(dayQuery, { dateKey, std::int64_t { centreID } }).valueOr({});
    if (!rows.empty())
        return storedCentreDay(std::move(rows[0]), centreID, dateKey);
    // A day the table does not hold: computed, where the program knows the centre's place.
    return ComputedDay::centreRow(centreID, dateKey);
}

void CityTimes::moveBy(Row& day, const Offsets& offsets)
{
    // T7 and T8 are the next day's dawn and sunrise: the offsets of T1 and T2.
    for (int k = 1; k <= 8; ++k) {
        std::string& time = day[slot(k)];
        time = DateTimePersian::add(time, offsets[static_cast<size_t>(k <= 6 ? k - 1 : k - 7)]);
    }
}

CivilDate CityTimes::today(Instant now) const
{
    return PersianCalendar::toPersian(m_clock.civil(now).date);
}

std::vector<ZoneClock> CityTimes::selectedClocks(MyDB& db)
{
    std::vector<ZoneClock> clocks;
    for (const Row& row : db.Execute("SELECT DISTINCT Zone FROM tCoordinates INNER JOIN tSelectedStates ON "
                                     "tSelectedStates.StateID = tCoordinates.StateID WHERE Zone IS NOT NULL").valueOr({}))
        if (auto clock = ZoneClock::named(value(row, "Zone")); clock && !clock->isIran())
            clocks.push_back(*clock);
    return clocks;
}

ZoneClock CityTimes::clockOf(const Row& day)
{
    return ZoneClock::named(value(day, "Zone")).value_or(ZoneClock());
}

std::optional<Instant> CityTimes::instantOn(const ZoneClock& clock, const Row& day, const CivilDate& persian, int k)
{
    const std::string& time = value(day, slot(k));
    if (!DateTimePersian::isTimeOfDay(time))
        return std::nullopt;
    auto colon = time.find(':');
    int hour = Utility::readInt(time.substr(0, colon));
    int minute = Utility::readInt(time.substr(colon + 1));
    return clock.instant(PersianCalendar::civilFromDays(PersianCalendar::daysFromPersian(persian) + NextTime::daysOn(day, k)),
        hour, minute);
}

std::optional<Instant> CityTimes::instantOf(const Row& day, const CivilDate& persian, int k) const
{
    if (!m_clock.isIran())
        return instantOn(m_clock, day, persian, k);
    return instantOf(PersianCalendar::persianFromDays(PersianCalendar::daysFromPersian(persian) + NextTime::daysOn(day, k)),
        value(day, slot(k)));
}

std::optional<Instant> CityTimes::instantOf(const CivilDate& persian, const std::string& storedTime)
{
    if (!DateTimePersian::isTimeOfDay(storedTime))
        return std::nullopt;
    auto colon = storedTime.find(':');
    int hour = Utility::readInt(storedTime.substr(0, colon));
    int minute = Utility::readInt(storedTime.substr(colon + 1));
    return IranTime::standardInstant(PersianCalendar::toGregorian(persian), hour, minute);
}

}
