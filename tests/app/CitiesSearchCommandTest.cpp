#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamril {
namespace {

class CitiesSearchCommandTest : public ::testing::Test {
protected:
    test::ProgramRun search(std::vector<std::string> text, std::vector<std::string> options = {})
    {
        std::vector<std::string> arguments { "cities", "search" };
        arguments.insert(arguments.end(), text.begin(), text.end());
        arguments.insert(arguments.end(), { "--data-dir", (temporary.path() / "data").string() });
        arguments.insert(arguments.end(), options.begin(), options.end());
        return test::runTamril(arguments);
    }

    test::TemporaryDirectory temporary { "tamril-cities-search" };
};

TEST_F(CitiesSearchCommandTest, ListsPlacesWithTheirProvinceOrCountryZoneAndPlace)
{
    auto kashan = search({ "\u0643\u0627\u0634\u0627\u0646" });
    EXPECT_EQ(kashan.exitCode, 0) << kashan.err;
    EXPECT_EQ(kashan.out, "\u06A9\u0627\u0634\u0627\u0646 \u2014 \u0627\u0635\u0641\u0647\u0627\u0646\tK\u0101sh\u0101n\tAsia/Tehran\t33.99728\t51.44158\n");

    auto hamburg = search({ "Hamburg" });
    EXPECT_EQ(hamburg.exitCode, 0) << hamburg.err;
    EXPECT_TRUE(hamburg.out.starts_with("\u0647\u0627\u0645\u0628\u0648\u0631\u06AF \u2014 \u0622\u0644\u0645\u0627\u0646\tHamburg\tEurope/Berlin\t53.55073\t9.99302\n"))
        << hamburg.out;

    // Twenty lines at most, then that there are more.
    auto many = search({ "a" });
    EXPECT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(std::count(many.out.begin(), many.out.end(), '\n'), 21);
    EXPECT_NE(many.out.find("... and more: type more of the name\n"), std::string::npos) << many.out;
}

TEST_F(CitiesSearchCommandTest, NoMatchAndNoTextAreErrors)
{
    auto none = search({ "qqqxqqq" });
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
    std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "Icons", resources / "Icons");
    auto karaj = search({ "\u06A9\u0631\u062C" }, { "--resources-dir", resources.string() });
    EXPECT_EQ(karaj.exitCode, 0) << karaj.err;
    EXPECT_EQ(karaj.out, "\u06A9\u0631\u062C \u2014 \u0627\u0644\u0628\u0631\u0632\t\tAsia/Tehran\t35.83266\t50.99155\n");
    auto kashan = search({ "Kashan" }, { "--resources-dir", resources.string() });
    EXPECT_EQ(kashan.exitCode, 1);
    EXPECT_NE(kashan.err.find("cannot open the gazetteer"), std::string::npos) << kashan.err;
}

}
}
