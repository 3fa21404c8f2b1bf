/*
 * Loads what a city's times depend on and produces its days from that. read() and of() sort a city
 * into centre, coordinates or offsets, tested in that order, and fill one object. day() and days()
 * look up or compute the centre's day unless the city has coordinates; both end in dayFrom(),
 * which applies the rule of the kind and puts in the city's own name and number. Times are minutes
 * from midnight, and the instant functions turn them into points in time, on Iran's standard time
 * or on the city's own clock.
 */
#include "app/CityTimes.h"

#include "app/ComputedDay.h"
#include "app/HighLatitudeSetting.h"
#include "app/NextTime.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "store/OffsetRow.h"

#include <cstdio>

namespace tamril {

namespace {

// The LEFT JOIN keeps a city without a coordinates row in the result; its Latitude then reads as
// empty, which is how read() tells it from a city by coordinates.
const std::string cityQuery = "SELECT tStates.*, tCoordinates.Latitude, tCoordinates.Longitude, tCoordinates.Zone "
                              "FROM tStates LEFT JOIN tCoordinates ON tCoordinates.StateID = tStates.StateID "
                              "WHERE tStates.StateID = ?";
// Found by its key (OffsetRow), never by where it sorts.
const std::string offsetQuery = "SELECT T1, T2, T3, T4, T5, T6 FROM tTimes WHERE StateID = ? AND Date = ?";
const std::string dayQuery = "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = "
                             "tStates.StateID WHERE Date = ? AND tStates.StateID = ?";
// The name is the city's own, put in afterwards.
const std::string daysQuery = "SELECT * FROM vTimes WHERE StateID = ? AND Date >= ? AND Date <= ? ORDER BY Date";

// A missing column and an empty one look the same to callers. The empty string is static because a
// reference to it is returned.
const std::string& value(const Row& row, const std::string& column)
{
    static const std::string none;
    auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

std::optional<CityDay> storedCentreDay(const Row& row, int centreID)
{
    CityDay day = CityDay::fromStored(row);
    ComputedDay::completeNextDay(day, centreID);
    return day;
}

}

// The zero padding makes text order equal date order for years of four digits, which days() relies
// on: 1405/1/5 gives "14050105", before "14050201".
std::string CityTimes::dateKeyOf(const CivilDate& persian)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", persian.year, persian.month, persian.day);
    return buffer;
}

// b is the city asked about, a the centre that shares its ParentID.
const std::string CityTimes::centreQuery = "SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = "
                                          "b.ParentID WHERE a.IsCenter = 1 AND b.StateID = ?";

Result<CityTimes> CityTimes::read(MyDB& db, int stateID)
{
    auto found = db.Execute(cityQuery, { std::int64_t { stateID } });
    // A read that failed has been said already, with its own reason.
    if (!found || found->empty()) {
        if (!found)
            return Error { found.error().code, "" };
        return Error { 0, "no city has the number " + std::to_string(stateID) };
    }
    const Rows& city = *found;
    CityTimes times;
    times.m_stateID = stateID;
    times.m_name = value(city[0], "Name");
    times.m_centreID = stateID;
    // Tested before the coordinates, so a centre stays a centre even if it has a row in
    // tCoordinates.
    if (value(city[0], "IsCenter") == "1")
        return times;

    if (!value(city[0], "Latitude").empty()) {
        if (auto placed = times.readPlace(city[0], HighLatitudeSetting::read(db)); !placed)
            return placed.error();
        return times;
    }
    times.m_kind = Kind::Offsets;
    auto centre = db.ExecuteScaler(centreQuery, { std::int64_t { stateID } });
    // A failed query and a province without a centre both end up as empty text here; the block
    // below tells them apart by looking at centre itself, so a failed read is reported ahead of
    // missing data.
    times.m_centreID = Utility::readInt(centre.valueOr(std::nullopt).value_or(""));
    auto offsets = db.Execute(offsetQuery, { std::int64_t { stateID }, std::string(OffsetRow::dateKey) });
    if (times.m_centreID == 0 || !offsets || offsets->empty()) {
        if (!centre)
            return Error { centre.error().code, "" };
        if (!offsets)
            return Error { offsets.error().code, "" };
        return Error { 0, "the times of " + times.m_name + " can't be read: its centre or its offsets are missing" };
    }
    // Columns count from 1 and the array from 0: T1 goes to m_offsets[0], T6 to m_offsets[5].
    for (size_t k = 0; k < times.m_offsets.size(); ++k)
        times.m_offsets[k] = Utility::readInt(value((*offsets)[0], "T" + std::to_string(k + 1)));
    return times;
}

Result<void> CityTimes::readPlace(const Row& city, HighLatitudeRule rule)
{
    auto latitude = CityPlace::readDegrees(value(city, "Latitude"));
    auto longitude = CityPlace::readDegrees(value(city, "Longitude"));
    if (!latitude || !longitude)
        return Error { 0, "the place of " + m_name + " can't be read" };
    auto clock = ZoneClock::named(value(city, "Zone"));
    if (!clock)
        return Error { 0, "the time zone '" + value(city, "Zone") + "' of " + m_name + " is unknown to ICU" };
    // Nothing is assigned until the degrees and the zone have all been read, so a failure leaves
    // the object as it was.
    m_kind = Kind::Coordinates;
    m_centreID = 0;
    m_place = { *latitude, *longitude };
    m_clock = *clock;
    m_rule = rule;
    return {};
}

// Follows the order of read(), but the reason for a failure is dropped and the caller gets nothing
// instead.
std::optional<CityTimes> CityTimes::of(const Row& city, const std::function<int()>& centreOf,
    const std::function<HighLatitudeRule()>& ruleOf)
{
    CityTimes times;
    times.m_stateID = Utility::readInt(value(city, "StateID"));
    times.m_name = value(city, "Name");
    times.m_centreID = times.m_stateID;
    if (value(city, "IsCenter") == "1")
        return times;
    if (!value(city, "Latitude").empty())
        return times.readPlace(city, ruleOf()) ? std::optional<CityTimes>(times) : std::nullopt;
    // OffsetRow tells whether the city has an offset row at all, which the offset values alone
    // would not show.
    if (value(city, "OffsetRow").empty())
        return std::nullopt;
    times.m_kind = Kind::Offsets;
    times.m_centreID = centreOf();
    for (size_t k = 0; k < times.m_offsets.size(); ++k)
        times.m_offsets[k] = Utility::readInt(value(city, "Offset" + std::to_string(k + 1)));
    return times;
}

std::optional<CityDay> CityTimes::day(MyDB& db, const CivilDate& persian) const
{
    if (m_kind == Kind::Coordinates)
        return dayFrom(std::nullopt, persian);
    return dayFrom(centreDay(db, m_centreID, persian), persian);
}

std::vector<std::optional<CityDay>> CityTimes::days(MyDB& db, const CivilDate& first, int count) const
{
    std::vector<std::optional<CityDay>> result;
    if (count <= 0)
        return result;
    result.reserve(static_cast<size_t>(count));
    // Days are stepped as a running day number, so month and year ends need no special case: three
    // days from 1405/01/30 are 01/30, 01/31 and 02/01.
    const long long start = PersianCalendar::daysFromPersian(first);
    Rows stored;
    // Days that can't be read are computed where the program knows the centre's place.
    if (m_kind != Kind::Coordinates)
        stored = db.Execute(daysQuery, { std::int64_t { m_centreID }, dateKeyOf(first),
            dateKeyOf(PersianCalendar::persianFromDays(start + count - 1)) }).valueOr({});
    // Walks the stored rows and the wanted dates side by side, both in date order, so each row is
    // visited once. The cursor only moves forward.
    size_t next = 0;
    for (int d = 0; d < count; ++d) {
        const CivilDate persian = PersianCalendar::persianFromDays(start + d);
        std::optional<CityDay> centre;
        if (m_kind != Kind::Coordinates) {
            const std::string key = dateKeyOf(persian);
            // A stored key that is no date ("14050132") sorts among the days; it is passed over.
            while (next < stored.size() && value(stored[next], "Date") < key)
                ++next;
            // Taking the row moves the cursor on. A second row with the same date would then sort
            // below the next key and be skipped. A date with no row leaves the cursor in place for
            // a later day.
            if (next < stored.size() && value(stored[next], "Date") == key)
                centre = storedCentreDay(stored[next++], m_centreID);
            else
                centre = ComputedDay::centreDay(m_centreID, persian);
        }
        // Pushed even when empty, so entry d is always the day first + d.
        result.push_back(dayFrom(centre, persian));
    }
    return result;
}

// Shared last step of day() and days(). For a centre or a city by offsets, an empty centreDay
// gives an empty result; for a city by coordinates the argument is ignored.
std::optional<CityDay> CityTimes::dayFrom(const std::optional<CityDay>& centreDay, const CivilDate& persian) const
{
    std::optional<CityDay> day;
    if (m_kind == Kind::Coordinates)
        day = ComputedDay::day(m_stateID, persian, m_place, m_clock, m_rule);
    else
        day = centreDay;
    if (!day)
        return std::nullopt;
    // The day may have come from the centre, so its name and number are replaced by the city's
    // own.
    day->name = m_name;
    day->stateID = m_stateID;
    if (m_kind == Kind::Offsets)
        moveBy(*day, m_offsets);
    else if (m_kind == Kind::Coordinates)
        day->place = ComputedDay::shownPlace(m_place);
    else if (auto place = ComputedDay::centrePlace(m_centreID))
        day->place = ComputedDay::shownPlace(*place);
    return day;
}

std::optional<CityDay> CityTimes::centreDay(MyDB& db, int centreID, const CivilDate& persian)
{
    // A failed query is treated like a day without a row and falls through to the computed day.
    Rows rows = db.Execute(dayQuery, { dateKeyOf(persian), std::int64_t { centreID } }).valueOr({});
    if (!rows.empty())
        return storedCentreDay(rows[0], centreID);
    // A day the table does not hold: computed, where the program knows the centre's place.
    return ComputedDay::centreDay(centreID, persian);
}

void CityTimes::moveBy(CityDay& day, const Offsets& offsets)
{
    // T7 and T8 are the next day's dawn and sunrise: the offsets of T1 and T2.
    for (int k = 1; k <= CityDay::timeCount; ++k) {
        auto time = day.time(k);
        if (!time)
            continue;
        // Slots 7 and 8 use offsets 0 and 1. The remainder of a negative number is negative in
        // C++, hence the correction below: 1430 + 20 gives 1450, then 10; 5 - 15 gives -10, then
        // 1430. Only the time of day wraps, the date is not touched.
        int moved = (*time + offsets[static_cast<size_t>(k <= 6 ? k - 1 : k - 7)]) % 1440;
        day.setTime(k, moved < 0 ? moved + 1440 : moved);
    }
}

CivilDate CityTimes::today(Instant now) const
{
    return PersianCalendar::toPersian(m_clock.civil(now).date);
}

std::vector<ZoneClock> CityTimes::selectedClocks(MyDB& db)
{
    std::vector<ZoneClock> clocks;
    // A failed query gives an empty list, and a zone that can't be resolved is left out without a
    // message. DISTINCT compares zone names, so two names for the same clock would both be listed.
    for (const Row& row : db.Execute("SELECT DISTINCT Zone FROM tCoordinates INNER JOIN tSelectedStates ON "
                                     "tSelectedStates.StateID = tCoordinates.StateID WHERE Zone IS NOT NULL").valueOr({}))
        if (auto clock = ZoneClock::named(value(row, "Zone")); clock && !clock->isIran())
            clocks.push_back(*clock);
    return clocks;
}

std::optional<Instant> CityTimes::instantOn(const ZoneClock& clock, const CityDay& day, const CivilDate& persian, int k)
{
    auto time = day.time(k);
    if (!time)
        return std::nullopt;
    // The date is moved on by daysOn() before the clock is applied, so the zone's offset is the
    // one for the day the time really falls on. 1290 minutes become 21:30.
    return clock.instant(PersianCalendar::civilFromDays(PersianCalendar::daysFromPersian(persian) + NextTime::daysOn(day, k)),
        *time / 60, *time % 60);
}

std::optional<Instant> CityTimes::instantOf(const CityDay& day, const CivilDate& persian, int k) const
{
    // On another clock the minutes are what that clock shows, summer time included; on Iran's they
    // are standard time, so they go through the static overload below.
    if (!m_clock.isIran())
        return instantOn(m_clock, day, persian, k);
    auto time = day.time(k);
    if (!time)
        return std::nullopt;
    return instantOf(PersianCalendar::persianFromDays(PersianCalendar::daysFromPersian(persian) + NextTime::daysOn(day, k)),
        *time);
}

// Takes the date as given: moving times 7 and 8 to the next day is up to the caller, as the
// overload above does.
Instant CityTimes::instantOf(const CivilDate& persian, int storedMinutes)
{
    return IranTime::standardInstant(PersianCalendar::toGregorian(persian), storedMinutes / 60, storedMinutes % 60);
}

}
