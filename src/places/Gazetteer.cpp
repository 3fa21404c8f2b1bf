/*
 * Maps the gazetteer file and reads places straight out of its bytes. Gazetteer::open checks the
 * sizes, the string offsets and the table indexes once, and the accessors rely on that and check
 * nothing again. They go from an index to a record, and from there to the strings, zone and
 * country tables. The object owns the mapping, so the string_views it returns last only as long as
 * the mapping does.
 */
#include "places/Gazetteer.h"

#include "places/CountryNames.h"
#include "places/PlacesFormat.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tamril {

using namespace places;

Result<Gazetteer> Gazetteer::open(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Error { 0, "cannot open the gazetteer " + file.string() };
    struct stat info {};
    void* map = MAP_FAILED;
    // An empty file cannot be mapped, so it keeps MAP_FAILED and ends in the same error as a
    // failed fstat. The mapping outlives the descriptor closed below.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return Error { 0, "cannot read the gazetteer " + file.string() };
    // From here the object owns the map, so each early return unmaps it through the destructor.
    Gazetteer gazetteer;
    gazetteer.m_map = map;
    gazetteer.m_mapSize = static_cast<std::size_t>(info.st_size);
    const auto* bytes = static_cast<const unsigned char*>(map);
    const std::size_t size = gazetteer.m_mapSize;
    const Error notOurs { 0, file.string() + " is not a gazetteer of this program" };
    if (size < headerSize || std::memcmp(bytes, magic, sizeof magic) != 0)
        return notOurs;
    gazetteer.m_places = readU32(bytes + 8);
    gazetteer.m_zones = readU32(bytes + 12);
    gazetteer.m_countries = readU32(bytes + 16);
    gazetteer.m_stringsSize = readU32(bytes + 20);
    // Sizes from the file are at most 2^32 each, so these sums cannot overflow.
    const std::size_t expected = headerSize + 4 * gazetteer.m_zones + 2 * gazetteer.m_countries
        + recordSize * gazetteer.m_places + gazetteer.m_stringsSize;
    // The size must match exactly: 2 zones, 3 countries, 10 places and 100 bytes of strings need
    // 28 + 8 + 6 + 260 + 100 = 402 bytes. Empty strings are refused because the next check reads
    // their last byte.
    if (expected != size || gazetteer.m_stringsSize == 0)
        return notOurs;
    gazetteer.m_zoneTable = bytes + headerSize;
    gazetteer.m_countryTable = gazetteer.m_zoneTable + 4 * gazetteer.m_zones;
    gazetteer.m_records = gazetteer.m_countryTable + 2 * gazetteer.m_countries;
    gazetteer.m_strings = reinterpret_cast<const char*>(gazetteer.m_records + recordSize * gazetteer.m_places);
    // With a NUL as the last byte, a string begun at any offset inside the section also ends
    // inside it.
    if (gazetteer.m_strings[gazetteer.m_stringsSize - 1] != '\0')
        return notOurs;
    for (std::size_t i = 0; i < gazetteer.m_zones; ++i)
        if (readU32(gazetteer.m_zoneTable + 4 * i) >= gazetteer.m_stringsSize)
            return notOurs;
    for (std::size_t i = 0; i < gazetteer.m_places; ++i) {
        const unsigned char* r = gazetteer.record(i);
        std::uint32_t names = readU32(r + namesAt);
        // The Persian name follows the Latin one's NUL, so both lie inside the strings.
        bool good = names < gazetteer.m_stringsSize
            && names + gazetteer.string(names).size() + 1 < gazetteer.m_stringsSize
            && readU16(r + zoneAt) < gazetteer.m_zones && r[countryAt] < gazetteer.m_countries;
        // For "Tehran" at offset 10 the Persian name starts at 10 + 6 + 1 = 17, which must still
        // be below m_stringsSize.
        if (!good)
            return notOurs;
    }
    return gazetteer;
}

// The members' default values are set first, so the assignment finds a null m_map and unmaps
// nothing.
Gazetteer::Gazetteer(Gazetteer&& other) noexcept { *this = std::move(other); }

Gazetteer& Gazetteer::operator=(Gazetteer&& other) noexcept
{
    if (this == &other)
        return *this;
    if (m_map)
        ::munmap(m_map, m_mapSize);
    // The source gives up its map, so that one destructor unmaps it, and its size() becomes 0. The
    // table pointers point into the mapping, not into the object, and stay valid when copied.
    m_map = std::exchange(other.m_map, nullptr);
    m_mapSize = std::exchange(other.m_mapSize, 0);
    m_places = std::exchange(other.m_places, 0);
    m_zones = other.m_zones;
    m_countries = other.m_countries;
    m_zoneTable = other.m_zoneTable;
    m_countryTable = other.m_countryTable;
    m_records = other.m_records;
    m_strings = other.m_strings;
    m_stringsSize = other.m_stringsSize;
    return *this;
}

Gazetteer::~Gazetteer()
{
    if (m_map)
        ::munmap(m_map, m_mapSize);
}

// Does no bounds check: `index` must be below size().
const unsigned char* Gazetteer::record(std::size_t index) const { return m_records + recordSize * index; }

std::string_view Gazetteer::string(std::uint32_t offset) const { return std::string_view(m_strings + offset); }

std::string_view Gazetteer::latinName(std::size_t index) const { return string(readU32(record(index) + namesAt)); }

double Gazetteer::latitude(std::size_t index) const
{
    // The cast to signed comes before the division, for southern latitudes: a stored 4294967196 is
    // -100, or -0.001 degrees.
    return static_cast<std::int32_t>(readU32(record(index) + latitudeAt)) / coordinateScale;
}

double Gazetteer::longitude(std::size_t index) const
{
    return static_cast<std::int32_t>(readU32(record(index) + longitudeAt)) / coordinateScale;
}

std::string_view Gazetteer::persianName(std::size_t index) const
{
    std::uint32_t names = readU32(record(index) + namesAt);
    return string(static_cast<std::uint32_t>(names + string(names).size() + 1));
}

std::string_view Gazetteer::country(std::size_t index) const
{
    // The code has no NUL after it, so the length 2 is given.
    return std::string_view(reinterpret_cast<const char*>(m_countryTable + 2 * record(index)[countryAt]), 2);
}

int Gazetteer::province(std::size_t index) const { return record(index)[provinceAt] & ~centreFlag; }

int Gazetteer::centreOf(std::size_t index) const
{
    // One byte holds both facts: 0x88 is the centre of province 8, while 0x08 is a place in
    // province 8 and gives 0 here.
    std::uint8_t province = record(index)[provinceAt];
    return (province & centreFlag) ? province & ~centreFlag : 0;
}

Place Gazetteer::place(std::size_t index) const
{
    const unsigned char* r = record(index);
    Place place;
    place.geonameId = readU32(r + idAt);
    place.latinName = latinName(index);
    place.name = persianName(index).empty() ? place.latinName : std::string(persianName(index));
    place.country = country(index);
    place.province = province(index);
    // The country's name at first; PlaceSearch::placeAt puts the province's name in its place for
    // Iran.
    place.where = CountryNames::persian(place.country);
    place.latitude = latitude(index);
    place.longitude = longitude(index);
    place.zone = string(readU32(m_zoneTable + 4 * readU16(r + zoneAt)));
    place.population = readU32(r + populationAt);
    // Read as signed, since land can lie below sea level; noElevation leaves the optional empty.
    if (auto elevation = static_cast<std::int16_t>(readU16(r + elevationAt)); elevation != noElevation)
        place.elevation = elevation;
    return place;
}

}
