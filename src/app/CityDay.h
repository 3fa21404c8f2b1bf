#pragma once

#include "app/CityPlace.h"
#include "calendar/IranTime.h"
#include "calendar/ZoneClock.h"
#include "store/Row.h"

#include <array>
#include <optional>
#include <string>

namespace tamril {

// One city's day, read once where the store's row or the engine gives it, and passed on as it
// is to the pages, the reminders, the tray and the month. Its times are minutes of the day on
// the clock the day is read on: Iran's standard time for Iran's cities (the summer-time shift
// is the page's), a city abroad's own clock with its summer time. Text is made where a time is
// shown or written.
struct CityDay {
    static constexpr int timeCount = 8;
    // Why the engine gives the day no time in some slots.
    enum class Missing {
        None,
        NoSunset,
        NoSunrise,
        NoSunsetTomorrow,
        NoSunriseTomorrow,
        NoSunsetDayAfter,
        NoSunriseDayAfter,
    };

    std::string name;
    int stateID { 0 }; // the city's own
    int timesOf { 0 }; // whose day the times are: a city by offsets' centre, else the city itself
    std::optional<CivilDate> date;                   // Solar Hijri; none where the times can't be read
    std::array<std::optional<int>, timeCount> times; // T1 to T8, 0 to 1439; none where missing
    Missing missing { Missing::None };
    std::array<bool, timeCount> byRule {}; // the times the high-latitude rule placed
    ZoneClock clock;                       // Iran's, or the city's own abroad
    std::optional<CityPlace> place;        // a centre's or a city by coordinates', for the qibla

    // k = 1..8
    std::optional<int> time(int k) const { return valid(k) ? times[static_cast<size_t>(k - 1)] : std::nullopt; }
    void setTime(int k, std::optional<int> minutes)
    {
        if (valid(k))
            times[static_cast<size_t>(k - 1)] = minutes;
    }
    bool placedByRule(int k) const { return valid(k) && byRule[static_cast<size_t>(k - 1)]; }
    // Time k is one the day does not have (the sun does not reach it), not one that could not be read.
    bool lacks(int k) const { return missing != Missing::None && !time(k); }

    // A row of vTimes as stored (StateID, Date, T1 to T8): a time that is no time of day is none,
    // and the diagnostic log says so.
    static CityDay fromStored(const Row& row);

    friend bool operator==(const CityDay& a, const CityDay& b);

private:
    static bool valid(int k) { return k >= 1 && k <= timeCount; }
};

}
