/*
 * Runs `tamril cities search` and `tamril cities add` as a user would and checks the exit code,
 * the output and the error text. The commands of a test share one "data" folder inside the
 * fixture's temporary directory, so what one command saves the next one reads. The search tests
 * need no saved list, while the test of `add` builds one case by case and then reads it back
 * through `list`, `move`, `reminders` and `month`. Its commands therefore have to run in the order
 * written.
 */
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamril {
namespace {

class CitiesSearchCommandTest : public ::testing::Test {
protected:
    // The words of `text` directly follow "search" and the options come last. With an empty `text`
    // the command has no search text at all, which is how the usage error is reached.
    test::ProgramRun search(std::vector<std::string> text, std::vector<std::string> options = {})
    {
        std::vector<std::string> arguments { "cities", "search" };
        arguments.insert(arguments.end(), text.begin(), text.end());
        arguments.insert(arguments.end(), { "--data-dir", (temporary.path() / "data").string() });
        arguments.insert(arguments.end(), options.begin(), options.end());
        return test::runTamril(arguments);
    }

    // GoogleTest builds a new fixture object for each test, so no saved list passes from one test
    // to another.
    test::TemporaryDirectory temporary { "tamril-cities-search" };
};

TEST_F(CitiesSearchCommandTest, ListsPlacesWithTheirProvinceOrCountryZoneAndPlace)
{
    // The query is typed with the Arabic kaf (U+0643) and the answer has the Persian one (U+06A9),
    // so this also checks that letter forms are folded. After the label come the Latin name, the
    // zone, the latitude and the longitude, separated by tabs.
    auto kashan = search({ "\u0643\u0627\u0634\u0627\u0646" });
    EXPECT_EQ(kashan.exitCode, 0) << kashan.err;
    EXPECT_EQ(kashan.out, "\u06A9\u0627\u0634\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646\tK\u0101sh\u0101n\tAsia/Tehran\t33.99728\t51.44158\n");

    auto hamburg = search({ "Hamburg" });
    EXPECT_EQ(hamburg.exitCode, 0) << hamburg.err;
    // Only the start is compared, because several places are called Hamburg; the German one has to
    // come first.
    EXPECT_TRUE(hamburg.out.starts_with("\u0647\u0627\u0645\u0628\u0648\u0631\u06AF \u2014 \u0622\u0644\u0645\u0627\u0646\tHamburg\tEurope/Berlin\t53.55073\t9.99302\n"))
        << hamburg.out;

    // Twenty lines at most, then that there are more.
    auto many = search({ "a" });
    EXPECT_EQ(many.exitCode, 0) << many.err;
    // 20 places and the closing "... and more" line make 21 line ends.
    EXPECT_EQ(std::count(many.out.begin(), many.out.end(), '\n'), 21);
    EXPECT_NE(many.out.find("... and more: type more of the name\n"), std::string::npos) << many.out;
}

TEST_F(CitiesSearchCommandTest, NoMatchAndNoTextAreErrors)
{
    auto none = search({ "qqqxqqq" });
    // A search that finds nothing exits with 1, a command given wrongly with 2.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no place named 'qqqxqqq'"), std::string::npos) << none.err;
    auto missing = search({});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("usage: tamril cities search TEXT"), std::string::npos) << missing.err;
}

// Without the gazetteer the provinces and centres are still found, and a town's absence says why.
TEST_F(CitiesSearchCommandTest, WithoutTheGazetteerTheCentresRemain)
{
    auto resources = temporary.path() / "resources";
    std::filesystem::create_directories(resources);
    // Icons is the only file put in this folder, so the centres can be read but the gazetteer
    // can't be opened. The folder has to exist first, since copy_file creates no parent
    // directories.
    std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "Icons", resources / "Icons");
    auto karaj = search({ "\u06A9\u0631\u062C" }, { "--resources-dir", resources.string() });
    EXPECT_EQ(karaj.exitCode, 0) << karaj.err;
    // The two tabs in a row are an empty Latin name; the column stays, so the later fields keep
    // their positions.
    EXPECT_EQ(karaj.out, "\u06A9\u0631\u062C \u2014 \u0627\u0644\u0628\u0631\u0632\t\tAsia/Tehran\t35.83266\t50.99155\n");
    auto kashan = search({ "Kashan" }, { "--resources-dir", resources.string() });
    EXPECT_EQ(kashan.exitCode, 1);
    EXPECT_NE(kashan.err.find("cannot open the gazetteer"), std::string::npos) << kashan.err;
}

