#include "ui/qt/PngFile.h"
#include "app/TemporaryDirectory.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui::qt;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = tamril::test::makeTemporaryFolder("tamril-png");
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

// Rows deflated in bands, however many and however the rows divide among them, make one file that
// reads back as the picture: tiny and odd sizes, opaque, translucent and opaque but for the last
// pixel, compressed or stored.
TEST_F(PngFileTest, PicturesWrittenInBandsReadBackWhole)
{
    enum class Alpha { Opaque, Translucent, LastPixel };
    const QSize sizes[] = { { 1, 1 }, { 3, 1 }, { 1, 5 }, { 7, 13 }, { 641, 962 } };
    const int bandCounts[] = { 0, 1, 2, 3, 7, 2000 };
    for (const QSize size : sizes) {
        for (const Alpha alpha : { Alpha::Opaque, Alpha::Translucent, Alpha::LastPixel }) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // Every pixel differs from its neighbours, so that a row out of place shows.
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, qPremultiply(qRgba((x * 7 + y) % 256, (y * 13) % 256, (x * y + 5) % 256,
                        alpha == Alpha::Translucent ? (x + 3 * y) % 256 : 255)));
            if (alpha == Alpha::LastPixel)
                image.setPixel(size.width() - 1, size.height() - 1, qPremultiply(qRgba(200, 100, 50, 90)));
            for (const auto deflate : { PngFile::Deflate::Fastest, PngFile::Deflate::Stored }) {
                for (const int bands : bandCounts) {
                    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " alpha " << static_cast<int>(alpha)
                                                    << (deflate == PngFile::Deflate::Stored ? ", stored" : "") << ", " << bands << " bands");
                    const std::string bytes = PngFile::encode(image, deflate, bands);
                    QImage read;
                    ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "png"));
                    EXPECT_EQ(read.hasAlphaChannel(), alpha != Alpha::Opaque);
                    read = std::move(read).convertToFormat(QImage::Format_ARGB32);
                    ASSERT_EQ(read.size(), size);
                    int wrong = 0;
                    for (int y = 0; y < size.height(); ++y)
                        for (int x = 0; x < size.width(); ++x) {
                            const QRgb want = qUnpremultiply(image.pixel(x, y));
                            const QRgb got = read.pixel(x, y);
                            wrong += qAlpha(want) == 0 ? qAlpha(got) != 0 : got != want;
                        }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
    // What the file holds is what encoding makes.
    QImage opaque(5, 3, QImage::Format_RGB32);
    opaque.fill(Qt::darkCyan);
    ASSERT_TRUE(PngFile::write(opaque, m_folder / "picture.png", 2));
    std::ifstream in(m_folder / "picture.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), PngFile::encode(opaque, PngFile::Deflate::Fastest, 2));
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
