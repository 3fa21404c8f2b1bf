#include "app/PlaceFinder.h"

#include "places/Gazetteer.h"
#include "store/Paths.h"
#include "times/Centres.h"

#include <optional>

namespace tamril {

namespace {

constexpr const char* iran = "\u0627\u06CC\u0631\u0627\u0646";
constexpr const char* provinceWord = "\u0627\u0633\u062A\u0627\u0646";
constexpr const char* iranZone = "Asia/Tehran";

// Made in place and never moved: the search points at the gazetteer beside it.
struct Finder {
    Finder()
        : gazetteer(Gazetteer::open(Paths::resourcesDirectory() / Gazetteer::fileName, problem))
        , search(PlaceFinder::provincesAndCentres(), gazetteer ? &*gazetteer : nullptr)
    {
    }
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    std::string problem;
    std::optional<Gazetteer> gazetteer;
    PlaceSearch search;
};

const Finder& finder()
{
    static const Finder made;
    return made;
}

}

const PlaceSearch& PlaceFinder::shared() { return finder().search; }

const std::string& PlaceFinder::problem() { return finder().problem; }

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

std::string PlaceFinder::shownName(const Place& place)
{
    std::string name = place.kind == Place::Kind::Province ? std::string(provinceWord) + " " + place.name : place.name;
    return place.where.empty() ? name : name + " \u2014 " + place.where;
}

}
