#pragma once

#include "app/CityPlace.h"
#include "calendar/ZoneClock.h"
#include "store/Row.h"
#include "times/DayTimes.h"

#include <optional>
#include <string>

namespace tamril {

// A day's row computed by the times engine where the table holds none: a centre's day beyond
// the shipped years, and every day of a city given by its coordinates. It has the shape of a
// vTimes row (StateID, Date, T1 to T8, "%02d:%02d"), so a page cannot tell it from a stored one.
// A time the day lacks is empty, and `missingColumn` says why; `byRuleColumn` lists the slots
// the high-latitude rule placed ("157").
class ComputedDay {
public:
    static constexpr const char* missingColumn = "Missing";
    static constexpr const char* byRuleColumn = "ByRule";
    // The reasons `missingColumn` holds.
    static constexpr const char* noSunset = "NoSunset";
    static constexpr const char* noSunrise = "NoSunrise";
    static constexpr const char* noSunsetTomorrow = "NoSunsetTomorrow";
    static constexpr const char* noSunriseTomorrow = "NoSunriseTomorrow";
    static constexpr const char* noSunsetDayAfter = "NoSunsetDayAfter";
    static constexpr const char* noSunriseDayAfter = "NoSunriseDayAfter";

    static std::optional<Row> row(int stateID, const std::string& dateKey, const CityPlace& place,
        HighLatitudeRule rule = HighLatitudeRule::SeventhOfTheNight);
    // The same on another clock than Iran's: the times of the Solar Hijri day that the clock
    // shows, as it shows them (its summer time included, "%02d:%02d"), and its zone in "Zone".
    // Religious midnight and, in a high latitude's summer, sunset and the evening call may fall
    // after the clock's midnight.
    static std::optional<Row> row(int stateID, const std::string& dateKey, const CityPlace& place, const ZoneClock& clock,
        HighLatitudeRule rule = HighLatitudeRule::SeventhOfTheNight);
    // The city's own place, for its qibla: "Latitude" and "Longitude" in decimal degrees.
    static void addPlace(Row& row, const CityPlace& place);
    // The place of a centre of the shipped table, where the program knows it.
    static void addCentrePlace(Row& row, int centreID);
    // A centre of the shipped table, at the place the program carries for it.
    static std::optional<Row> centreRow(int centreID, const std::string& dateKey);
    // A stored row of the last stored day has no next day beside it: the engine gives T7 and T8.
    static void completeNextDay(Row& row, int centreID);
};

}
