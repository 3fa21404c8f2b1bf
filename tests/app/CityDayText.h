#pragma once

#include "app/CityDay.h"
#include "store/Row.h"

#include <ostream>
#include <string>
#include <string_view>

namespace tamril::test {

// A city's day written as a test writes one: Name, StateID, Date and T1 to T8 as they are
// stored, with Zone, Latitude and Longitude where the day has them.
CityDay cityDay(const Row& row);
// The minutes of the day of "H:M"; -1 for no time ("").
int minutes(std::string_view time);
// A time of a day as minutes, -1 for none: what `minutes` gives for its text.
int minutes(const CityDay& day, int k);
// A time of a day as "%02d:%02d", empty for none.
std::string timeText(const CityDay& day, int k);

}

namespace tamril {

// What a failed expectation prints of a day.
void PrintTo(const CityDay& day, std::ostream* out);

}
