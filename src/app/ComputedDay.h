#pragma once

#include "app/CityPlace.h"
#include "calendar/ZoneClock.h"
#include "store/Row.h"

#include <optional>
#include <string>

namespace tamril {

// A day's row computed by the times engine where the table holds none: a centre's day beyond
// the shipped years, and every day of a city given by its coordinates. It has the shape of a
// vTimes row (StateID, Date, T1 to T8, "%02d:%02d"), so a page cannot tell it from a stored one.
class ComputedDay {
public:
    static std::optional<Row> row(int stateID, const std::string& dateKey, const CityPlace& place);
    // The same on another clock than Iran's: the times of the Solar Hijri day that the clock
    // shows, as it shows them (its summer time included, "%02d:%02d"), and its zone in "Zone".
    // Religious midnight may fall after the clock's midnight.
    static std::optional<Row> row(int stateID, const std::string& dateKey, const CityPlace& place, const ZoneClock& clock);
    // A centre of the shipped table, at the place the program carries for it.
    static std::optional<Row> centreRow(int centreID, const std::string& dateKey);
    // A stored row of the last stored day has no next day beside it: the engine gives T7 and T8.
    static void completeNextDay(Row& row, int centreID);
};

}
