#pragma once

#include "app/CityDay.h"
#include "calendar/Clock.h"
#include "calendar/ZoneClock.h"
#include "store/Row.h"
#include "times/DayTimes.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamril {

class MyDB;

// The day table: one CityDay per selected city for one day, in page order (Ordering descending).
// A centre's day is its vTimes row with its name; any other city's is its centre's with the
// city's own name and id and its minute offsets added slot by slot, T7 and T8 taking the offsets
// of T1 and T2. A centre's day the table does not hold, and every day of a city given by its
// coordinates, is computed by the times engine. A city whose times can't be read keeps its
// place, with its name and no times. The rules are CityTimes'; the table adds reading all
// cities at once and each centre once.
class DayTable {
public:
    // Every city on the Solar Hijri day.
    DayTable(MyDB& db, const CivilDate& persian);
    // Every city on the day its own clock shows at `now`: Iran's cities on Iran's, a city abroad
    // on its zone's.
    DayTable(MyDB& db, Instant now);

    // Reads the table afresh, as one moment of the database left it. Each province's centre is
    // resolved once and each centre's row read once, however many of its cities are selected,
    // so the cost grows with the number of cities and no faster.
    std::vector<CityDay> read();
    // The day of the first city of the list alone (the one reminded); none when none is chosen.
    std::optional<CityDay> readFirst();

private:
    // The days of the cities `query` lists, in its order, as one moment of the database left them.
    std::vector<CityDay> readCities(const std::string& query);
    CityDay cityDay(const Row& city);
    int centreOf(const Row& city);
    const std::optional<CityDay>& centreDay(int centreID);

    // The day of a city on this clock.
    CivilDate dayOn(const ZoneClock& clock) const;

    MyDB& m_db;
    CivilDate m_day; // Iran's cities'
    std::optional<Instant> m_now;
    std::optional<HighLatitudeRule> m_rule; // the setting, once a city by coordinates asks
    std::unordered_map<std::string, int> m_centreOfProvince; // by ParentID
    std::unordered_map<int, std::optional<CityDay>> m_centreDays; // by the centre's StateID
};

}
