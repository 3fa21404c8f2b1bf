/*
 * Runs the built program as a child process with chosen arguments and environment, and checks its
 * exit status, output and messages. Runs go through run(), which hands the program to env, so a
 * variable is set or removed for that child alone. The fixture gives a test its own data folder,
 * and sql() changes the database kept there, which an earlier run of the program must have made.
 * The last test starts nothing: it reads two built programs as bytes and looks for names in them.
 */
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tamril {
namespace {

namespace fs = std::filesystem;

// The built program, with some variables of the environment set ("NAME=value") or removed ("-NAME").
test::ProgramRun run(const std::vector<std::string>& environment, const std::vector<std::string>& arguments)
{
    // env takes its options first, then assignments, then the command, so removals go in before
    // settings whatever their order in the list: { "DISPLAY=:4093", "-WAYLAND_DISPLAY" } gives env
    // -u WAYLAND_DISPLAY DISPLAY=:4093 and the program. A -u after an assignment would be taken
    // for the command.
    std::vector<std::string> command;
    for (const auto& variable : environment)
        if (variable[0] == '-')
            command.insert(command.end(), { "-u", variable.substr(1) });
    for (const auto& variable : environment)
        if (variable[0] != '-')
            command.push_back(variable);
    command.push_back(TAMRIL_TEST_PROGRAM);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::runProgram("env", command);
}

class ProgramConventionsTest : public ::testing::Test {
protected:
    std::string dataDir() const { return temporary.path().string(); }
    // The statements need tables that are already there: opening a missing file would make an
    // empty database. A failed ASSERT leaves this method only; the calling test goes on.
    void sql(const std::string& statement) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((temporary.path() / "Documents" / "Icons").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    test::TemporaryDirectory temporary { "tamril-conventions" };
};

TEST_F(ProgramConventionsTest, ExitStatusAndMessagesSayWhatWentWrong)
{
    auto file = temporary.path() / "a file";
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the first run.
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    };
    // Work that fails ends with 1, a value that can't be accepted with 2, whether it came from an
    // option or a variable. The huge year is past the range of a 64-bit integer, so it tests the
    // reading of the number as well as the limits 1300 to 1500. The display cases also remove the
    // variables that could lead Qt to another display or platform on the machine running the
    // tests.
    const Case cases[] = {
        { "version", {}, { "--version" }, 0, "tamril 1.0.0\n", "" },
        { "data folder is a file", {}, { "today", "--data-dir", file.string() }, 1, "",
            "tamril: cannot create the folder " + (file / "Documents").string() + ": Not a directory" },
        { "cities with the data folder a file", {}, { "cities", "list", "--data-dir", file.string() }, 1, "",
            "tamril: cannot use the database " + (file / "Documents" / "Icons").string() + ": Not a directory" },
        { "tiny scale", {}, { "screenshot", "x.png", "--scale", "1e-30" }, 2, "",
            "--scale '1e-30' is not a scale: give pixels per point from 0.5 to 8" },
        { "huge summer-time year", { "TAMRIL_LAST_SUMMER_TIME_YEAR=99999999999999999999" }, { "today" }, 2, "",
            "tamril: TAMRIL_LAST_SUMMER_TIME_YEAR='99999999999999999999' is not a year: give a Solar Hijri year from 1300 to 1500" },
        { "unknown time zone", { "TAMRIL_TIME_ZONE=Bogus/Zone" }, { "today" }, 2, "",
            "tamril: TAMRIL_TIME_ZONE='Bogus/Zone' is not a time zone of the system's zone data: give a zone id such as "
            "Asia/Tehran" },
        { "no display set", { "-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM" }, { "--data-dir", dataDir() }, 1, "",
            "tamril: no display is set (neither DISPLAY nor WAYLAND_DISPLAY). The window needs a display; without one, use "
            "today, reminders, screenshot, month and agent" },
        { "display not there", { "DISPLAY=:4093", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM" }, { "--data-dir", dataDir() }, 1,
            "", "tamril: cannot open the display :4093 (" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = run(c.environment, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, c.out);
        // An empty text is found at position 0 of any string, so the search below would accept any
        // message; silence has to be compared.
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        }
    }
}

// A database that can't be used is said once, with its reason; no second message gives another.
TEST_F(ProgramConventionsTest, ADatabaseThatCannotBeUsedIsSaidOnce)
{
    auto data = temporary.path() / "folder in its place";
    std::filesystem::create_directories(data / "Documents" / "Icons");
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>> {
             { "month" }, { "today" }, { "cities", "list" }, { "reminders" } }) {
        SCOPED_TRACE(command[0]);
        auto arguments = command;
        arguments.insert(arguments.end(), { "--data-dir", data.string() });
        auto result = run({}, arguments);
        EXPECT_EQ(result.exitCode, 1);
        // The whole text is compared, up to its line break: a search would still pass with a
        // second message after the first.
        EXPECT_EQ(result.err, "tamril: cannot use the database " + (data / "Documents" / "Icons").string()
                + ": it is a folder, not a file\n");
    }
}

// The diagnostic lines (one per scheduled reminder) go to stderr only when asked; a name's tab
// or line break can't break the lines of `reminders`.
TEST_F(ProgramConventionsTest, RemindersStayOneLineEachAndTalkOnlyWhenAsked)
{
    const std::vector<std::string> reminders { "reminders", "--data-dir", dataDir(), "--now", "2026-03-21T07:00+03:30",
        "--latin" };
    ASSERT_EQ(run({}, { "today", "--data-dir", dataDir() }).exitCode, 0);
    // The name holds a real tab, a line break and one backslash. ParentID is copied from an
    // existing centre, so city 90 belongs to a province that exists.
    sql("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) SELECT 90, 'a\tb' || char(10) || 'c\\d', ParentID, 0 "
        "FROM tStates WHERE IsCenter = 1 LIMIT 1;"
        "INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES (90, 14000101, 0, 0, 0, 0, 0, 0);"
        "INSERT INTO tSelectedStates(StateID, Ordering) VALUES (90, 1);");

    auto quiet = run({}, reminders);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
    ASSERT_FALSE(quiet.out.empty());
    size_t lines = 0;
    // Each line has three fields, so two tabs; a raw tab in the name would add a third, and a raw
    // line break would split a line in two. The count of lines is used again below.
    for (size_t start = 0, end; (end = quiet.out.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        std::string line = quiet.out.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    }
    EXPECT_NE(quiet.out.find("a\\tb\\nc\\\\d"), std::string::npos) << quiet.out;

    auto verbose = run({}, [&] {
        auto arguments = reminders;
        arguments.push_back("--verbose");
        return arguments;
    }());
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_EQ(static_cast<size_t>(std::count(verbose.err.begin(), verbose.err.end(), '\n')), lines) << verbose.err;

    // TAMRIL_DEBUG asks for the lines of each scheduled reminder (what the window and the agent
    // write then); 0 does not.
    auto debugging = run({ "TAMRIL_DEBUG=1" }, reminders);
    EXPECT_EQ(debugging.out, quiet.out);
    EXPECT_EQ(static_cast<size_t>(std::count(debugging.err.begin(), debugging.err.end(), '\n')), lines) << debugging.err;
    EXPECT_EQ(run({ "TAMRIL_DEBUG=0" }, reminders).err, "");
}

// What a test drives the program with is compiled into the test build's program alone.
TEST(ShippedProgramTest, CarriesNoTestHooks)
{
    auto read = [](const char* file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string shipped = read(TAMRIL_TEST_BINARY_DIR "/tamril");
    const std::string tested = read(TAMRIL_TEST_PROGRAM);
    // An empty string holds no hook, so a shipped program that could not be read would pass the
    // first check of the loop. The tested one needs no such guard, as each name must be found in
    // it.
    ASSERT_FALSE(shipped.empty());
    for (const char* hook : { "TAMRIL_TEST_RESCHEDULE_PAUSE_MS", "TAMRIL_TEST_CLOCK_FILE", "TAMRIL_EXIT_AFTER_FIRST_FRAME",
             "TAMRIL_TEST_NOTIFY_TIMEOUT_MS" }) {
        EXPECT_EQ(shipped.find(hook), std::string::npos) << hook;
        EXPECT_NE(tested.find(hook), std::string::npos) << hook;
    }
}

}
}
