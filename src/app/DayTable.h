#pragma once

#include "calendar/Clock.h"
#include "calendar/ZoneClock.h"
#include "store/Row.h"
#include "times/DayTimes.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace tamril {

class MyDB;

// The day table: one Row per selected city for one day, in page order (Ordering descending).
// A centre's Row is its vTimes row with its name (Name, StateID, Date, T1 to T8); any other
// city's Row is its centre's with the city's own name and its minute offsets added slot by slot
// ("%d:%d"), T7 and T8 taking the offsets of T1 and T2. A centre's day the table does not hold,
// and every day of a city given by its coordinates, is computed by the times engine in the stored
// form. A city whose times can't be read keeps its place, with its name and empty times. The
// rules are CityTimes'; the table adds reading all cities at once and each centre once.
class DayTable {
public:
    // Every city on the day of the date key.
    DayTable(MyDB& db, std::string dateKey);
    // Every city on the day its own clock shows at `now`: Iran's cities on Iran's, a city abroad
    // on its zone's.
    DayTable(MyDB& db, Instant now);

    // Reads the table afresh, as one moment of the database left it. Each province's centre is
    // resolved once and each centre's row read once, however many of its cities are selected,
    // so the cost grows with the number of cities and no faster.
    Rows read();
    // The Row of the first city of the list alone (the one reminded); none when none is chosen.
    std::optional<Row> readFirst();

private:
    // The Rows of the cities `query` lists, in its order, as one moment of the database left them.
    Rows readCities(const std::string& query);
    Row cityRow(const Row& city);
    int centreOf(const Row& city);
    const std::optional<Row>& centreRow(int centreID);

    // The day of a city on this clock.
    std::string dateKeyOn(const ZoneClock& clock) const;

    MyDB& m_db;
    std::string m_dateKey; // Iran's cities'
    std::optional<Instant> m_now;
    std::optional<HighLatitudeRule> m_rule; // the setting, once a city by coordinates asks
    std::unordered_map<std::string, int> m_centreOfProvince; // by ParentID
    std::unordered_map<int, std::optional<Row>> m_centreRows; // by the centre's StateID
};

}
