/*
 * Keeps one search over the database's places and the gazetteer, built once and shared by its
 * callers. Whichever call comes first, from the background thread or a search, builds it in
 * finder(); a call arriving meanwhile waits for that build. The lookups by distance go through the
 * same object, while the zone by longitude and the display texts are worked out from their
 * arguments alone.
 */
#include "app/PlaceFinder.h"

#include "calendar/Utility.h"
#include "places/Gazetteer.h"
#include "store/Paths.h"
#include "times/Centres.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>
#include <future>

namespace tamril {

namespace {

constexpr const char* iran = "\u0627\u06CC\u0631\u0627\u0646";
constexpr const char* provinceWord = "\u0627\u0633\u062A\u0627\u0646";
constexpr const char* iranZone = "Asia/Tehran";

// Made in place and never moved: the search points at the gazetteer beside it.
struct Finder {
    Finder()
        : gazetteer(Gazetteer::open(Paths::resourcesDirectory() / Gazetteer::fileName))
        , search(PlaceFinder::provincesAndCentres(), gazetteer ? &*gazetteer : nullptr)
    {
    }
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // Declared before `search` because members are initialised in this order, and the search is
    // given this one's address.
    Result<Gazetteer> gazetteer;
    PlaceSearch search;
};

// Set only after the static in finder() is complete, so ready() can't report a search still being
// built.
std::atomic<bool> built { false };

const Finder& finder()
{
    static const Finder made;
    built = true;
    return made;
}

}

const PlaceSearch& PlaceFinder::shared() { return finder().search; }

bool PlaceFinder::ready() { return built; }

void PlaceFinder::prepareInBackground()
{
    // Kept, so that leaving the program waits for a build under way instead of tearing down
    // what it reads.
    static std::once_flag started;
    static std::future<void> building;
    // The exception is caught inside the callable, so call_once counts the attempt as done and
    // later calls don't try again.
    std::call_once(started, [] {
        try {
            building = std::async(std::launch::async, [] { finder(); });
        } catch (const std::system_error&) {
            // No thread to spare: the first search builds it.
        }
    });
}

std::optional<Place> PlaceFinder::nearest(double latitude, double longitude)
{
    // Without the gazetteer only Iran's centres would be near, whatever the point.
    if (!finder().gazetteer || finder().gazetteer->size() == 0)
        return std::nullopt;
    auto near = nearest(latitude, longitude, 1);
    if (near.empty())
        return std::nullopt;
    return std::move(near.front().place);
}

std::vector<PlaceSearch::Near> PlaceFinder::nearest(double latitude, double longitude, std::size_t count)
{
    return shared().nearest(latitude, longitude, count);
}

std::string PlaceFinder::zoneByLongitude(double longitude)
{
    // The Etc zones' signs are POSIX's: Etc/GMT+5 is five hours behind UTC.
    int hours = static_cast<int>(std::lround(longitude / 15.0));
    // Rounding gives zero between -7.5 and 7.5 degrees. Elsewhere the sign is turned round: -78.8
    // / 15 is about -5.25, so -5 and "Etc/GMT+5"; 51.4 / 15 is about 3.43, so 3 and "Etc/GMT-3".
    if (hours == 0)
        return "Etc/UTC";
    return "Etc/GMT" + std::string(hours > 0 ? "-" : "+") + std::to_string(std::abs(hours));
}

const std::string& PlaceFinder::problem()
{
    static const std::string none;
    return finder().gazetteer ? none : finder().gazetteer.error().message;
}

// Each database record yields two places, the centre in the first pass and its province in the
// second. The province borrows its centre's coordinates; its `where` is the country, while a
// centre's is the province.
std::vector<Place> PlaceFinder::provincesAndCentres()
{
    std::vector<Place> places;
    for (Place::Kind kind : { Place::Kind::Centre, Place::Kind::Province }) {
        for (const Centre& centre : Centres::all()) {
            Place place;
            place.kind = kind;
            place.stateId = kind == Place::Kind::Centre ? centre.centreId : centre.provinceId;
            place.name = kind == Place::Kind::Centre ? centre.name : centre.province;
            place.country = "IR";
            place.province = centre.provinceId;
            place.where = kind == Place::Kind::Centre ? centre.province : iran;
            place.latitude = centre.latitude;
            place.longitude = centre.longitude;
            place.zone = iranZone;
            places.push_back(std::move(place));
        }
    }
    return places;
}

std::string PlaceFinder::whereText(const Place& place)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f\u00B0\u060C %.1f\u00B0", place.latitude, place.longitude);
    // The point and the minus are replaced after the digits are converted. Neither replacement
    // contains the character searched for, so searching on from the same position always moves
    // forward and the loop ends.
    std::string shown = Utility::ConvertToPersian(text);
    // Persian text's own decimal point and minus sign.
    for (auto [from, to] : { std::pair { ".", "\u066B" }, std::pair { "-", "\u2212" } })
        for (std::size_t at = shown.find(from); at != std::string::npos; at = shown.find(from, at))
            shown.replace(at, 1, to);
    return shown;
}

std::string PlaceFinder::shownName(const Place& place)
{
    // Only a province gets the word for province before its name, which tells it from a city of
    // the same name.
    std::string name = place.kind == Place::Kind::Province ? std::string(provinceWord) + " " + place.name : place.name;
    return place.where.empty() ? name : name + " \u2014 " + place.where;
}

}
