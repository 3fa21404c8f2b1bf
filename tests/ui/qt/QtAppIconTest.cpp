#include "ui/qt/QtAppIcon.h"
#include "ui/qt/QtTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using tamril::ui::qt::QtAppIcon;

namespace {

TEST(QtAppIconTest, WithoutAnInstalledThemeIconTheBuiltPicturesAreTheWindowsIcon)
{
    // Before Qt reads where icon themes are: an installed copy of the program must not answer.
    tamril::ui::qt::test::setEnvironment("XDG_DATA_DIRS", "/nonexistent");
    tamril::ui::qt::test::host();
    QIcon icon = QtAppIcon::icon(TAMRIL_TEST_RESOURCES_DIR);
    ASSERT_FALSE(icon.isNull());
    const auto sizes = icon.availableSizes();
    for (int size : { 16, 24, 32, 48, 64, 128, 256, 512 })
        EXPECT_TRUE(std::ranges::count(sizes, QSize(size, size))) << size;
    EXPECT_EQ(icon.pixmap(32).size(), QSize(32, 32));
}

TEST(QtAppIconTest, NoPicturesAndNoThemeGiveNoIcon)
{
    // Before Qt reads where icon themes are: an installed copy of the program must not answer.
    tamril::ui::qt::test::setEnvironment("XDG_DATA_DIRS", "/nonexistent");
    tamril::ui::qt::test::host();
    EXPECT_TRUE(QtAppIcon::icon("/nonexistent/share/tamril").isNull());
}

}
