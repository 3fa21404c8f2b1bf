#pragma once

#include "base/Result.h"
#include "calendar/IranTime.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// A month of one city's six times, one day a row, as the city's pages would show each day: what
// `tamril month` prints, writes as a calendar or lays out on a page, and the month screen lists.
// Every city and every year: the times come from CityTimes.
struct MonthTable {
    static constexpr int timeCount = 6;

    struct Day {
        CivilDate persian;
        CivilDate gregorian;
        int weekday { 0 };                        // 0 Saturday to 6 Friday
        std::array<std::string, timeCount> times; // "HH:MM" as the page shows them, for the writers; empty where none
        // When each time falls; none where the time is missing.
        std::array<std::optional<Instant>, timeCount> instants;
        int ramadanDay { 0 }; // 1 to 30 on the days of Ramadan (with the user's adjustment), else 0
    };

    std::string city;
    int stateID { 0 }; // the city's own, also for a city given by offsets
    std::string zone;  // the IANA zone of the city's clock abroad; empty for Iran's
    int year { 0 };
    int month { 0 };
    std::vector<Day> days; // every day of the month, in order

    static const char* heading(int k); // k = 1..6, the names the page gives the times
    std::string title() const;         // "دی ۱۴۰۵" (digits as stored: Latin)

    // The month of the city with this StateID (a centre, a city by offsets or by coordinates);
    // the error says why there is none: the city is unknown or its times can't be had (no
    // message of its own where a read failed and has been said already).
    static Result<MonthTable> build(int stateID, int year, int month);
    // The same for the city of that name (the first city of the list when empty).
    static Result<MonthTable> read(const std::string& cityName, int year, int month);
};

}
