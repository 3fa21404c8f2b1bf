#include "app/DayTable.h"

#include "app/ComputedDay.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"

namespace tamril {

namespace {

// With the place of a city given by its coordinates, which has no offsets.
constexpr const char* citiesQuery = "SELECT tStates.*, tCoordinates.Latitude, tCoordinates.Longitude FROM tStates "
                                    "INNER JOIN tSelectedStates ON tStates.StateID = tSelectedStates.StateID LEFT JOIN "
                                    "tCoordinates ON tCoordinates.StateID = tStates.StateID ORDER BY Ordering DESC";
// The first city of the list, as the reminders take it.
constexpr const char* firstCityQuery = "SELECT tStates.*, tCoordinates.Latitude, tCoordinates.Longitude FROM tStates "
                                       "INNER JOIN tSelectedStates ON tStates.StateID = tSelectedStates.StateID LEFT JOIN "
                                       "tCoordinates ON tCoordinates.StateID = tStates.StateID ORDER BY Ordering LIMIT 1";
constexpr const char* centreQuery = "SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = b.ParentID "
                                    "WHERE a.IsCenter = 1 AND b.StateID = ?";
// Without the selection: the centre of a selected city need not be selected itself.
constexpr const char* centreRowQuery = "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = "
                                       "tStates.StateID WHERE Date = ? AND tStates.StateID = ?";
constexpr const char* offsetsQuery = "SELECT T1 AS '1', T2 AS '2', T3 AS '3', T4 AS '4', T5 AS '5', T6 AS '6', "
                                     "T1 AS '7', T2 AS '8' FROM tTimes WHERE StateID = ?";

std::string slot(int k)
{
    return "T" + std::to_string(k);
}

std::string value(const Row& row, const std::string& column)
{
    auto found = row.find(column);
    return found == row.end() ? std::string() : found->second;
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

}

DayTable::DayTable(MyDB& db, std::string dateKey)
    : m_db(db)
    , m_dateKey(std::move(dateKey))
{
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

Rows DayTable::readCities(const char* query)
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
        auto computed = longitude ? ComputedDay::row(id, m_dateKey, { *latitude, *longitude }) : std::nullopt;
        return computed ? named(*computed, name) : unreadableRow(name, id);
    }
    const auto& centre = centreRow(centreOf(city));
    if (!centre)
        return unreadableRow(name, id);
    Rows offsets = m_db.Execute(offsetsQuery, { std::int64_t { id } });
    if (offsets.empty())
        return unreadableRow(name, id);

    Row row = named(*centre, name);
    for (int k = 1; k <= 8; ++k) {
        std::string& time = row[slot(k)];
        time = DateTimePersian::add(time, value(offsets[0], std::to_string(k)));
    }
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
    Rows rows = m_db.Execute(centreRowQuery, { m_dateKey, std::int64_t { centreID } });
    std::optional<Row> row;
    if (!rows.empty()) {
        dropBadTimes(rows[0], m_dateKey);
        row = std::move(rows[0]);
        ComputedDay::completeNextDay(*row, centreID);
    } else {
        // A day the table does not hold: computed, where the program knows the centre's place.
        row = ComputedDay::centreRow(centreID, m_dateKey);
    }
    return m_centreRows.emplace(centreID, std::move(row)).first->second;
}

}
