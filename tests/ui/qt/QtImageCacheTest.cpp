/*
 * Checks the pictures that QtImageCache returns, pixel by pixel against QImage's own reader and by
 * colour for the choice of file. Each test writes its PNG files into a fresh temporary folder,
 * builds a cache on it and asks for a picture by name, size and scale. Some look-ups come after a
 * prefetch with the same name and scale, which must not change the result. A new cache is made for
 * each case, so nothing remembered from one case can answer the next.
 */
#include "ui/qt/PngFile.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/QtImageCache.h"
#include "ui/qt/QtTestSupport.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui::qt;

namespace {

// The resources folder lies one level below the temporary root, so a test can put a file outside
// the resources that is still removed with the root.
class QtImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::host();
        m_root = tamril::test::makeTemporaryFolder("tamril-image-cache");
        m_folder = m_root / "resources";
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Neighbouring pixels differ, so a shifted row or swapped channels would show. When not
    // opaque, alpha is (x + 7y) % 256: at 13 by 7 it runs from 0 to 12 + 42 = 54, so
    // premultiplying matters in every pixel.
    static QImage gradient(QSize size, bool opaque)
    {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgba((x * 9) % 256, (y * 5 + x) % 256, (x * y) % 256, opaque ? 255 : (x + y * 7) % 256));
        return image;
    }
    // A failed assertion here marks the test as failed but leaves only this helper; the test
    // itself goes on.
    void save(const QImage& image, const std::string& name) { ASSERT_TRUE(image.save(path(name), "png")); }
    QString path(const std::string& name) const { return QString::fromStdString((m_folder / name).string()); }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
};

// Whichever decoder reads a file, and whether it was decoded ahead on another thread, the picture
// drawn is the one Qt's reader gives: every kind of PNG, the program's own unfiltered ones too.
TEST_F(QtImageCacheTest, PicturesAreWhatQtsReaderGivesDecodedAheadOrNot)
{
    const QSize size(13, 7);
    // The format an image has when saved decides the kind of PNG that is written, so the
    // conversions are what make these files differ.
    save(gradient(size, true).convertToFormat(QImage::Format_RGB32), "rgb.png");
    save(gradient(size, false), "rgba.png");
    save(gradient(size, true).convertToFormat(QImage::Format_Indexed8), "palette.png");
    save(gradient(size, true).convertToFormat(QImage::Format_Grayscale8), "grey.png");
    save(gradient(size, false).convertToFormat(QImage::Format_RGBA64), "deep.png");
    {
        // The block closes the stream, so all bytes are in the file before it is read.
        std::ofstream out(m_folder / "own.png", std::ios::binary);
        const std::string bytes = PngFile::encode(gradient(size, false), PngFile::Deflate::Smallest);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (const char* name : { "rgb.png", "rgba.png", "palette.png", "grey.png", "deep.png", "own.png" }) {
        QImage expected(path(name));
        ASSERT_FALSE(expected.isNull()) << name;
        // The cache is expected to hand out RGB32 for a picture without alpha that Qt reads as
        // such, and premultiplied ARGB for the rest, so palette, grey and 16-bit files are
        // converted before the comparison.
        if (expected.format() != QImage::Format_RGB32)
            expected = std::move(expected).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (const bool ahead : { false, true }) {
            SCOPED_TRACE(testing::Message() << name << (ahead ? ", decoded ahead" : ""));
            QtImageCache cache(m_folder);
            if (ahead)
                cache.prefetch(name, 1);
            // Nothing waits between the prefetch and this call, so the picture has to be right
            // even if its decoding is not finished yet.
            const QImage& got = cache.image(name, size, 1);
            EXPECT_EQ(got.format(), expected.format());
            EXPECT_TRUE(got == expected);
        }
    }
}

// Decoded ahead, a picture follows the same rules as one looked up where it is drawn: the @2x
// file at a high scale, the plain one without it, nothing outside the folder or missing.
TEST_F(QtImageCacheTest, PicturesDecodedAheadFollowTheLookUpRules)
{
    // Each file has a colour of its own, so one pixel tells which file was read.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    save(red, "Pic.png");
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    save(blue, "Pic@2x.png");
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    save(green, "Plain.png");
    ASSERT_TRUE(green.save(QString::fromStdString((m_root / "Outside.png").string()), "png"));

    struct Case {
        const char* name;
        float scale;
        QSize size;
        // Zero is free for this, as qRgb sets alpha to 255 and even black is not 0.
        QRgb colour; // 0: no picture
    };
    // Pic.png at scale 2 must be the blue 8 by 8 file; Plain.png has no such file, so its 4 by 4
    // pixels are scaled up to 8 by 8. The last file does exist, one level above the folder, and
    // must still not be found.
    const Case cases[] = {
        { "Pic.png", 1, { 4, 4 }, qRgb(255, 0, 0) },
        { "Pic.png", 2, { 8, 8 }, qRgb(0, 0, 255) },
        { "Plain.png", 2, { 8, 8 }, qRgb(0, 255, 0) },
        { "Missing.png", 2, { 8, 8 }, 0 },
        { "../Outside.png", 1, { 4, 4 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.scale);
        QtImageCache cache(m_folder);
        cache.prefetch(c.name, c.scale);
        const QImage& got = cache.image(c.name, c.size, c.scale);
        if (c.colour == 0) {
            EXPECT_TRUE(got.isNull());
            continue;
        }
        ASSERT_EQ(got.size(), c.size);
        EXPECT_EQ(got.pixel(c.size.width() / 2, c.size.height() / 2), c.colour);
    }
}

}
