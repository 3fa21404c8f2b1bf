#include "app/TemporaryDirectory.h"

#include "gazetteer/GazetteerTool.h"
#include "gazetteer/PersianName.h"
#include "places/Gazetteer.h"
#include "places/PlacesFormat.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tamril {
namespace {

struct Line {
    const char* id;
    const char* name;
    const char* alternates;
    const char* latitude;
    const char* longitude;
    const char* featureCode;
    const char* country;
    const char* admin1;
    const char* population;
    const char* elevation;
    const char* dem;
    const char* zone;
};

// A line of cities1000.txt, GeoNames' nineteen columns.
std::string line(const Line& l)
{
    return std::string(l.id) + "\t" + l.name + "\t" + l.name + "\t" + l.alternates + "\t" + l.latitude + "\t" + l.longitude
        + "\tP\t" + l.featureCode + "\t" + l.country + "\t\t" + l.admin1 + "\t\t\t\t" + l.population + "\t" + l.elevation
        + "\t" + l.dem + "\t" + l.zone + "\t2020-01-01\n";
}

// Two provinces of Iran with their seats, a town of one of them, and places abroad whose names
// come from ICU, from GeoNames' Persian spelling, from a Persian spelling that Arabic sources
// share, or from nowhere (only Urdu forms).
const Line fixture[] = {
    { "2911298", "Hamburg", "\u0647\u0627\u0645\u0628\u0648\u0631\u063A,\u0647\u0627\u0645\u0628\u0648\u0631\u06AF,\u06C1ymbrg,\u06C1\u06CC\u0645\u0628\u0631\u06AF", "53.55073", "9.99302", "PPLA", "DE", "04", "1739117", "", "2", "Europe/Berlin" },
    { "418863", "Isfahan", "\u0623\u0635\u0641\u0647\u0627\u0646,\u0626\u0633\u0641\u0623\u06BE\u0627\u0646,\u0627\u0635\u0641\u0647\u0627\u0646,\u0627\u06CC\u0635\u0641\u0627\u0647\u0627\u0646", "32.65246", "51.67462", "PPLA", "IR", "28", "1547164", "", "1578", "Asia/Tehran" },
    { "6861211", "K\u0101sh\u0101n", "Kashan,\u0643\u0627\u0634\u0627\u0646", "33.99728", "51.44158", "PPLA2", "IR", "28", "0", "", "936", "Asia/Tehran" },
    { "6167865", "Toronto", "Toronto,\u062A\u0648\u0631\u0648\u0646\u062A\u0648", "43.70011", "-79.4163", "PPLA", "CA", "08", "2600000", "175", "", "America/Toronto" },
    { "1880252", "Singapore", "\u0633\u0646\u063A\u0627\u0641\u0648\u0631\u0629", "1.28967", "103.85007", "PPLC", "SG", "", "3547809", "", "23", "Asia/Singapore" },
    { "1172451", "Lahore", "\u0644\u0627\u06C1\u0648\u0631,\u0644\u0627\u06BE\u0648\u0631", "31.558", "74.35071", "PPLA", "PK", "04", "6310888", "", "-9999", "Asia/Karachi" },
    { "112931", "Tehran", "\u062A\u064E\u0647\u0652\u0631\u0627\u0646", "35.69439", "51.42151", "PPLC", "IR", "26", "7153309", "", "1178", "Asia/Tehran" },
};

const char* centres = "4\t35\t\u0627\u0635\u0641\u0647\u0627\u0646\t\u0627\u0635\u0641\u0647\u0627\u0646\t32.65246\t51.67462\n"
                      "8\t39\t\u062A\u0647\u0631\u0627\u0646\t\u062A\u0647\u0631\u0627\u0646\t35.69439\t51.42151\n";

std::string text(std::initializer_list<Line> lines)
{
    std::string result;
    for (const Line& l : lines)
        result += line(l);
    return result;
}

std::optional<GazetteerTool::Result> readFixture(std::string& error)
{
    std::string all;
    for (const Line& l : fixture)
        all += line(l);
    auto table = CentreList::parse(centres);
    EXPECT_TRUE(table) << table.error().message;
    return table ? GazetteerTool::read(all, *table, error) : std::nullopt;
}

const Place* byId(const GazetteerTool::Result& result, std::uint32_t id)
{
    for (const Place& place : result.places)
        if (place.geonameId == id)
            return &place;
    return nullptr;
}

TEST(GazetteerToolTest, ChoosesPersianNamesIcuFirst)
{
    std::string error;
    auto result = readFixture(error);
    ASSERT_TRUE(result) << error;
    struct Case {
        std::uint32_t id;
        const char* name;
    };
    const Case cases[] = {
        { 2911298, "\u0647\u0627\u0645\u0628\u0648\u0631\u06AF" }, // Persian's گ, not Arabic's غ nor Urdu's forms
        { 418863, "\u0627\u0635\u0641\u0647\u0627\u0646" }, // the spelling two sources share
        { 6861211, "\u06A9\u0627\u0634\u0627\u0646" }, // Arabic kaf folded
        { 6167865, "\u062A\u0648\u0631\u0646\u062A\u0648" }, // ICU's city of America/Toronto over GeoNames'
        { 1880252, "\u0633\u0646\u06AF\u0627\u067E\u0648\u0631" }, // ICU's country over GeoNames' Arabic
        { 1172451, "" }, // only Urdu forms: none
        { 112931, "\u062A\u0647\u0631\u0627\u0646" }, // without its vowel marks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Place* place = byId(*result, c.id);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->name, c.name);
    }
    EXPECT_EQ(byId(*result, 2911298)->where, "\u0622\u0644\u0645\u0627\u0646"); // آلمان, from ICU
}

TEST(GazetteerToolTest, RanksIranFirstAndMapsProvincesByTheirSeats)
{
    std::string error;
    auto result = readFixture(error);
    ASSERT_TRUE(result) << error;
    std::vector<std::uint32_t> order;
    for (const Place& place : result->places)
        order.push_back(place.geonameId);
    EXPECT_EQ(order, (std::vector<std::uint32_t> { 112931, 418863, 6861211, 1172451, 1880252, 6167865, 2911298 }));
    EXPECT_EQ(result->centres, (std::vector<int> { 8, 4, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(byId(*result, 6861211)->province, 4); // Kashan lies in Isfahan's division
    EXPECT_EQ(byId(*result, 112931)->province, 8);
    EXPECT_EQ(byId(*result, 2911298)->province, 0);

    // A division of Iran without a centre, or a centre that GeoNames does not seat, is an error.
    auto table = CentreList::parse(centres);
    ASSERT_TRUE(table);
    std::string stray = text({ fixture[1], fixture[6],
        { "1", "Stray", "", "30", "50", "PPL", "IR", "99", "1000", "", "0", "Asia/Tehran" } });
    EXPECT_FALSE(GazetteerTool::read(stray, *table, error));
    EXPECT_NE(error.find("'99'"), std::string::npos) << error;
    EXPECT_FALSE(GazetteerTool::read(text({ fixture[1] }), *table, error));
    EXPECT_NE(error.find("\u062A\u0647\u0631\u0627\u0646"), std::string::npos) << error;
    EXPECT_FALSE(GazetteerTool::read("1\tonly two\n", *table, error));
}

TEST(GazetteerToolTest, TheFileReadsBackWhatWasWritten)
{
    std::string error;
    auto result = readFixture(error);
    ASSERT_TRUE(result) << error;
    test::TemporaryDirectory folder("tamril-gazetteer");
    auto file = folder.path() / "Places";
    ASSERT_TRUE(GazetteerTool::write(*result, file.string(), error)) << error;
    auto gazetteer = Gazetteer::open(file);
    ASSERT_TRUE(gazetteer) << gazetteer.error().message;
    ASSERT_EQ(gazetteer->size(), result->places.size());
    for (std::size_t i = 0; i < gazetteer->size(); ++i) {
        const Place& written = result->places[i];
        Place read = gazetteer->place(i);
        SCOPED_TRACE(written.latinName);
        EXPECT_EQ(read.geonameId, written.geonameId);
        EXPECT_EQ(read.latinName, written.latinName);
        EXPECT_EQ(read.name, written.name.empty() ? written.latinName : written.name);
        EXPECT_EQ(read.country, written.country);
        EXPECT_EQ(read.province, written.province);
        EXPECT_EQ(gazetteer->centreOf(i), result->centres[i]);
        EXPECT_DOUBLE_EQ(read.latitude, written.latitude);
        EXPECT_DOUBLE_EQ(read.longitude, written.longitude);
        EXPECT_EQ(read.zone, written.zone);
        EXPECT_EQ(read.population, written.population);
        EXPECT_EQ(read.elevation, written.elevation);
    }
    // The surveyed elevation first, the terrain model's otherwise, none over the sea.
    EXPECT_EQ(byId(*result, 6167865)->elevation, 175);
    EXPECT_EQ(byId(*result, 418863)->elevation, 1578);
    EXPECT_EQ(byId(*result, 1172451)->elevation, std::nullopt);

    // A file cut short or of another kind is refused, never read past its end.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto damaged = folder.path() / "Damaged";
    for (std::size_t size : { std::size_t(0), std::size_t(10), bytes.size() - 1 }) {
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes.substr(0, size);
        EXPECT_FALSE(Gazetteer::open(damaged)) << size;
    }
    std::string otherKind = bytes;
    otherKind[0] = 'X';
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << otherKind;
    EXPECT_FALSE(Gazetteer::open(damaged));
    EXPECT_FALSE(Gazetteer::open(folder.path() / "Missing"));
    // A place whose names would lie past the end of the file, in a file of the right size.
    std::string pointingOut = bytes;
    auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t names = places::headerSize + 4 * places::readU32(header + 12) + 2 * places::readU32(header + 16) + places::namesAt;
    places::writeU32(reinterpret_cast<unsigned char*>(pointingOut.data()) + names, places::readU32(header + 20) - 2);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << pointingOut;
    EXPECT_FALSE(Gazetteer::open(damaged));
}

TEST(GazetteerToolTest, PersianLettersOnly)
{
    EXPECT_TRUE(PersianName::isPersian("\u062E\u0631\u0645\u200C\u0622\u0628\u0627\u062F"));
    for (const char* foreign : { "\u0644\u0627\u06C1\u0648\u0631", "\u0679\u0648\u0631\u0646\u0679\u0648", "\u0688\u06CC",
             "\u0688\u0691", "\u06BA", "\u06D2", "Cabul - \u06A9\u0627\u0628\u0644", "\u0648\u0627\u0646\u060C \u0627\u0646", " " })
        EXPECT_FALSE(PersianName::isPersian(foreign)) << foreign;
}

}
}
