#pragma once

#include "app/CityPlace.h"
#include "places/Place.h"
#include "store/Row.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// What the city list, the search and the new-city form write and read, one implementation for
// the screens and for `tamril cities`.
class CityList {
public:
    static constexpr int lastShippedStateID = 62;
    // The date key that marks a city's row of offsets.
    static constexpr const char* offsetRowDate = "14000101";

    enum class Kind { Centre, Offsets, Coordinates };

    // The selection in list order: StateID and StateName, "name (province)".
    static Rows selected();
    // The same in parts, for scripts: StateID, Name, Province and Kind (centre, offsets, coordinates).
    static Rows listing();
    // Cities not yet selected (type 0) or provinces (type 1) whose display name holds `text`.
    static std::string searchQuery(int typeID, const std::string& text);
    // Appends a city to the selection, its Ordering the count before it plus one, or one past the
    // largest where that number is taken. Each change is one transaction, whoever else writes.
    static bool add(int stateID);
    // Numbers the selection 0 to n - 1 in the order given (cities not given after them).
    static bool reorder(const std::vector<int>& stateIDs);
    // Takes a city out of the selection; one the user created goes altogether.
    static bool remove(int stateID);

    // A new city of the province, added to the selection; whole or not at all. Its StateID.
    static std::optional<int> create(const std::string& name, int provinceID, const std::array<int, 6>& offsets);
    // By its coordinates, anywhere: on the clock of `zone`, or of the nearest place of the
    // gazetteer when none is given (Iran's for a place in Iran). A place whose nearest place lies
    // abroad is of its country, not of the province.
    static std::optional<int> create(const std::string& name, int provinceID, const CityPlace& place, std::string zone = "");
    // A place of the gazetteer, with its own name, coordinates, zone, country and id; in Iran, of
    // its province and on Iran's clock, elsewhere of no province (ParentID 0).
    static std::optional<int> create(const Place& place);
    // The StateID of the selected city made from this place of the gazetteer.
    static std::optional<int> selectedPlace(std::uint32_t geonameId);

    static Kind kind(int stateID);
    // The place of a city given by its coordinates.
    static std::optional<CityPlace> place(int stateID);
};

}
