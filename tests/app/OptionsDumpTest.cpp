// The options screens' view trees, read right to left: bars, tabs, rows and their controls
// mirrored. Each dump is kept beside this file; TAMRIL_WRITE_DUMPS=1 writes them anew after a
// change that is meant, for the diff to be read.
#include "OptionsTestSupport.h"

#include "app/MainViewController.h"
#include "app/OptionsScreens.h"
#include "ui/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamril::test {
namespace {

std::filesystem::path dumpFile(const std::string& screen)
{
    return std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "tests" / "app" / "dumps" / (screen + ".txt");
}

std::string read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OptionsDumpTest : public ::testing::Test {
protected:
    OptionsDumpTest()
    {
        addOptionsPlaces(db);
        resetOptionsEnvironment();
        db.select(2, 1);
        db.select(5, 2);
    }
    ~OptionsDumpTest() override { ui::Application::shared().reset(); }

    FixtureDatabase db;
};

TEST_F(OptionsDumpTest, EveryOptionsScreenReadsRightToLeft)
{
    const bool write = std::getenv("TAMRIL_WRITE_DUMPS") != nullptr;
    for (const auto& screen : OptionsScreens::names()) {
        SCOPED_TRACE(screen);
        auto made = OptionsScreens::makeScreen(screen);
        ASSERT_TRUE(made) << made.error().message;
        auto& window = *made;
        auto* main = dynamic_cast<MainViewController*>(window->rootViewController());
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->modalViewController(), nullptr);
        const std::string dump = main->modalViewController()->view().dump();
        EXPECT_NE(dump.find("right-to-left"), std::string::npos);
        if (write) {
            std::ofstream(dumpFile(screen), std::ios::binary) << dump;
            continue;
        }
        const std::string kept = read(dumpFile(screen));
        ASSERT_FALSE(kept.empty()) << "no dump kept in " << dumpFile(screen);
        EXPECT_EQ(dump, kept) << "TAMRIL_WRITE_DUMPS=1 writes the new one, to compare";
    }
}

}
}
