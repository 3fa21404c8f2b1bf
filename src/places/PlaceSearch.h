#pragma once

#include "places/Gazetteer.h"
#include "places/Place.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamril {

// Finds places by a part of their Persian or Latin name, anywhere in a word, however either was
// written (Utility::foldForSearch). Ranked: the provinces and centres given first, then Iran's
// towns, then the world's places by population. Built once, it never changes: one thread may
// build it and any thread search it.
class PlaceSearch {
public:
    // `leading` are the database's provinces and centres, in the order they are to be shown;
    // a centre takes its Latin name, GeoNames id and population from its gazetteer place, which
    // is not listed again. The gazetteer, which must outlive the search, may be missing: then
    // only `leading` is searched.
    PlaceSearch(std::vector<Place> leading, const Gazetteer* gazetteer);

    struct Results {
        std::vector<Place> places;
        // More places match than the limit let through. The search stops at the first of
        // them: counting every match of one letter would cost more than a keystroke may.
        bool more { false };
    };
    // The first `limit` matches of the text; empty text matches nothing.
    Results search(std::string_view text, std::size_t limit) const;

private:
    void addKeys(std::string_view persian, std::string_view latin);
    Place placeAt(std::size_t entry) const;

    std::vector<Place> m_leading;
    const Gazetteer* m_gazetteer { nullptr };
    // Entry i of the search: a leading place below m_leading.size(), else the gazetteer's place
    // m_gazetteerIndex[i - m_leading.size()].
    std::vector<std::uint32_t> m_gazetteerIndex;
    // Every entry's folded names, each entry's begun by a '\n' at m_starts[entry], its names
    // parted by a '\1', so that a match never runs from one name into the next.
    std::string m_keys;
    std::vector<std::uint32_t> m_starts;
    std::vector<std::string> m_provinceNames;
};

}
