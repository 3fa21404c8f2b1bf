/*
 * Checks the lookup of installed font files by family and weight through fontconfig. The first
 * tests ask the machine's own fonts and need the Noto packages installed. The last one points
 * fontconfig at a folder of its own by way of FONTCONFIG_FILE, which is state of the whole
 * process, and puts the old setting back before it judges the results.
 */
#include "ui/qt/SystemFonts.h"
#include "app/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

using tamril::ui::qt::SystemFonts;

namespace {

TEST(SystemFontsTest, FindsEachFaceTheProgramNeedsByFamily)
{
    struct Case {
        const char* family;
        bool bold;
        const char* file;
    };
    // The program's package depends on fonts-noto-core and fonts-noto-ui-core.
    const Case cases[] = {
        { "Noto Sans", false, "NotoSans-Regular.ttf" },
        { "Noto Sans", true, "NotoSans-Bold.ttf" },
        { "Noto Sans Arabic UI", false, "NotoSansArabicUI-Regular.ttf" },
        { "Noto Sans Arabic UI", true, "NotoSansArabicUI-Bold.ttf" },
        { "noto sans arabic ui", false, "NotoSansArabicUI-Regular.ttf" },
    };
    for (const auto& c : cases) {
        auto file = SystemFonts::file(c.family, c.bold);
        ASSERT_TRUE(file) << c.family << (c.bold ? " Bold" : "");
        // The folder differs between systems, so the name alone is compared.
        EXPECT_EQ(std::filesystem::path(*file).filename(), c.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << *file;
    }
}

TEST(SystemFontsTest, AFamilyTheMachineLacksIsNotSubstituted)
{
    // Fontconfig's own matching offers the nearest font for an unknown name; the lookup must give
    // nothing instead.
    EXPECT_EQ(SystemFonts::file("Tamril No Such Family", false), std::nullopt);
    EXPECT_EQ(SystemFonts::file("", false), std::nullopt);
}

// A face is alone of its style only when no other file of the family has its weight and width:
// a second copy of the regular face in the folder fontconfig reads makes neither copy alone, and
// the bold face, of another weight, stays alone.
TEST(SystemFontsTest, AFaceIsAloneOnlyWithoutAnotherOfItsStyle)
{
    namespace fs = std::filesystem;
    // Found before the switch below, after which fontconfig knows just the test's folder.
    const auto regular = SystemFonts::file("Noto Sans", false);
    const auto bold = SystemFonts::file("Noto Sans", true);
    ASSERT_TRUE(regular && bold);
    const fs::path folder = tamril::test::makeTemporaryFolder("tamril-fonts");
    fs::remove_all(folder);
    fs::create_directories(folder / "fonts");
    fs::copy_file(*regular, folder / "fonts" / "a.ttf");
    fs::copy_file(*bold, folder / "fonts" / "bold.ttf");
    const fs::path config = folder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder / "fonts").string()
                          << "</dir><cachedir>" << (folder / "cache").string() << "</cachedir></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    // Copied at once, since a later setenv or unsetenv may invalidate the pointer from getenv.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    auto use = [](const std::optional<std::string>& file) {
        if (file)
            setenv("FONTCONFIG_FILE", file->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        // Fontconfig keeps the configuration it has loaded, so a changed variable or folder counts
        // after this call. A failed assertion here leaves the lambda, not the test.
        ASSERT_TRUE(FcInitReinitialize());
    };
    use(config.string());
    const auto alone = SystemFonts::face("Noto Sans", false);
    fs::copy_file(*regular, folder / "fonts" / "b.ttf");
    // The same path again, this time to have the folder rescanned with b.ttf in it.
    use(config.string());
    const auto twice = SystemFonts::face("Noto Sans", false);
    const auto boldBeside = SystemFonts::face("Noto Sans", true);
    // Restored and removed ahead of the assertions: a failing ASSERT returns at once and would
    // leave later tests on the small configuration.
    use(saved);
    fs::remove_all(folder);
    ASSERT_TRUE(alone && twice && boldBeside);
    EXPECT_TRUE(alone->alone) << alone->file;
    EXPECT_FALSE(twice->alone) << twice->file;
    EXPECT_TRUE(boldBeside->alone) << boldBeside->file;
}

}