// `cities add` takes the gazetteer's places: a namesake is chosen by its country or province, and
// a name several places share lists them and adds nothing. A place chosen is a city of the list
// with its own name, country, zone and GeoNames id.
TEST_F(CitiesSearchCommandTest, AddTakesAPlaceOfTheGazetteerAndAsksAmongNamesakes)
{
    auto cities = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "cities");
        arguments.insert(arguments.end(), { "--data-dir", (temporary.path() / "data").string() });
        return test::runTamril(arguments);
    };
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* out;
        const char* err; // a part of it
    };
    // The order matters: the first Hamburg is refused and adds nothing, the second is added, and
    // the third is refused because of the second. A country may be given by its code, its English
    // name or its Persian name.
    const Case cases[] = {
        { { "add", "Hamburg" }, 1, "", "'Hamburg' names more than one place; choose one with --country or --province:\n  "
                                       "\u0647\u0627\u0645\u0628\u0648\u0631\u06AF \u2014 \u0622\u0644\u0645\u0627\u0646\tHamburg\tDE\tEurope/Berlin\n" },
        { { "add", "Hamburg", "--country", "DE" }, 0, "added \u0647\u0627\u0645\u0628\u0648\u0631\u06AF \u2014 \u0622\u0644\u0645\u0627\u0646\n", "" },
        { { "add", "Hamburg", "--country", "Germany" }, 1, "", "is in your list already" },
        { { "add", "Toronto", "--country", "\u06A9\u0627\u0646\u0627\u062F\u0627" }, 0, "added \u062A\u0648\u0631\u0646\u062A\u0648 \u2014 \u06A9\u0627\u0646\u0627\u062F\u0627\n", "" },
        { { "add", "\u0643\u0627\u0634\u0627\u0646", "--province", "\u0627\u0635\u0641\u0647\u0627\u0646" }, 0,
            "added \u06A9\u0627\u0634\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646\n", "" },
        { { "add", "Tehran" }, 0, "added \u062A\u0647\u0631\u0627\u0646 \u2014 \u062A\u0647\u0631\u0627\u0646\n", "" }, // a centre, by its Latin name
        { { "add", "Hamburg", "--country", "Atlantis" }, 1, "", "no city that is not in your list named 'Hamburg' in Atlantis" },
        { { "list", "--country", "DE" }, 2, "", "--country belongs to cities add" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        auto run = cities(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    auto list = cities({ "list" });
    // The four successful additions stand in the order they were made; the refused ones left no
    // gap.
    EXPECT_EQ(list.out, "1\t\u0647\u0627\u0645\u0628\u0648\u0631\u06AF\t\u0622\u0644\u0645\u0627\u0646\tcoordinates\n"
                        "2\t\u062A\u0648\u0631\u0646\u062A\u0648\t\u06A9\u0627\u0646\u0627\u062F\u0627\tcoordinates\n"
                        "3\t\u06A9\u0627\u0634\u0627\u0646\t\u0627\u0635\u0641\u0647\u0627\u0646\tcoordinates\n"
                        "4\t\u062A\u0647\u0631\u0627\u0646\t\u062A\u0647\u0631\u0627\u0646\tcentre\n");
    // Reminded on its own clock, in its own name.
    auto moved = cities({ "move", "\u062A\u0648\u0631\u0646\u062A\u0648", "1" });
    // The reminders follow the first city of the list, so the checks below mean nothing unless
    // this move succeeded.
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    auto reminders = test::runTamril({ "reminders", "--now", "2027-03-14T15:00Z", "--latin", "--data-dir",
        (temporary.path() / "data").string() });
    EXPECT_EQ(reminders.exitCode, 0) << reminders.err;
    // 15:00Z is 11:00 in Toronto, where summer time began that very day, so noon at 13:27 is still
    // ahead. In Tehran it is already 18:30.
    EXPECT_TRUE(reminders.out.starts_with("1405-12-23 13:27\t\u0627\u0630\u0627\u0646 \u0638\u0647\u0631 \u0628\u0647 "
                                          "\u0627\u0641\u0642 \u062A\u0648\u0631\u0646\u062A\u0648\t0.wav\n"))
        << reminders.out;
    // Its month is its own: still Esfand there when Farvardin has begun in Tehran.
    auto month = test::runTamril({ "month", "--city", "\u062A\u0648\u0631\u0646\u062A\u0648", "--now", "2027-03-20T23:00Z",
        "--latin", "--data-dir", (temporary.path() / "data").string() });
    EXPECT_EQ(month.exitCode, 0) << month.err;
    // 23:00Z on 20 March is 19:00 in Toronto, still 29 Esfand 1405, but 02:30 on 21 March in
    // Tehran, which is 1 Farvardin 1406.
    EXPECT_TRUE(month.out.starts_with("\u062A\u0648\u0631\u0646\u062A\u0648 \u2014 \u0627\u0633\u0641\u0646\u062F 1405\n"))
        << month.out;
}

}
}
