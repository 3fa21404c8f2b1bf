#include "app/PlaceFinder.h"

#include "places/Gazetteer.h"
#include "store/Paths.h"
#include "times/Centres.h"

#include <memory>
#include <optional>

namespace tamril {

namespace {

constexpr const char* iran = "\u0627\u06CC\u0631\u0627\u0646";
constexpr const char* provinceWord = "\u0627\u0633\u062A\u0627\u0646";
constexpr const char* iranZone = "Asia/Tehran";

struct Finder {
    std::optional<Gazetteer> gazetteer;
    std::string problem;
    std::unique_ptr<PlaceSearch> search;
};

const Finder& finder()
{
    static const Finder made = [] {
        Finder finder;
        finder.gazetteer = Gazetteer::open(Paths::resourcesDirectory() / Gazetteer::fileName, finder.problem);
        finder.search = std::make_unique<PlaceSearch>(PlaceFinder::provincesAndCentres(),
            finder.gazetteer ? &*finder.gazetteer : nullptr);
        return finder;
    }();
    return made;
}

}

const PlaceSearch& PlaceFinder::shared() { return *finder().search; }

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
