#include "ui/qt/PngFile.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui::qt;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("tamril-png-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

// Four pixels of each kind of picture the program writes or might: what comes back from the file
// is what was drawn, and an opaque picture is stored without alpha.
TEST_F(PngFileTest, PixelsComeBackAsTheyWereDrawn)
{
    struct Case {
        const char* name;
        QImage::Format format;
        QRgb pixels[4]; // non-premultiplied
        bool opaque;
    };
    const Case cases[] = {
        { "opaque premultiplied", QImage::Format_ARGB32_Premultiplied,
            { qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(12, 200, 77), qRgb(255, 0, 1) }, true },
        { "translucent premultiplied", QImage::Format_ARGB32_Premultiplied,
            { qRgba(255, 0, 0, 255), qRgba(0, 0, 0, 0), qRgba(255, 255, 255, 128), qRgba(0, 102, 204, 51) }, false },
        { "RGB32", QImage::Format_RGB32, { qRgb(1, 2, 3), qRgb(250, 251, 252), qRgb(9, 17, 36), qRgb(0, 0, 0) }, true },
        { "RGB888", QImage::Format_RGB888, { qRgb(7, 8, 9), qRgb(200, 100, 50), qRgb(0, 0, 0), qRgb(255, 255, 255) }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(2, 2, c.format);
        for (int i = 0; i < 4; ++i)
            image.setPixel(i % 2, i / 2, c.format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(c.pixels[i]) : c.pixels[i]);
        const auto file = m_folder / "picture.png";
        ASSERT_TRUE(PngFile::write(image, file));
        const QImage read(QString::fromStdString(file.string()));
        ASSERT_EQ(read.size(), QSize(2, 2));
        EXPECT_EQ(read.hasAlphaChannel(), !c.opaque);
        for (int i = 0; i < 4; ++i) {
            const QRgb expected = qUnpremultiply(image.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(i % 2, i / 2));
            const QRgb got = read.convertToFormat(QImage::Format_ARGB32).pixel(i % 2, i / 2);
            if (qAlpha(expected) == 0)
                EXPECT_EQ(qAlpha(got), 0) << i;
            else
                EXPECT_EQ(got, expected) << i;
        }
    }
}

TEST_F(PngFileTest, AFailedWriteLeavesNoFileAndSaysSo)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    EXPECT_FALSE(PngFile::write(image, m_folder / "no-such-folder" / "picture.png"));
    EXPECT_FALSE(PngFile::write(QImage(), m_folder / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "empty.png"));
}

}
