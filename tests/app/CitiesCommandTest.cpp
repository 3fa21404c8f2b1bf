#include "ChildProcess.h"
#include "FixtureDatabase.h"
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include "app/TodayReport.h"
#include "times/PrayerTimes.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

namespace tamril {
namespace {

// `tamril cities` on a fresh data folder with the shipped database, each command a new process:
// what one saved, the next one finds.
class CitiesCommandTest : public ::testing::Test {
protected:
    // The folder and the clock come first, so that the arguments may end the options with "--".
    std::vector<std::string> withFolderAndClock(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> all { "cities", "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" };
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    }

    test::ProgramRun cities(const std::vector<std::string>& arguments) { return test::runTamril(withFolderAndClock(arguments)); }

    std::string list()
    {
        auto run = cities({ "list" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    std::filesystem::path database() const { return dataDir / "Documents" / "Icons"; }
    // On a connection that may write, so that what a killed change left in the journal is rolled back.
    std::string scalar(const std::string& sql) const { return test::scalarIn(database(), sql, true); }

    // `tamril cities ...` started, not waited for.
    std::unique_ptr<test::Process> start(const std::vector<std::string>& arguments, const std::string& logName)
    {
        auto all = withFolderAndClock(arguments);
        all.insert(all.begin(), TAMRIL_TEST_PROGRAM);
        return std::make_unique<test::Process>(all, test::Environment {}, temporary.path() / logName);
    }

    // The shipped centres' names, in StateID order.
    std::vector<std::string> centres(int count)
    {
        list(); // puts the working copy in place
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(
                scalar("SELECT Name FROM tStates WHERE IsCenter = 1 ORDER BY StateID LIMIT 1 OFFSET " + std::to_string(i)));
        return names;
    }

    // Every row that the statement `kind` (UPDATE, INSERT, DELETE) writes to the table takes a
    // while, as on a slow disk, so that a change of several statements is often caught between them.
    void slowDown(const std::string& kind, const std::string& table)
    {
        test::executeIn(database(), "CREATE TRIGGER slow" + kind + table + " AFTER " + kind + " ON " + table
                + " BEGIN SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                  "WHERE x < 30000) SELECT x FROM c); END");
    }

    // The list's names in list order, "|"-separated.
    std::string order() const
    {
        return scalar("SELECT COALESCE(group_concat(Name, '|'), '') FROM (SELECT Name FROM tSelectedStates INNER JOIN "
                      "tStates USING (StateID) ORDER BY Ordering)");
    }

    // What no change may ever leave: two cities in one place, a created city out of the list but
    // still in the tables (or its times or place without it), a selection of nothing.
    std::string brokenRules() const
    {
        return scalar("SELECT (SELECT COUNT(*) - COUNT(DISTINCT Ordering) FROM tSelectedStates) || ' shared places, ' || "
                      "(SELECT COUNT(*) FROM tStates WHERE StateID > 62 AND StateID NOT IN (SELECT StateID FROM "
                      "tSelectedStates)) || ' created cities out of the list, ' || "
                      "((SELECT COUNT(*) FROM tTimes WHERE StateID > 62 AND StateID NOT IN (SELECT StateID FROM tStates)) "
                      "+ (SELECT COUNT(*) FROM tCoordinates WHERE StateID NOT IN (SELECT StateID FROM tStates)) "
                      "+ (SELECT COUNT(*) FROM tSelectedStates WHERE StateID NOT IN (SELECT StateID FROM tStates))) "
                      "|| ' rows of no city'");
    }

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
    std::string page = "فردیس\n01 فروردین 1405\nقبله: 217 درجه از شمال، 1924 کیلومتر تا کعبه\n";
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
        // A name no city of the database and no place of the gazetteer has.
        { { "add", "ناکجاآبادستان" }, 1, "no city that is not in your list named 'ناکجاآبادستان'" },
        { { "remove", "اصفهان" }, 1, "no city of your list named 'اصفهان'" },
        { { "move", "تهران", "2" }, 2, "position '2' is not in your list: give 1 to 1" },
        { { "move", "تهران", "first" }, 2, "position 'first' is not in your list" },
        { { "create", "کرج" }, 2, "needs --province P and either --offsets" },
        { { "create", "کرج", "--province", "البرز" }, 2, "needs --province P and either --offsets" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,6", "--lat", "35" }, 2, "either --offsets" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3" }, 2, "give six whole minutes" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,11" }, 2, "from -10 to 10" },
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,1.5" }, 2, "give six whole minutes" },
        { { "create", "کرج", "--province", "البرز", "--lat", "95", "--lon", "51" }, 2,
            "--lat 95 is not on Earth: give -90 (south) to 90 (north)" },
        { { "create", "کرج", "--province", "البرز", "--lat", "35", "--lon", "190" }, 2,
            "--lon 190 is not on Earth: give -180 (west) to 180 (east)" },
        { { "create", "کرج", "--province", "البرز", "--lat", "35" }, 2, "--lon '' is not a longitude" },
        { { "create", "کرج", "--province", "البرز", "--lat", "north", "--lon", "51" }, 2, "--lat 'north' is not a latitude" },
        { { "create", "کرج", "--province", "آتلانتیس", "--lat", "35", "--lon", "51" }, 1, "no province named 'آتلانتیس'" },
        { { "create", "کرج", "--province", "خراسان", "--lat", "35", "--lon", "51" }, 1, "'خراسان' names more than one province" },
        { { "add", "تهران", "--lat", "35" }, 2, "belong to cities create" },
        // No two cities of a province share a name, however its letters were typed.
        { { "create", "کرج", "--province", "البرز", "--offsets", "1,2,3,4,5,6" }, 1, "البرز has a city named کرج already" },
        { { "create", " كرج", "--province", "البرز", "--lat", "35.8", "--lon", "51" }, 1, "has a city named کرج already" },
        // A name must show as one, on one line.
        { { "create", "   ", "--province", "البرز", "--offsets", "1,2,3,4,5,6" }, 2, "a city's name can't be blank" },
        { { "create", "\u200c\u00a0", "--province", "البرز", "--lat", "35", "--lon", "51" }, 2, "can't be blank" },
        { { "add", " " }, 2, "a city's name can't be blank: give the name of a city (tamril cities add NAME [--country C | --province P])" },
        { { "remove", "\t" }, 2, "can't be blank" },
        { { "move", "  ", "1" }, 2, "can't be blank" },
        { { "create", "کرج\nمهرشهر", "--province", "البرز", "--offsets", "1,2,3,4,5,6" }, 2,
            "a city's name can't hold a control character (a line break, a tab)" },
        { { "create", "کرج\t", "--province", "البرز", "--offsets", "1,2,3,4,5,6" }, 2, "can't hold a control character" },
        { { "create", "\xD9\xFF", "--province", "البرز", "--offsets", "1,2,3,4,5,6" }, 2, "the name is not UTF-8 text" },
        { { "remove", "-Foo" }, 2, "unknown option '-Foo'" },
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

    auto run = cities({ "create", "مهرشهر", "--province", "البرز", "--lat", "35.83", "--lon", "50.99" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("could not save the city; nothing was changed"), std::string::npos) << run.err;
    EXPECT_EQ(list(), "1\tتهران\tتهران\tcentre\n");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tStates"), "62");
}

using namespace std::chrono_literals;

// After "--", a word beginning with '-' is a name like any other.
TEST_F(CitiesCommandTest, ANameBeginningWithADashIsGivenAfterTwoDashes)
{
    ASSERT_EQ(cities({ "add", "تهران" }).exitCode, 0);
    auto created = cities({ "create", "--province", "تهران", "--offsets", "1,0,0,0,0,2", "--", "-Foo" });
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(created.out, "created -Foo (تهران)\n");
    EXPECT_EQ(cities({ "move", "--", "-Foo", "1" }).exitCode, 0);
    EXPECT_EQ(list(), "1\t-Foo\tتهران\toffsets\n2\tتهران\tتهران\tcentre\n");
    auto removed = cities({ "remove", "--", "-Foo" });
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(list(), "1\tتهران\tتهران\tcentre\n");
}

// A name that an older version or another program stored with a line break, a tab and bytes
// that are not UTF-8 is printed with U+FFFD in their place: one line a city, one field a column,
// and text that a calendar program can read.
TEST_F(CitiesCommandTest, AStoredNameOfAnyBytesIsPrintedOnItsLineAsUtf8)
{
    ASSERT_EQ(cities({ "add", "تهران" }).exitCode, 0);
    std::string province = scalar("SELECT StateID FROM tStates WHERE ParentID IS NULL AND Name = 'تهران'");
    test::executeIn(database(),
        "INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES (63, CAST(X'4E6577FF0A4C696E6509546162' AS TEXT), "
            + province + ", 0); INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES "
                         "(63, 14000101, 0, 0, 0, 0, 0, 0); INSERT INTO tSelectedStates(StateID, Ordering) VALUES (63, 0)");
    const std::string shown = "New\uFFFD\uFFFDLine\uFFFDTab";

    EXPECT_EQ(list(), "1\t" + shown + "\tتهران\toffsets\n2\tتهران\tتهران\tcentre\n");
    auto today = test::runTamril({ "today", "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" });
    EXPECT_EQ(today.exitCode, 0) << today.err;
    EXPECT_NE(("\n" + today.out).find("\n" + shown + "\n"), std::string::npos) << today.out;
    auto month = test::runTamril({ "month", "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" });
    EXPECT_EQ(month.exitCode, 0) << month.err;
    EXPECT_TRUE(month.out.starts_with(shown + " — ")) << month.out.substr(0, 80);

    auto file = temporary.path() / "farvardin.ics";
    auto calendar = test::runTamril({ "month", "--format", "ics", "-o", file.string(), "--data-dir", dataDir.string(),
        "--now", "2026-03-21T07:00+03:30" });
    ASSERT_EQ(calendar.exitCode, 0) << calendar.err;
    std::string ics = test::readFile(file);
    EXPECT_NE(ics.find("LOCATION:New\uFFFD\\nLine\tTab\r\n"), std::string::npos);
    auto parsed = test::runProgram("/usr/bin/python3",
        { "-c", "import sys, icalendar; c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read().decode('utf-8')); "
                "print(sum(1 for e in c.walk('VEVENT')))",
            file.string() });
    EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
    EXPECT_NE(parsed.out, "0\n");
}


constexpr const char* noBrokenRule = "0 shared places, 0 created cities out of the list, 0 rows of no city";

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; !text.empty();) {
        std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : "|") + name;
    return text;
}

// Killed with SIGKILL at a random moment, a move, a removal, an addition or a creation is found
// done or not begun, never in part, and no two cities ever share a place. Whatever moment the
// kill hits, the same must hold, so the verdict never depends on when it came.
TEST_F(CitiesCommandTest, AChangeKilledAtAnyMomentIsWholeOrNotBegun)
{
    auto shipped = centres(8);
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_EQ(cities({ "add", shipped[i] }).exitCode, 0) << shipped[i];
    int created = 0;
    auto createArguments = [&created] {
        ++created;
        return std::vector<std::string> { "create", "Town-" + std::to_string(created) + "-", "--province",
            "تهران", "--offsets", "1,0,0,0,0,2" };
    };
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(cities(createArguments()).exitCode, 0);
    slowDown("UPDATE", "tSelectedStates");
    slowDown("DELETE", "tSelectedStates");
    slowDown("DELETE", "tStates");
    slowDown("INSERT", "tSelectedStates");

    // A kill lands anywhere from the start to beyond the end of a change left to finish.
    auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(cities({ "move", shipped[0], "6" }).exitCode, 0);
    auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);

    unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto below = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    constexpr int rounds = 24;
    for (int round = 0; round < rounds; ++round) {
        auto before = split(order());
        std::vector<std::string> towns, absent;
        for (const auto& name : before)
            if (name.starts_with("Town-"))
                towns.push_back(name);
        for (const auto& name : shipped)
            if (std::find(before.begin(), before.end(), name) == before.end())
                absent.push_back(name);

        std::vector<std::string> arguments;
        auto after = before;
        switch (round % 4) {
        case 0:
        case 2: {
            std::size_t from = below(before.size()), to = below(before.size());
            arguments = { "move", before[from], std::to_string(to + 1) };
            after.erase(after.begin() + static_cast<std::ptrdiff_t>(from));
            after.insert(after.begin() + static_cast<std::ptrdiff_t>(to), before[from]);
            break;
        }
        case 1:
            if (!towns.empty()) {
                arguments = { "remove", towns[below(towns.size())] };
                after.erase(std::find(after.begin(), after.end(), arguments[1]));
            } else {
                arguments = createArguments();
                after.push_back(arguments[1]);
            }
            break;
        default:
            if (!absent.empty()) {
                arguments = { "add", absent[below(absent.size())] };
                after.push_back(arguments[1]);
            } else {
                arguments = { "remove", before[below(before.size())] };
                after.erase(std::find(after.begin(), after.end(), arguments[1]));
            }
        }
        std::string shown = joined(arguments);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + shown);

