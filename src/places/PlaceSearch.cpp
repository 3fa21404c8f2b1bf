/*
 * Searches folded names by scanning one long string, m_keys, for the folded query. The constructor
 * lays the leading places and then the gazetteer's into it in ranking order, so hits come out
 * already ranked. A hit's offset leads through m_starts to an entry number, which placeAt turns
 * into a Place.
 */
#include "places/PlaceSearch.h"

#include "calendar/Utility.h"

#include <cstring>

namespace tamril {

PlaceSearch::PlaceSearch(std::vector<Place> leading, const Gazetteer* gazetteer)
    : m_leading(std::move(leading))
    , m_gazetteer(gazetteer)
{
    std::vector<bool> centreTaken;
    if (m_gazetteer) {
        for (std::size_t i = 0; i < m_gazetteer->size(); ++i) {
            int centre = m_gazetteer->centreOf(i);
            if (centre == 0)
                continue;
            // Runs before the keys are made, because addKeys below needs the Latin name taken
            // here. The leading place keeps its own name, coordinates and zone.
            for (Place& place : m_leading) {
                if (place.kind != Place::Kind::Centre || place.province != centre)
                    continue;
                Place found = m_gazetteer->place(i);
                place.latinName = found.latinName;
                place.geonameId = found.geonameId;
                place.population = found.population;
                place.elevation = found.elevation;
            }
        }
    }
    for (const Place& place : m_leading) {
        if (place.kind == Place::Kind::Province) {
            // The StateID is the index; numbers that no province uses stay empty strings, which
            // placeAt tests for.
            if (m_provinceNames.size() <= static_cast<std::size_t>(place.stateId))
                m_provinceNames.resize(static_cast<std::size_t>(place.stateId) + 1);
            m_provinceNames[static_cast<std::size_t>(place.stateId)] = place.name;
        }
        addKeys(place.name, place.latinName);
    }
    if (!m_gazetteer)
        return;
    m_gazetteerIndex.reserve(m_gazetteer->size());
    m_keys.reserve(m_gazetteer->size() * 24);
    for (std::size_t i = 0; i < m_gazetteer->size(); ++i) {
        if (m_gazetteer->centreOf(i) != 0)
            continue;
        // Grows in step with m_starts: after 62 leading places, entry 65 is m_gazetteerIndex[3].
        m_gazetteerIndex.push_back(static_cast<std::uint32_t>(i));
        addKeys(m_gazetteer->persianName(i), m_gazetteer->latinName(i));
    }
}

void PlaceSearch::addKeys(std::string_view persian, std::string_view latin)
{
    // Taken before the text is added: folded names "ab" and "cd" fill 1 + 2 + 1 + 2 = 6 bytes, so
    // the next entry starts 6 further on.
    m_starts.push_back(static_cast<std::uint32_t>(m_keys.size()));
    m_keys += '\n';
    m_keys += Utility::foldForSearch(persian);
    m_keys += '\1';
    m_keys += Utility::foldForSearch(latin);
}

Place PlaceSearch::placeAt(std::size_t entry) const
{
    if (entry < m_leading.size())
        return m_leading[entry];
    Place place = m_gazetteer->place(m_gazetteerIndex[entry - m_leading.size()]);
    auto province = static_cast<std::size_t>(place.province);
    if (place.country == "IR" && province < m_provinceNames.size() && !m_provinceNames[province].empty())
        place.where = m_provinceNames[province];
    return place;
}

PlaceSearch::Results PlaceSearch::search(std::string_view text, std::size_t limit) const
{
    Results results;
    std::string key = Utility::foldForSearch(text);
    if (key.empty())
        return results;
    const char* begin = m_keys.data();
    const char* end = begin + m_keys.size();
    std::size_t entry = 0;
    for (const char* at = begin; at < end;) {
        const void* hit = ::memmem(at, static_cast<std::size_t>(end - at), key.data(), key.size());
        if (!hit)
            break;
        auto offset = static_cast<std::uint32_t>(static_cast<const char*>(hit) - begin);
        // Hits come in order, so the entry holding one lies at or after the last one's.
        while (entry + 1 < m_starts.size() && m_starts[entry + 1] <= offset)
            ++entry;
        // Tested before adding, so `more` needs a real extra match: with limit 2, two matches
        // leave it false and a third sets it.
        if (results.places.size() == limit) {
            results.more = true;
            break;
        }
        results.places.push_back(placeAt(entry));
        // Going on from the next entry lists a place once, even when both its names match.
        at = entry + 1 < m_starts.size() ? begin + m_starts[entry + 1] : end;
    }
    return results;
}

}
