#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tamril::places {

// The gazetteer file `Places`, made by tools/gazetteer and read in place (mapped, never parsed):
//   header     magic, then five little-endian u32: places, zones, countries, strings' size, 0
//   zones      u32 a zone: the offset of its IANA name in the strings
//   countries  two bytes a country: its ISO 3166 code
//   places     `recordSize` bytes a place, Iran's first, each part by population, largest first
//   strings    NUL-terminated UTF-8; a place's names are "Latin\0Persian\0" (Persian may be empty)
// Fixed-size records keep the file small and a place reachable by its index without an index of
// offsets; the order is the search's ranking, so a search stops at its first hits.
inline constexpr char magic[8] = { 'T', 'M', 'R', 'L', 'P', 'L', 'C', '1' };
inline constexpr std::size_t headerSize = 8 + 5 * 4;
inline constexpr std::size_t recordSize = 26;
// Record layout: offsets of its fields.
inline constexpr std::size_t idAt = 0; // u32 GeoNames id
inline constexpr std::size_t latitudeAt = 4; // i32, 1e-5 degrees north
inline constexpr std::size_t longitudeAt = 8; // i32, 1e-5 degrees east
inline constexpr std::size_t populationAt = 12; // u32
inline constexpr std::size_t elevationAt = 16; // i16 metres; noElevation when unknown
inline constexpr std::size_t zoneAt = 18; // u16 index into the zones
inline constexpr std::size_t countryAt = 20; // u8 index into the countries
inline constexpr std::size_t provinceAt = 21; // u8: the province's StateID in Iran, else 0; centreFlag if its centre
inline constexpr std::size_t namesAt = 22; // u32 offset of the names in the strings
inline constexpr std::int16_t noElevation = INT16_MIN;
inline constexpr std::uint8_t centreFlag = 0x80;
inline constexpr double coordinateScale = 100000.0;

inline std::uint32_t readU32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

inline std::uint16_t readU16(const unsigned char* at) { return std::uint16_t(at[0] | at[1] << 8); }

inline void writeU32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void writeU16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

}