        auto change = start(arguments, "change.log");
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, whole.count() * 5 / 4)(random)));
        change->signal(SIGKILL);
        auto status = change->exitCode(60s);
        ASSERT_TRUE(status);
        if (*status != 128 + SIGKILL) {
            EXPECT_EQ(*status, 0) << change->log();
        }

        EXPECT_EQ(brokenRules(), noBrokenRule);
        std::string now = order();
        EXPECT_TRUE(now == joined(before) || now == joined(after))
            << "before: " << joined(before) << "\nafter:  " << joined(after) << "\nfound:  " << now;
        if (*status == 0) {
            EXPECT_EQ(now, joined(after));
        }
        if (HasFailure())
            break;
    }
    // The program carries on from whatever the kills left.
    auto listed = cities({ "list" });
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(listed.out.begin(), listed.out.end(), '\n')), split(order()).size());
}

// Eight additions at once: each reads the list it adds to in its own transaction, so the places
// come out distinct and without a gap, and no addition is lost.
TEST_F(CitiesCommandTest, ParallelAdditionsTakePlacesOfTheirOwn)
{
    auto shipped = centres(12);
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_EQ(cities({ "add", shipped[i] }).exitCode, 0) << shipped[i];
    slowDown("INSERT", "tSelectedStates");

    std::vector<std::unique_ptr<test::Process>> writers;
    for (std::size_t i = 4; i < shipped.size(); ++i)
        writers.push_back(start({ "add", shipped[i] }, "add" + std::to_string(i) + ".log"));
    for (auto& writer : writers) {
        auto status = writer->exitCode(60s);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0) << writer->log();
    }
    EXPECT_EQ(brokenRules(), noBrokenRule);
    EXPECT_EQ(scalar("SELECT group_concat(Ordering, ' ') FROM (SELECT Ordering FROM tSelectedStates ORDER BY Ordering)"),
        "1 2 3 4 5 6 7 8 9 10 11 12");
    auto listed = split(order());
    std::sort(listed.begin(), listed.end());
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(listed, shipped);
}

}
}
