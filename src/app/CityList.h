#pragma once

#include "app/CityPlace.h"
#include "base/Result.h"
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

    enum class Kind { Centre, Offsets, Coordinates };

    // The selection in list order: StateID and StateName, "name (province)"; a name that a
    // working copy of before holds twice in a province reads "name ۲ (province)" for the second.
    static Rows selected();
    // The statement selected() runs.
    static std::string listQuery();
    // The same in parts, for scripts: StateID, Name, Province and Kind (centre, offsets, coordinates).
    static Rows listing();
    // Cities not yet selected (type 0) or provinces (type 1) whose display name holds `text`.
    static std::string searchQuery(int typeID, const std::string& text);
    // Appends a city to the selection, its Ordering the count before it plus one, or one past the
    // largest where that number is taken. Each change is one transaction, whoever else writes.
    static Result<void> add(int stateID);
    // Numbers the selection 0 to n - 1 in the order given (cities not given after them).
    static Result<void> reorder(const std::vector<int>& stateIDs);
    // Takes a city out of the selection; one the user created goes altogether.
    static Result<void> remove(int stateID);

    // A new city of the province, added to the selection; whole or not at all. Its StateID, or
    // why it was not saved.
    static Result<int> create(const std::string& name, int provinceID, const std::array<int, 6>& offsets);
    // By its coordinates, anywhere: on the clock of `zone`, or of the nearest place of the
    // gazetteer when none is given (Iran's for a place in Iran). A place whose nearest place lies
    // abroad is of its country, not of the province.
    static Result<int> create(const std::string& name, int provinceID, const CityPlace& place, std::string zone = "");
    // A place of the gazetteer, with its own name, coordinates, zone, country and id; in Iran, of
    // its province and on Iran's clock, elsewhere of no province (ParentID 0).
    static Result<int> create(const Place& place);
    // The StateID of the selected city made from this place of the gazetteer.
    static std::optional<int> selectedPlace(std::uint32_t geonameId);

    // No two cities of a province share a name (as folded to the Persian letters, blanks at the
    // ends aside): a city of that name in the province, if there is one.
    static std::optional<int> sameName(const std::string& name, int provinceID);
    // A selected city other than this one with its name and province: adding this one is refused.
    static std::optional<int> selectedTwin(int stateID);
    // What the screens and `cities` say when they refuse a name.
    static std::string nameTaken(const std::string& name, const std::string& provinceName);
    static std::string twinSelected(const std::string& shownName);

    static Kind kind(int stateID);
    // The place of a city given by its coordinates.
    static std::optional<CityPlace> place(int stateID);
};

}
