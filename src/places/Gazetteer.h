#pragma once

#include "base/Result.h"
#include "places/Place.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tamril {

// The read-only gazetteer file beside the database, mapped into memory as it is: opening it reads
// nothing but its header and checks that every record points inside it.
class Gazetteer {
public:
    // The file's name in the resources folder.
    static constexpr const char* fileName = "Places";

    static Result<Gazetteer> open(const std::filesystem::path& file);
    Gazetteer(Gazetteer&&) noexcept;
    Gazetteer& operator=(Gazetteer&&) noexcept;
    ~Gazetteer();

    std::size_t size() const { return m_places; }
    // The index-th place: Iran's first, each part by population, largest first.
    Place place(std::size_t index) const;
    std::string_view latinName(std::size_t index) const;
    // Degrees north and east, without making the whole place.
    double latitude(std::size_t index) const;
    double longitude(std::size_t index) const;
    // Empty when GeoNames and ICU give it none.
    std::string_view persianName(std::size_t index) const;
    std::string_view country(std::size_t index) const;
    int province(std::size_t index) const;
    // The province whose centre this place is, or 0.
    int centreOf(std::size_t index) const;

private:
    Gazetteer() = default;
    const unsigned char* record(std::size_t index) const;
    std::string_view string(std::uint32_t offset) const;

    void* m_map { nullptr };
    std::size_t m_mapSize { 0 };
    std::size_t m_places { 0 };
    std::size_t m_zones { 0 };
    std::size_t m_countries { 0 };
    const unsigned char* m_zoneTable { nullptr };
    const unsigned char* m_countryTable { nullptr };
    const unsigned char* m_records { nullptr };
    const char* m_strings { nullptr };
    std::size_t m_stringsSize { 0 };
};

}
