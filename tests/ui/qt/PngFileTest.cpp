/*
 * Encodes pictures with PngFile and examines the result in two independent ways. QImage decodes it
 * for a comparison of pixels, while readChunks() takes the container apart to show the colour type
 * and the row filters, which a decoded picture no longer reveals. Comparisons allow for the
 * rounding of premultiplied colours and ignore the colour of fully transparent pixels. Files go to
 * a temporary folder that lasts for one test.
 */
#include "ui/qt/PngFile.h"
#include "app/TemporaryDirectory.h"

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

using namespace tamril::ui::qt;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = tamril::test::makeTemporaryFolder("tamril-png");
        std::filesystem::create_directories(m_folder);
    }
    // Also runs after a failed ASSERT, so the folder does not stay behind.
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
        // Index i fills the 2 by 2 picture row by row: 2 becomes x 0, y 1. setPixel() stores the
        // value as given, so a premultiplied image needs its colours multiplied first.
        for (int i = 0; i < 4; ++i)
            image.setPixel(i % 2, i / 2, c.format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(c.pixels[i]) : c.pixels[i]);
        const auto file = m_folder / "picture.png";
        ASSERT_TRUE(PngFile::write(image, file));
        const QImage read(QString::fromStdString(file.string()));
        ASSERT_EQ(read.size(), QSize(2, 2));
        EXPECT_EQ(read.hasAlphaChannel(), !c.opaque);
        for (int i = 0; i < 4; ++i) {
            // The expected colour makes the same trip through premultiplied form, because 8 bits
            // lose precision there. With alpha 51, green 102 is stored as 20 and comes back as
            // 100, and blue 204 as 41 and then 205.
            const QRgb expected = qUnpremultiply(image.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(i % 2, i / 2));
            const QRgb got = read.convertToFormat(QImage::Format_ARGB32).pixel(i % 2, i / 2);
            // With alpha 0 the premultiplied colour is zero and the original cannot be recovered,
            // so only the alpha is compared.
            if (qAlpha(expected) == 0)
                EXPECT_EQ(qAlpha(got), 0) << i;
            else
                EXPECT_EQ(got, expected) << i;
        }
    }
}

// The file's chunks read by hand, every checksum checked, and its rows inflated: what a strict
// reader sees.
struct Chunks {
    std::string error; // empty when every chunk was whole and the rows inflated
    // Stays -1 until an IHDR chunk has been read.
    int colourType { -1 };
    std::string rows; // inflated, each row with its filter byte
};

// The caller makes sure that four bytes exist at this position. Each goes through unsigned char
// first, since a negative char would be sign-extended and fill the higher bits. Bytes 00 00 00 0D
// give 13.
uint32_t bigEndian(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24
        | static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16
        | static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8
        | static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Walks the chunks up to IEND, collecting the compressed data, then inflates it in one go. A
// damaged container yields only an error; a stream that does not inflate also leaves the rows
// obtained so far.
Chunks readChunks(const std::string& bytes)
{
    Chunks chunks;
    // Starts from a fresh Chunks, so nothing read before the fault is passed on with the error.
    auto broken = [](std::string why) {
        Chunks none;
        none.error = std::move(why);
        return none;
    };
    // Input shorter than eight bytes compares unequal as well, so it ends here.
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return broken("no signature");
    // The image data may be split over several IDAT chunks that form one zlib stream, so the
    // pieces are joined before inflating.
    std::string deflated;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        // A chunk has 12 bytes besides its data: length, type and checksum, four each. An IHDR at
        // 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
        if (at + 12 > bytes.size())
            return broken("cut short");
        const uint32_t size = bigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + size > bytes.size())
            return broken(type + " cut short");
        const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        // The checksum covers the type and the data but not the length, hence 4 + size bytes from
        // the type on; the stored value follows the data.
        if (crc32(0, typeAndData, 4 + size) != bigEndian(bytes, at + 8 + size))
            return broken(type + ": CRC error");
        // In the IHDR data the colour type comes after width (4 bytes), height (4) and bit depth
        // (1), so at offset 9.
        if (type == "IHDR")
            chunks.colourType = static_cast<unsigned char>(bytes[at + 8 + 9]);
        else if (type == "IDAT")
            deflated += bytes.substr(at + 8, size);
        ended = type == "IEND";
        at += 12 + size;
    }
    // Zeroed fields make zlib use its own allocator and start with no input.
    z_stream stream {};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    char buffer[65536];
    int result = Z_OK;
    // One round yields at most a buffer's worth, so larger pictures take several. Data that stops
    // early ends the loop too, because inflate() then returns something other than Z_OK once it
    // can make no progress.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        chunks.rows.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        chunks.error = "IDAT: the stream does not inflate";
    return chunks;
}

