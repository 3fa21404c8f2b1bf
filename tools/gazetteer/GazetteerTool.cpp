#include "gazetteer/GazetteerTool.h"

#include "gazetteer/PersianName.h"
#include "places/CountryNames.h"
#include "places/PlacesFormat.h"
#include "times/TabFields.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace tamril {

namespace {

// cities1000.txt's columns (GeoNames' "geoname" table).
enum Column { Id = 0, Name = 1, AsciiName = 2, Alternates = 3, Latitude = 4, Longitude = 5, FeatureCode = 7,
    Country = 8, Admin1 = 10, Population = 14, Elevation = 15, Dem = 16, Zone = 17, Columns = 19 };

struct Source {
    Place place;
    std::string asciiName;
    std::string alternates;
    std::string featureCode;
    std::string admin1;
};

std::optional<Source> parse(std::string_view line, std::size_t lineNumber, std::string& error)
{
    auto fields = tabFields(line);
    Source source;
    Place& place = source.place;
    double latitude = 0, longitude = 0;
    long long population = 0;
    bool good = fields.size() == Columns && readNumber(fields[Id], place.geonameId) && readNumber(fields[Latitude], latitude)
        && readNumber(fields[Longitude], longitude) && std::abs(latitude) <= 90 && std::abs(longitude) <= 180
        && fields[Country].size() == 2 && !fields[Zone].empty() && !fields[Name].empty()
        && (fields[Population].empty() || (readNumber(fields[Population], population) && population >= 0));
    if (!good) {
        error = "line " + std::to_string(lineNumber) + " is not a place of cities1000";
        return std::nullopt;
    }
    place.latinName = fields[Name];
    place.country = fields[Country];
    place.latitude = latitude;
    place.longitude = longitude;
    place.zone = fields[Zone];
    place.population = static_cast<std::uint32_t>(std::min<long long>(population, UINT32_MAX));
    // The surveyed elevation where there is one, else the terrain model's (-9999 over the sea).
    int elevation = 0;
    if (readNumber(fields[Elevation], elevation) || (readNumber(fields[Dem], elevation) && elevation != -9999))
        place.elevation = std::clamp(elevation, -32000, 32000);
    source.asciiName = fields[AsciiName];
    source.alternates = fields[Alternates];
    source.featureCode = fields[FeatureCode];
    source.admin1 = fields[Admin1];
    return source;
}

bool ranksBefore(const Source& a, const Source& b)
{
    bool iranA = a.place.country == "IR", iranB = b.place.country == "IR";
    if (iranA != iranB)
        return iranA;
    if (a.place.population != b.place.population)
        return a.place.population > b.place.population;
    return a.place.geonameId < b.place.geonameId;
}

// ICU's names first: a place that names its zone takes the zone's city, one that bears its
// country's name (Singapore, Kuwait) the country's; only the largest such place, the one meant.
void namePlaces(std::vector<Source>& sources)
{
    std::set<std::string> zonesNamed;
    std::set<std::string> countriesNamed;
    for (Source& source : sources) {
        Place& place = source.place;
        std::string persian;
        std::string city = place.zone.substr(place.zone.rfind('/') + 1);
        std::replace(city.begin(), city.end(), '_', ' ');
        if ((city == place.latinName || city == source.asciiName) && zonesNamed.insert(place.zone).second)
            persian = PersianName::exemplarCity(place.zone);
        if (persian.empty() && !countriesNamed.count(place.country)
            && CountryNames::english(place.country) == place.latinName) {
            countriesNamed.insert(place.country);
            persian = PersianName::country(place.country);
        }
        if (persian.empty())
            persian = PersianName::fromAlternates(source.alternates);
        place.name = persian;
        place.where = PersianName::country(place.country);
    }
}

}

std::optional<GazetteerTool::Result> GazetteerTool::read(std::string_view text, const std::vector<Centre>& table, std::string& error)
{
    std::vector<Source> sources;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty())
            continue;
        auto source = parse(line, lineNumber, error);
        if (!source)
            return std::nullopt;
        sources.push_back(std::move(*source));
    }
    std::stable_sort(sources.begin(), sources.end(), ranksBefore);

    // A centre of the table is the seat that GeoNames lists at its coordinates; its division is
    // its province's.
    std::map<std::string, int> provinceOfDivision;
    std::map<std::uint32_t, int> centreOfPlace;
    for (const Centre& centre : table) {
        const Source* seat = nullptr;
        for (const Source& source : sources)
            if (source.place.country == "IR" && source.featureCode.starts_with("PPL")
                && std::abs(source.place.latitude - centre.latitude) < 0.001
                && std::abs(source.place.longitude - centre.longitude) < 0.001)
                seat = &source;
        if (!seat || (seat->featureCode != "PPLA" && seat->featureCode != "PPLC")) {
            error = "the centre " + centre.name + " is not a seat of a province in cities1000";
            return std::nullopt;
        }
        if (!provinceOfDivision.emplace(seat->admin1, centre.provinceId).second) {
            error = "two centres lie in GeoNames' division " + seat->admin1;
            return std::nullopt;
        }
        centreOfPlace[seat->place.geonameId] = centre.provinceId;
    }
    Result result;
    for (Source& source : sources) {
        if (source.place.country != "IR")
            continue;
        auto province = provinceOfDivision.find(source.admin1);
        if (province == provinceOfDivision.end()) {
            error = source.place.latinName + " lies in GeoNames' division '" + source.admin1 + "' of Iran, which has no centre";
            return std::nullopt;
        }
        source.place.province = province->second;
    }
    namePlaces(sources);
    for (Source& source : sources) {
        auto centre = centreOfPlace.find(source.place.geonameId);
        result.centres.push_back(centre == centreOfPlace.end() ? 0 : centre->second);
        result.places.push_back(std::move(source.place));
    }
    return result;
}

