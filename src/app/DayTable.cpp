#include "app/DayTable.h"

#include "app/AskedDay.h"
#include "app/CityTimes.h"
#include "app/HighLatitudeSetting.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "store/OffsetRow.h"

namespace tamril {

namespace {

// With the place of a city given by its coordinates, which has no offsets, and the offsets of
// any city but a centre (its row under the offsets' key), read with the city instead of by a
// statement of its own. OffsetRow is empty where it has none.
const std::string citiesSelect = "SELECT tStates.*, tCoordinates.Latitude, tCoordinates.Longitude, tCoordinates.Zone, "
                                 "o.StateID AS "
                                 "OffsetRow, o.T1 AS Offset1, o.T2 AS Offset2, o.T3 AS Offset3, o.T4 AS Offset4, "
                                 "o.T5 AS Offset5, o.T6 AS Offset6 FROM tStates INNER JOIN tSelectedStates ON "
                                 "tStates.StateID = tSelectedStates.StateID LEFT JOIN tCoordinates ON "
                                 "tCoordinates.StateID = tStates.StateID LEFT JOIN tTimes o ON o.StateID = "
                                 "tStates.StateID AND tStates.IsCenter IS NOT 1 AND o.Date = "
    + std::string(OffsetRow::dateKey) + " ORDER BY ";
const std::string citiesQuery = citiesSelect + "Ordering DESC";
// The first city of the list, as the reminders take it.
const std::string firstCityQuery = citiesSelect + "Ordering LIMIT 1";

const std::string& value(const Row& row, const std::string& column)
{
    static const std::string none;
    auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

CityDay unreadableDay(const std::string& name, int id)
{
    CityDay day;
    day.name = name;
    day.stateID = id;
    day.timesOf = id;
    return day;
}

}

DayTable::DayTable(MyDB& db, const CivilDate& persian)
    : m_db(db)
    , m_day(persian)
{
}

DayTable::DayTable(MyDB& db, Instant now)
    : m_db(db)
    , m_now(now)
{
    const DateTimePersian today(now);
    m_day = { today.year(), today.month(), today.day() };
}

CivilDate DayTable::dayOn(const ZoneClock& clock) const
{
    if (!m_now || clock.isIran())
        return m_day;
    return PersianCalendar::toPersian(clock.civil(AskedDay::on(clock, *m_now)).date);
}

std::vector<CityDay> DayTable::read()
{
    return readCities(citiesQuery);
}

std::optional<CityDay> DayTable::readFirst()
{
    std::vector<CityDay> first = readCities(firstCityQuery);
    if (first.empty())
        return std::nullopt;
    return std::move(first.front());
}

std::vector<CityDay> DayTable::readCities(const std::string& query)
{
    m_centreOfProvince.clear();
    m_centreDays.clear();
    std::vector<CityDay> table;
    m_db.inSnapshot([&] {
        // A list that can't be read (said already) shows no pages, as an empty one.
        Rows cities = m_db.Execute(query).valueOr({});
        m_rule.reset();
        table.reserve(cities.size());
        for (const Row& city : cities)
            table.push_back(cityDay(city));
    });
    return table;
}

// The rules are CityTimes'; the table gives it its centre's day from its own cache.
CityDay DayTable::cityDay(const Row& city)
{
    const std::string& name = value(city, "Name");
    int id = Utility::readInt(value(city, "StateID"));
    // The rule is read at the first city that needs it: a list of Iran's centres never asks.
    auto times = CityTimes::of(city, [&] { return centreOf(city); }, [this] {
        if (!m_rule)
            m_rule = HighLatitudeSetting::read(m_db);
        return *m_rule;
    });
    if (!times)
        return unreadableDay(name, id);
    std::optional<CityDay> day;
    if (times->kind() == CityTimes::Kind::Coordinates)
        day = times->dayFrom(std::nullopt, dayOn(times->clock()));
    else
        day = times->dayFrom(centreDay(times->centreID()), m_day);
    if (day)
        return std::move(*day);
    // Without its times (the sun not reaching its angles there), the page keeps its own clock.
    CityDay unreadable = unreadableDay(name, id);
    if (!times->clock().isIran()) {
        unreadable.clock = times->clock();
        unreadable.date = dayOn(times->clock());
    }
    return unreadable;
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
    int centre = Utility::readInt(m_db.ExecuteScaler(CityTimes::centreQuery, { std::int64_t { id } }).valueOr(std::nullopt).value_or(""));
    if (!province.empty())
        m_centreOfProvince.emplace(province, centre);
    return centre;
}

const std::optional<CityDay>& DayTable::centreDay(int centreID)
{
    auto found = m_centreDays.find(centreID);
    if (found != m_centreDays.end())
        return found->second;
    // Read once, however many of the province's cities are selected.
    auto day = CityTimes::centreDay(m_db, centreID, m_day);
    return m_centreDays.emplace(centreID, std::move(day)).first->second;
}

}
