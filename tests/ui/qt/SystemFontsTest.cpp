#include "ui/qt/SystemFonts.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        EXPECT_EQ(std::filesystem::path(*file).filename(), c.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << *file;
    }
}

TEST(SystemFontsTest, AFamilyTheMachineLacksIsNotSubstituted)
{
    EXPECT_EQ(SystemFonts::file("Tamril No Such Family", false), std::nullopt);
    EXPECT_EQ(SystemFonts::file("", false), std::nullopt);
}

}