// Pictures of every shape read back as they were drawn, from a file whose every chunk is whole:
// tiny and odd sizes, opaque, translucent and opaque but for the last pixel, at either level.
// Every row is unfiltered, so that the window's decoding of its own pictures stays cheap.
TEST_F(PngFileTest, PicturesOfEveryShapeReadBackWhole)
{
    enum class Alpha { Opaque, Translucent, LastPixel };
    const QSize sizes[] = { { 1, 1 }, { 3, 1 }, { 1, 5 }, { 7, 13 }, { 641, 962 } };
    for (const QSize size : sizes) {
        for (const Alpha alpha : { Alpha::Opaque, Alpha::Translucent, Alpha::LastPixel }) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // Every pixel differs from its neighbours, so that a row out of place shows.
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, qPremultiply(qRgba((x * 7 + y) % 256, (y * 13) % 256, (x * y + 5) % 256,
                        alpha == Alpha::Translucent ? (x + 3 * y) % 256 : 255)));
            // Only the very last pixel is translucent, so a search for alpha that stops sooner
            // would take the picture for opaque.
            if (alpha == Alpha::LastPixel)
                image.setPixel(size.width() - 1, size.height() - 1, qPremultiply(qRgba(200, 100, 50, 90)));
            for (const auto deflate : { PngFile::Deflate::Fastest, PngFile::Deflate::Smallest }) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " alpha " << static_cast<int>(alpha)
                                                << (deflate == PngFile::Deflate::Smallest ? ", smallest" : ""));
                const std::string bytes = PngFile::encode(image, deflate);
                const Chunks chunks = readChunks(bytes);
                ASSERT_EQ(chunks.error, "");
                // In PNG, colour type 2 is RGB and 6 is RGB with alpha.
                EXPECT_EQ(chunks.colourType, alpha == Alpha::Opaque ? 2 : 6);
                // One filter byte and then 3 or 4 bytes a pixel: a row 7 wide takes 22 bytes
                // opaque and 29 with alpha, so 13 opaque rows make 286.
                const size_t rowBytes = 1 + static_cast<size_t>(size.width()) * (alpha == Alpha::Opaque ? 3 : 4);
                ASSERT_EQ(chunks.rows.size(), rowBytes * static_cast<size_t>(size.height()));
                int filtered = 0;
                // Steps from filter byte to filter byte; 0 means the row is stored without a
                // filter.
                for (size_t row = 0; row < chunks.rows.size(); row += rowBytes)
                    filtered += chunks.rows[row] != 0;
                EXPECT_EQ(filtered, 0);

                QImage read;
                ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "png"));
                EXPECT_EQ(read.hasAlphaChannel(), alpha != Alpha::Opaque);
                read = std::move(read).convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(read.size(), size);
                // Counted and checked once, so a bad picture gives one failure and not one for
                // each of up to 616642 pixels.
                int wrong = 0;
                for (int y = 0; y < size.height(); ++y) {
                    for (int x = 0; x < size.width(); ++x) {
                        const QRgb want = qUnpremultiply(image.pixel(x, y));
                        const QRgb got = read.pixel(x, y);
                        wrong += qAlpha(want) == 0 ? qAlpha(got) != 0 : got != want;
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
    // What the file holds is what encoding makes.
    QImage opaque(5, 3, QImage::Format_RGB32);
    opaque.fill(Qt::darkCyan);
    ASSERT_TRUE(PngFile::write(opaque, m_folder / "picture.png"));
    std::ifstream in(m_folder / "picture.png", std::ios::binary);
    // Byte for byte equality also pins the level that write() uses: its output has to match
    // Fastest.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), PngFile::encode(opaque, PngFile::Deflate::Fastest));
}

TEST_F(PngFileTest, AFailedWriteLeavesNoFileAndSaysSo)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // The parent folder does not exist, and write() is expected to fail, not to create it.
    EXPECT_FALSE(PngFile::write(image, m_folder / "no-such-folder" / "picture.png"));
    // A null image has no pixels to encode; the refusal must not leave an empty file behind.
    EXPECT_FALSE(PngFile::write(QImage(), m_folder / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "empty.png"));
}

}
