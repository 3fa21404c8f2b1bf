#pragma once

#include "places/PlaceSearch.h"

#include <string>

namespace tamril {

// The search over the database's provinces and centres and the gazetteer beside it. The
// gazetteer is opened the first time a search asks for it, never at start.
class PlaceFinder {
public:
    // Built on the first call, from the resources folder; a missing or damaged gazetteer leaves
    // the provinces and centres alone, and `problem` says why.
    static const PlaceSearch& shared();
    static const std::string& problem();
    // The provinces and centres of the database, as a search lists them: the centres first.
    static std::vector<Place> provincesAndCentres();
    // "کاشان — اصفهان", "استان اصفهان — ایران": the name a result is shown by.
    static std::string shownName(const Place& place);
};

}
