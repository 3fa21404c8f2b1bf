#pragma once

#include "app/CityDay.h"

#include <optional>
#include <string>

namespace tamril {

// What a city's page says beside its times: why a time the day lacks is missing, which times
// the high-latitude rule placed, and the direction of prayer. Each is one line, Latin digits
// (the page converts them), or nothing.
class PageNotes {
public:
    // «—», the mark of a time the day does not have.
    static constexpr const char* missingTime = "—";

    // Why some times are missing («خورشید امروز غروب نمی‌کند»), else which ones the rule placed.
    static std::optional<std::string> line(const CityDay& day);

    struct QiblaText {
        std::string shown;  // «قبله 218°، 1944 کیلومتر»
        std::string spoken; // «قبله: 218 درجه از شمال، 1944 کیلومتر تا کعبه»
    };
    // From the day's place; nothing for a city without a place of its own.
    static std::optional<QiblaText> qibla(const CityDay& day);
};

}
