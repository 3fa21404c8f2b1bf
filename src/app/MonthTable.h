#pragma once

#include "calendar/IranTime.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// A month of one city's six times, read from the database: what `tamril month` prints, writes
// as a calendar or lays out on a page.
struct MonthTable {
    struct Day {
        CivilDate persian;
        CivilDate gregorian;
        int weekday { 0 };                 // 0 Saturday to 6 Friday
        std::array<std::string, 6> times;  // "HH:MM" on Iran's clock; empty where none is stored
    };

    std::string city;
    int stateID { 0 };
    int year { 0 };
    int month { 0 };
    std::vector<Day> days;

    static constexpr int timeCount = 6;
    static const char* heading(int k); // k = 1..6, the names the page gives the times
    std::string title() const;         // "دی ۱۴۰۵" (digits as stored: Latin)

    // The month for the city of that name (the first city of the list when empty); nothing, with
    // `error` saying why, when the city is unknown or the database holds none of its times.
    static std::optional<MonthTable> read(const std::string& cityName, int year, int month, std::string& error);
};

}
