/*
 * Checks how IconsWriter produces the database file: that its output is reproducible and equal to
 * the built one, that it replaces what was there, and that a failed write leaves nothing behind.
 * Files are compared as raw bytes through bytesOf(), and the smaller tests use one centre and one
 * year from qom() to stay quick.
 */
#include "ShippedIcons.h"
#include "TempDirectory.h"
#include "base/ResultPrinting.h"
#include "times/CentreList.h"
#include "icons/IconsWriter.h"
#include "store/Migrations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tamril {
namespace {

// Binary mode keeps the bytes unchanged on every platform. A file that can't be opened gives an
// empty string.
std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A failed read is recorded as a test failure but does not stop the caller, which goes on with an
// empty list.
std::vector<Centre> shippedCentres()
{
    auto centres = CentreList::read(std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "data" / "centres.tsv");
    EXPECT_TRUE(centres) << centres.error().message;
    return std::move(centres).valueOr({});
}

TEST(IconsWriter, TheSameCentresGiveTheSameBytesAsTheBuild)
{
    TempDirectory dir;
    std::vector<Centre> centres = shippedCentres();
    std::string error;
    ASSERT_TRUE(IconsWriter::write(centres, dir.path() / "first", error)) << error;
    ASSERT_TRUE(IconsWriter::write(centres, dir.path() / "second", error)) << error;
    std::string first = bytesOf(dir.path() / "first");
    // Guards the comparisons below, which two empty strings would pass.
    EXPECT_GT(first.size(), 1000000u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two files of over a megabyte.
    EXPECT_TRUE(first == bytesOf(dir.path() / "second"));
    EXPECT_TRUE(first == bytesOf(ShippedIcons::shippedFile())) << "the build's Icons is not made from data/centres.tsv";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "first.partial"));
    // user_version sits at offset 60 of the header, big-endian.
    ASSERT_GT(first.size(), 64u);
    int version = 0;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise set all the
    // higher bits. Bytes 0, 0, 1, 2 give 258.
    for (int i = 60; i < 64; ++i)
        version = version << 8 | static_cast<unsigned char>(first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(version, Migrations::currentVersion()) << "the shipped file carries the current version";
}

Centre qom()
{
    Centre centre;
    centre.provinceId = 19;
    centre.centreId = 50;
    centre.province = "قم";
    centre.name = "قم";
    centre.latitude = 34.64;
    centre.longitude = 50.87;
    return centre;
}

TEST(IconsWriter, ReplacesAnExistingFileWhole)
{
    TempDirectory dir;
    auto file = dir.path() / "Icons";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the writer runs.
    std::ofstream(file) << "not a database";
    auto days = TimesTable::compute(qom(), 1404, 1404);
    ASSERT_TRUE(days);
    std::string error;
    ASSERT_TRUE(IconsWriter::write({ qom() }, { *days }, file, error)) << error;
    // The length is given because the header ends in a zero byte, where a plain C string would
    // stop at 15.
    EXPECT_EQ(bytesOf(file).substr(0, 16), std::string("SQLite format 3\0", 16));

    MyDB db(dir.path() / "Documents", dir.path());
    // One centre for 1404, a common year, makes 365 rows.
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE StateID = 50"), "365");
    EXPECT_EQ(db.ExecuteScaler("SELECT Name FROM tStates WHERE StateID = 19"), "قم");
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tSetting"), "1");
}

TEST(IconsWriter, FailsWithoutLeavingAFile)
{
    TempDirectory dir;
    std::string error;
    auto file = dir.path() / "missing" / "Icons";
    // Valid days, so the first failure comes from the missing directory alone.
    auto days = TimesTable::compute(qom(), 1404, 1404);
    ASSERT_TRUE(days);
    EXPECT_FALSE(IconsWriter::write({ qom() }, { *days }, file, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    // Cleared so that the first message can't satisfy the second check.
    error.clear();
    // The same centre twice, with days for only one.
    EXPECT_FALSE(IconsWriter::write({ qom(), qom() }, { *days }, dir.path() / "Icons", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Icons"));
}

}
}
