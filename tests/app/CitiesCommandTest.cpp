#include "FixtureDatabase.h"
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include "app/TodayReport.h"
#include "times/PrayerTimes.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace tamril {
namespace {

// `tamril cities` on a fresh data folder with the shipped database, each command a new process:
// what one saved, the next one finds.
class CitiesCommandTest : public ::testing::Test {
protected:
    test::ProgramRun cities(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "cities");
        arguments.insert(arguments.end(), { "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" });
        return test::runTamril(arguments);
    }

    std::string list()
    {
        auto run = cities({ "list" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    std::string scalar(const std::string& sql) const { return test::scalarIn(dataDir / "Documents" / "Icons", sql); }

    test::TemporaryDirectory temporary { "tamril-cities" };
    const std::filesystem::path& dataDir = temporary.path();
};

TEST_F(CitiesCommandTest, AddsCreatesMovesAndRemovesAsTheScreensDo)
{
    EXPECT_EQ(list(), "");
    EXPECT_EQ(cities({ "add", "تهران" }).exitCode, 0);
    // A province's name adds its centre; Arabic letter forms are folded as the search folds them.
    auto province = cities({ "add", "خراسان رضوي" });
    EXPECT_EQ(province.exitCode, 0) << province.err;
    EXPECT_EQ(province.out, "added مشهد (خراسان رضوی)\n");

    auto byPlace = cities({ "create", "فردیس", "--province", "البرز", "--lat", "۳۵٫۷۲", "--lon", "50,98" });
    EXPECT_EQ(byPlace.exitCode, 0) << byPlace.err;
    EXPECT_EQ(byPlace.out, "created فردیس (البرز)\n");
    auto byOffsets = cities({ "create", "ری", "--province", "تهران", "--offsets", "-1,0,0,0,1,2" });
    EXPECT_EQ(byOffsets.exitCode, 0) << byOffsets.err;
    EXPECT_EQ(list(), "1\tتهران\tتهران\tcentre\n2\tمشهد\tخراسان رضوی\tcentre\n3\tفردیس\tالبرز\tcoordinates\n"
                      "4\tری\tتهران\toffsets\n");
    EXPECT_EQ(scalar("SELECT Latitude || ',' || Longitude FROM tCoordinates"), "35.72,50.98");
    EXPECT_EQ(scalar("SELECT T1 || T5 || T6 FROM tTimes WHERE Date = 14000101"), "-112");

    // Its page, printed by a new process, holds the engine's times for its place.
    auto today = test::runTamril({ "today", "--latin", "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" });
    auto clock = PrayerTimes::day({ 1405, 1, 1 }, 35.72, 50.98);
    ASSERT_TRUE(clock);
    std::string page = "فردیس\n01 فروردین 1405\n";
    for (int k = 1; k <= 8; ++k)
        page += std::string(TodayReport::heading(k)) + ": " + (*clock)[static_cast<std::size_t>(k - 1)] + "\n";
    EXPECT_NE(today.out.find(page), std::string::npos) << today.out;

    EXPECT_EQ(cities({ "move", "فردیس", "1" }).exitCode, 0);
    EXPECT_EQ(cities({ "move", "ری", "2" }).exitCode, 0);
    EXPECT_EQ(list(), "1\tفردیس\tالبرز\tcoordinates\n2\tری\tتهران\toffsets\n3\tتهران\tتهران\tcentre\n"
                      "4\tمشهد\tخراسان رضوی\tcentre\n");
    // The first city of the list gets the reminders, rescheduled by every change.
    auto reminders = test::runTamril({ "reminders", "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" });
    EXPECT_NE(reminders.out.find("فردیس"), std::string::npos) << reminders.out;

    auto removed = cities({ "remove", "فردیس" });
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed فردیس (البرز)\n");
    EXPECT_EQ(cities({ "remove", "تهران" }).exitCode, 0);
    EXPECT_EQ(list(), "1\tری\tتهران\toffsets\n2\tمشهد\tخراسان رضوی\tcentre\n");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tCoordinates"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tStates WHERE Name = 'فردیس'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tStates WHERE Name = 'تهران'"), "2") << "a shipped city stays";
}

TEST_F(CitiesCommandTest, ErrorsSayWhyAndChangeNothing)
{
    ASSERT_EQ(cities({ "add", "تهران" }).exitCode, 0);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        { {}, 2, "cities needs an action" },
        { { "rename" }, 2, "unknown cities action 'rename'" },
        { { "add" }, 2, "usage: tamril cities add NAME" },
        { { "list", "extra" }, 2, "usage: tamril cities list" },
        { { "add", "تهران" }, 1, "تهران (تهران) is in your list already" },
        { { "add", "آتلانتیس" }, 1, "no city that is not in your list named 'آتلانتیس'" },
        { { "remove", "اصفهان" }, 1, "no city of your list named 'اصفهان'" },
        { { "move", "تهران", "2" }, 2, "position '2' is not in your list: give 1 to 1" },
        { { "move", "تهران", "first" }, 2, "position 'first' is not in your list" },
        { { "create", "کرج" }, 2, "needs --province P and either --offsets" },
        { { "create", "کرج", "--province", "البرز" }, 2, "needs --province P and either --offsets" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,6", "--lat", "35" }, 2, "either --offsets" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3" }, 2, "give six whole minutes" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,11" }, 2, "from -10 to 10" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,1.5" }, 2, "give six whole minutes" },
        { { "create", "کرج", "--province", "البرز", "--lat", "45", "--lon", "51" }, 2,
            "--lat 45 lies outside Iran: its cities lie from 25 to 40 degrees north" },
        { { "create", "کرج", "--province", "البرز", "--lat", "35", "--lon", "70" }, 2,
            "--lon 70 lies outside Iran: its cities lie from 44 to 64 degrees east" },
        { { "create", "کرج", "--province", "البرز", "--lat", "35" }, 2, "--lon '' is not a longitude" },
        { { "create", "کرج", "--province", "البرز", "--lat", "north", "--lon", "51" }, 2, "--lat 'north' is not a latitude" },
        { { "create", "کرج", "--province", "آتلانتیس", "--lat", "35", "--lon", "51" }, 1, "no province named 'آتلانتیس'" },
        { { "create", "کرج", "--province", "خراسان", "--lat", "35", "--lon", "51" }, 1, "'خراسان' names more than one province" },
        { { "add", "تهران", "--lat", "35" }, 2, "belong to cities create" },
    };
    std::string before = list();
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        auto run = cities(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(list(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tStates"), "62");
}

// A failure inside the save (here the disk refusing the place) leaves nothing behind.
TEST_F(CitiesCommandTest, ACreateThatFailsLeavesNothing)
{
    ASSERT_EQ(cities({ "add", "تهران" }).exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "Documents" / "Icons").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TRIGGER failing BEFORE INSERT ON tCoordinates BEGIN SELECT RAISE(ABORT, 'disk full'); END",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto run = cities({ "create", "کرج", "--province", "البرز", "--lat", "35.83", "--lon", "50.99" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("could not save the city; nothing was changed"), std::string::npos) << run.err;
    EXPECT_EQ(list(), "1\tتهران\tتهران\tcentre\n");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tStates"), "62");
}

}
}
