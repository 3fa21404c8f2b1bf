#pragma once

#include "app/CityDay.h"
#include "app/CityPlace.h"
#include "calendar/ZoneClock.h"
#include "times/DayTimes.h"

#include <optional>

namespace tamril {

// A day computed by the times engine where the table holds none: a centre's day beyond the
// shipped years, and every day of a city given by its coordinates. A page cannot tell it from a
// stored one; a time the day lacks is none, `missing` saying why, and `byRule` marks the times
// the high-latitude rule placed.
class ComputedDay {
public:
    static CityDay day(int stateID, const CivilDate& persian, const CityPlace& place,
        HighLatitudeRule rule = HighLatitudeRule::SeventhOfTheNight);
    // The same on another clock than Iran's: the times of the Solar Hijri day that the clock
    // shows, as it shows them (its summer time included). Religious midnight and, in a high
    // latitude's summer, sunset and the evening call may fall after the clock's midnight.
    static CityDay day(int stateID, const CivilDate& persian, const CityPlace& place, const ZoneClock& clock,
        HighLatitudeRule rule = HighLatitudeRule::SeventhOfTheNight);
    // The place a page's qibla is figured from: to five decimals, as it always was.
    static CityPlace shownPlace(const CityPlace& place);
    // The place of a centre of the shipped table, where the program knows it.
    static std::optional<CityPlace> centrePlace(int centreID);
    // A centre of the shipped table, at the place the program carries for it.
    static std::optional<CityDay> centreDay(int centreID, const CivilDate& persian);
    // A stored row of the last stored day has no next day beside it: the engine gives T7 and T8.
    static void completeNextDay(CityDay& day, int centreID);
};

}
