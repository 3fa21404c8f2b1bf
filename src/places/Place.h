#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamril {

// A place that a search finds: one of the provinces or their centres of the database, or a place
// of the gazetteer. What a city of the list needs of it is here: its name, coordinates, zone and,
// for a gazetteer place, the id that names it in GeoNames.
struct Place {
    enum class Kind { Province, Centre, Town };
    Kind kind { Kind::Town };
    // The StateID of a province or centre of the database; 0 for a gazetteer place.
    int stateId { 0 };
    std::uint32_t geonameId { 0 };
    // The Persian name where one exists, else the Latin one.
    std::string name;
    std::string latinName;
    // ISO 3166 code; "IR" for the provinces and centres.
    std::string country;
    // In Iran, the StateID of the province; 0 elsewhere.
    int province { 0 };
    // The province (in Iran) or the country, in Persian where ICU knows its name.
    std::string where;
    double latitude { 0 };
    double longitude { 0 };
    std::string zone;
    std::uint32_t population { 0 };
    std::optional<int> elevation;
};

}