bool GazetteerTool::write(const Result& result, const std::string& file, std::string& error)
{
    using namespace places;
    std::string strings(1, '\0');
    std::map<std::string, std::uint32_t> zoneOffsets;
    std::vector<std::string> zones;
    std::vector<std::string> countries;
    std::map<std::string, std::size_t> zoneIndex, countryIndex;
    for (const Place& place : result.places) {
        if (zoneIndex.emplace(place.zone, zones.size()).second)
            zones.push_back(place.zone);
        if (countryIndex.emplace(place.country, countries.size()).second)
            countries.push_back(place.country);
    }
    if (zones.size() > UINT16_MAX || countries.size() > UINT8_MAX || result.places.size() > UINT32_MAX) {
        error = "too many zones or countries for the file";
        return false;
    }
    std::string header(headerSize, '\0');
    std::string tables(4 * zones.size() + 2 * countries.size(), '\0');
    auto* tableBytes = reinterpret_cast<unsigned char*>(tables.data());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        writeU32(tableBytes + 4 * i, static_cast<std::uint32_t>(strings.size()));
        strings += zones[i];
        strings += '\0';
    }
    for (std::size_t i = 0; i < countries.size(); ++i)
        std::memcpy(tableBytes + 4 * zones.size() + 2 * i, countries[i].data(), 2);
    std::string records(recordSize * result.places.size(), '\0');
    for (std::size_t i = 0; i < result.places.size(); ++i) {
        const Place& place = result.places[i];
        auto* r = reinterpret_cast<unsigned char*>(records.data()) + recordSize * i;
        writeU32(r + idAt, place.geonameId);
        writeU32(r + latitudeAt, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(place.latitude * coordinateScale))));
        writeU32(r + longitudeAt, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(place.longitude * coordinateScale))));
        writeU32(r + populationAt, place.population);
        writeU16(r + elevationAt, static_cast<std::uint16_t>(place.elevation ? static_cast<std::int16_t>(*place.elevation) : noElevation));
        writeU16(r + zoneAt, static_cast<std::uint16_t>(zoneIndex[place.zone]));
        r[countryAt] = static_cast<unsigned char>(countryIndex[place.country]);
        int centre = i < result.centres.size() ? result.centres[i] : 0;
        r[provinceAt] = static_cast<unsigned char>(centre ? centre | centreFlag : place.province);
        writeU32(r + namesAt, static_cast<std::uint32_t>(strings.size()));
        strings += place.latinName;
        strings += '\0';
        strings += place.name;
        strings += '\0';
    }
    if (strings.size() > UINT32_MAX) {
        error = "the names do not fit the file";
        return false;
    }
    std::memcpy(header.data(), magic, sizeof magic);
    auto* headerBytes = reinterpret_cast<unsigned char*>(header.data());
    writeU32(headerBytes + 8, static_cast<std::uint32_t>(result.places.size()));
    writeU32(headerBytes + 12, static_cast<std::uint32_t>(zones.size()));
    writeU32(headerBytes + 16, static_cast<std::uint32_t>(countries.size()));
    writeU32(headerBytes + 20, static_cast<std::uint32_t>(strings.size()));
    std::string temporary = file + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << header << tables << records << strings;
        out.close();
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, file, renamed);
    if (renamed) {
        error = "cannot put " + file + " in place: " + renamed.message();
        return false;
    }
    return true;
}

int GazetteerTool::main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: gazetteer <cities1000.txt> <centres.tsv> <output file>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "gazetteer: cannot read " << argv[1] << "\n";
        return 1;
    }
    auto table = CentreList::read(argv[2]);
    std::string error = table ? "" : table.error().message;
    auto result = table ? read(text.str(), *table, error) : std::nullopt;
    if (!result || !write(*result, argv[3], error)) {
        std::cerr << "gazetteer: " << error << "\n";
        return 1;
    }
    std::size_t persian = 0;
    for (const Place& place : result->places)
        persian += !place.name.empty();
    std::cout << result->places.size() << " places, " << persian << " with a Persian name\n";
    return 0;
}

}
