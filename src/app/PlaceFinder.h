#pragma once

#include "places/PlaceSearch.h"

#include <optional>
#include <string>
#include <vector>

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
    // Whether the search is built; until then shared() would build it on the calling thread.
    static bool ready();
    // Builds it on a thread of its own, once, so that no window waits for it.
    static void prepareInBackground();
    // The gazetteer's place nearest to a point (a centre is its database place); nothing without
    // the gazetteer.
    static std::optional<Place> nearest(double latitude, double longitude);
    // The `count` places nearest a point with their distance, nearest first: the centres and the
    // gazetteer's places.
    static std::vector<PlaceSearch::Near> nearest(double latitude, double longitude, std::size_t count);
    // A zone of whole hours from the longitude alone ("Etc/GMT+5"), where no place is known.
    static std::string zoneByLongitude(double longitude);
    // Where a place lies, for telling namesakes apart: latitude and longitude, "۴۲٫۸°، −۷۸٫۸°".
    static std::string whereText(const Place& place);
    // "کاشان — اصفهان", "استان اصفهان — ایران": the name a result is shown by.
    static std::string shownName(const Place& place);
};

}
