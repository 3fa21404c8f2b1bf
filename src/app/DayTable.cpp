#include "app/DayTable.h"

#include "app/CityTimes.h"
#include "app/ComputedDay.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"

#include <array>
#include <cstdio>

namespace tamril {

namespace {

// With the place of a city given by its coordinates, which has no offsets, and the offsets of
// any city but a centre: its first row in tTimes, as a look-up of its rows by StateID meets
// them, read with the city instead of by a statement of its own. OffsetRow is empty where it
// has none.
const std::string citiesSelect = "SELECT tStates.*, tCoordinates.Latitude, tCoordinates.Longitude, tCoordinates.Zone, "
                                 "o.StateID AS "
                                 "OffsetRow, o.T1 AS Offset1, o.T2 AS Offset2, o.T3 AS Offset3, o.T4 AS Offset4, "
                                 "o.T5 AS Offset5, o.T6 AS Offset6 FROM tStates INNER JOIN tSelectedStates ON "
                                 "tStates.StateID = tSelectedStates.StateID LEFT JOIN tCoordinates ON "
                                 "tCoordinates.StateID = tStates.StateID LEFT JOIN tTimes o ON o.StateID = "
                                 "tStates.StateID AND o.Date = (SELECT Date FROM tTimes WHERE StateID = "
                                 "tStates.StateID AND tStates.IsCenter IS NOT 1 LIMIT 1) ORDER BY ";
const std::string citiesQuery = citiesSelect + "Ordering DESC";
// The first city of the list, as the reminders take it.
const std::string firstCityQuery = citiesSelect + "Ordering LIMIT 1";
// Texts made once, not at each of their runs.
const std::string centreQuery = "SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = b.ParentID "
                                "WHERE a.IsCenter = 1 AND b.StateID = ?";
// T1 to T6; T7 and T8 take the offsets of T1 and T2.
const std::array<std::string, 6> offsetColumns { "Offset1", "Offset2", "Offset3", "Offset4", "Offset5", "Offset6" };

const std::string& slot(int k)
{
    static const std::array<std::string, 9> names { "", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8" };
    return names[k];
}

const std::string& value(const Row& row, const std::string& column)
{
    static const std::string none;
    auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

Row named(Row row, const std::string& name)
{
    row["Name"] = name;
    return row;
}

Row unreadableRow(const std::string& name, int id)
{
    Row row { { "Name", name }, { "StateID", std::to_string(id) } };
    for (int k = 1; k <= 8; ++k)
        row[slot(k)] = "";
    return row;
}


}

DayTable::DayTable(MyDB& db, std::string dateKey)
    : m_db(db)
    , m_dateKey(std::move(dateKey))
{
}

DayTable::DayTable(MyDB& db, Instant now)
    : m_db(db)
    , m_dateKey(DateTimePersian(now).getPersianDate())
    , m_now(now)
{
}

std::string DayTable::dateKeyOn(const std::string& zone) const
{
    auto clock = ZoneClock::named(zone);
    if (!m_now || !clock || clock->isIran())
        return m_dateKey;
    CivilDate persian = PersianCalendar::toPersian(clock->civil(*m_now).date);
    char key[16];
    std::snprintf(key, sizeof key, "%d%02d%02d", persian.year, persian.month, persian.day);
    return key;
}

Rows DayTable::read()
{
    return readCities(citiesQuery);
}

std::optional<Row> DayTable::readFirst()
{
    Rows first = readCities(firstCityQuery);
    if (first.empty())
        return std::nullopt;
    return std::move(first.front());
}

Rows DayTable::readCities(const std::string& query)
{
    m_centreOfProvince.clear();
    m_centreRows.clear();
    Rows table;
    m_db.inSnapshot([&] {
        Rows cities = m_db.Execute(query);
        table.reserve(cities.size());
        for (const Row& city : cities)
            table.push_back(cityRow(city));
    });
    return table;
}

Row DayTable::cityRow(const Row& city)
{
    std::string name = value(city, "Name");
    int id = Utility::readInt(value(city, "StateID"));
    if (value(city, "IsCenter") == "1") {
        const auto& row = centreRow(id);
        return row ? named(*row, name) : unreadableRow(name, id);
    }
    if (auto latitude = CityPlace::readDegrees(value(city, "Latitude"))) {
        auto longitude = CityPlace::readDegrees(value(city, "Longitude"));
        const std::string& zone = value(city, "Zone");
        auto clock = ZoneClock::named(zone);
        auto computed = longitude && clock
            ? ComputedDay::row(id, dateKeyOn(zone), { *latitude, *longitude }, *clock)
            : std::nullopt;
        return computed ? named(*computed, name) : unreadableRow(name, id);
    }
    const auto& centre = centreRow(centreOf(city));
    if (!centre || value(city, "OffsetRow").empty())
        return unreadableRow(name, id);

    Row row = named(*centre, name);
    CityTimes::Offsets offsets;
    for (size_t k = 0; k < offsets.size(); ++k)
        offsets[k] = value(city, offsetColumns[k]);
    CityTimes::moveBy(row, offsets);
    return row;
}

// The centre depends only on the city's province, so it is looked up once a province. A city
// without a province matches no centre and is not worth remembering.
int DayTable::centreOf(const Row& city)
{
    std::string province = value(city, "ParentID");
    if (!province.empty()) {
        if (auto found = m_centreOfProvince.find(province); found != m_centreOfProvince.end())
            return found->second;
    }
    int id = Utility::readInt(value(city, "StateID"));
    int centre = Utility::readInt(m_db.ExecuteScaler(centreQuery, { std::int64_t { id } }).value_or(""));
    if (!province.empty())
        m_centreOfProvince.emplace(province, centre);
    return centre;
}

const std::optional<Row>& DayTable::centreRow(int centreID)
{
    auto found = m_centreRows.find(centreID);
    if (found != m_centreRows.end())
        return found->second;
    // Read once, however many of the province's cities are selected.
    auto row = CityTimes::centreDay(m_db, centreID, m_dateKey);
    return m_centreRows.emplace(centreID, std::move(row)).first->second;
}

}
