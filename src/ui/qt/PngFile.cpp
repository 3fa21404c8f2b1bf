#include "ui/qt/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tamril::ui::qt {

namespace {

// A band too small is not worth a thread; one too large could overflow a chunk's length.
constexpr size_t smallestBand = 64 * 1024;
constexpr size_t largestBand = 64 * 1024 * 1024;
// Rows are converted a few at a time, so that no copy of the whole band is made.
constexpr int rowsAtOnce = 16;

const unsigned char zlibHeader[2] = { 0x78, 0x01 };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

uLong crcOf(uLong crc, const unsigned char* data, size_t size)
{
    // Given no data, zlib would start a new checksum instead.
    return size == 0 ? crc : crc32_z(crc, data, size);
}

void putBigEndian(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// A chunk's checksum covers its type and its data.
uLong chunkCrc(const char* type, const unsigned char* data, size_t size)
{
    return crcOf(crcOf(crc32_z(0, nullptr, 0), reinterpret_cast<const unsigned char*>(type), 4), data, size);
}

// A row as the file stores it: filter type 0 (none), then RGB or RGBA, not premultiplied. Written
// as RGB, it says whether every pixel was opaque.
bool toPngRow(const QRgb* pixels, int width, bool opaque, unsigned char* out)
{
    *out++ = 0;
    if (opaque) {
        QRgb alpha = 0xff000000;
        for (int x = 0; x < width; ++x) {
            alpha &= pixels[x];
            *out++ = static_cast<unsigned char>(qRed(pixels[x]));
            *out++ = static_cast<unsigned char>(qGreen(pixels[x]));
            *out++ = static_cast<unsigned char>(qBlue(pixels[x]));
        }
        return alpha == 0xff000000;
    }
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = qUnpremultiply(pixels[x]);
        *out++ = static_cast<unsigned char>(qRed(pixel));
        *out++ = static_cast<unsigned char>(qGreen(pixel));
        *out++ = static_cast<unsigned char>(qBlue(pixel));
        *out++ = static_cast<unsigned char>(qAlpha(pixel));
    }
    return true;
}

// Rows of the picture deflated on their own into one IDAT chunk's data. Every band but the last
// ends on a byte boundary with no final block, so that the bands laid end to end are one deflate
// stream; the first begins with the stream's zlib header.
struct Band {
    int firstRow { 0 };
    int rowCount { 0 };
    bool first { false };
    bool last { false };
    // Left uninitialised: only the part deflate writes is ever touched.
    std::unique_ptr<unsigned char[]> data;
    size_t size { 0 };
    uLong adler { 1 };
    size_t rawSize { 0 };
    uLong crc { 0 };
    bool done { false };
};

enum class Outcome { Done, Translucent, Failed };

Outcome deflateBand(const QImage& image, bool opaque, int level, Band& band)
{
    const size_t rowBytes = 1 + static_cast<size_t>(image.width()) * (opaque ? 3 : 4);
    band.rawSize = rowBytes * static_cast<size_t>(band.rowCount);
    band.adler = adler32_z(0, nullptr, 0);
    z_stream stream {};
    // Raw deflate: the one zlib header and checksum around all bands are written apart.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return Outcome::Failed;
    // The bound is for a finished stream; a flushed one adds an empty stored block.
    const size_t capacity = sizeof zlibHeader + deflateBound(&stream, static_cast<uLong>(band.rawSize)) + 16;
    band.data.reset(new unsigned char[capacity]);
    size_t used = 0;
    if (band.first) {
        std::copy(std::begin(zlibHeader), std::end(zlibHeader), band.data.get());
        used = sizeof zlibHeader;
    }
    stream.next_out = band.data.get() + used;
    stream.avail_out = static_cast<uInt>(capacity - used);

    std::vector<unsigned char> rows(rowBytes * static_cast<size_t>(std::min(rowsAtOnce, band.rowCount)));
    // Qt keeps RGB32's alpha opaque; only a picture that has alpha is looked at.
    const bool opaqueFormat = image.format() == QImage::Format_RGB32;
    Outcome outcome = Outcome::Done;
    for (int row = 0; row < band.rowCount && outcome == Outcome::Done;) {
        const int count = std::min(rowsAtOnce, band.rowCount - row);
        for (int i = 0; i < count; ++i) {
            const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(band.firstRow + row + i));
            if (!toPngRow(pixels, image.width(), opaque, rows.data() + rowBytes * static_cast<size_t>(i)) && !opaqueFormat)
                outcome = Outcome::Translucent;
        }
        row += count;
        const size_t bytes = rowBytes * static_cast<size_t>(count);
        band.adler = adler32_z(band.adler, rows.data(), bytes);
        stream.next_in = rows.data();
        stream.avail_in = static_cast<uInt>(bytes);
        const bool end = row == band.rowCount;
        const int result = deflate(&stream, !end ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool ok = stream.avail_in == 0
            && (!end || (band.last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0));
        if (!ok && outcome == Outcome::Done)
            outcome = Outcome::Failed;
    }
    band.size = capacity - stream.avail_out;
    deflateEnd(&stream);
    if (outcome != Outcome::Done)
        return outcome;

    band.crc = chunkCrc("IDAT", band.data.get(), band.size);
    band.done = true;
    return Outcome::Done;
}

std::vector<Band> cutIntoBands(int width, int height, int bands)
{
    const size_t total = (1 + static_cast<size_t>(width) * 4) * static_cast<size_t>(height);
    if (bands <= 0) {
        const size_t processors = std::max(1u, std::thread::hardware_concurrency());
        bands = static_cast<int>(std::clamp<size_t>(total / smallestBand, 1, processors));
    }
    bands = std::max(bands, static_cast<int>((total + largestBand - 1) / largestBand));
    bands = std::clamp(bands, 1, height);
    std::vector<Band> result(static_cast<size_t>(bands));
    int row = 0;
    for (int i = 0; i < bands; ++i) {
        Band& band = result[static_cast<size_t>(i)];
        band.firstRow = row;
        band.rowCount = height / bands + (i < height % bands ? 1 : 0);
        band.first = i == 0;
        band.last = i == bands - 1;
        row += band.rowCount;
    }
    return result;
}

// Each band on a thread of its own, the first on the caller's. Written as RGB until a pixel
// says otherwise, which spares an opaque picture, the usual one, a pass to find out.
bool deflateBands(const QImage& image, bool& opaque, int level, std::vector<Band>& bands)
{
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next { 0 };
    std::atomic<bool> translucent { false };
    std::atomic<bool> failed { false };
    auto work = [&] {
        for (size_t i; !translucent && (i = next.fetch_add(1)) < bands.size();) {
            const Outcome outcome = deflateBand(image, opaque, level, bands[i]);
            translucent = translucent || outcome == Outcome::Translucent;
            failed = failed || outcome == Outcome::Failed;
        }
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min(bands.size(), processors); ++i) {
        // Without another thread the caller's does the rest.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (auto& helper : helpers)
        helper.join();
    if (translucent && opaque) {
        opaque = false;
        return deflateBands(image, opaque, level, bands);
    }
    return !failed;
}

// The file as pieces in order, handed to `put`.
template<typename Put>
void putFile(int width, int height, bool opaque, const std::vector<Band>& bands, Put put)
{
    auto chunkWithCrc = [&](const char* type, const unsigned char* data, size_t size, uLong crcValue) {
        unsigned char head[8];
        putBigEndian(head, static_cast<uint32_t>(size));
        std::copy(type, type + 4, head + 4);
        unsigned char crc[4];
        putBigEndian(crc, static_cast<uint32_t>(crcValue));
        put(head, sizeof head);
        put(data, size);
        put(crc, sizeof crc);
    };
    auto chunk = [&](const char* type, const unsigned char* data, size_t size) {
        chunkWithCrc(type, data, size, chunkCrc(type, data, size));
    };
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    put(signature, sizeof signature);

    unsigned char header[13] = {};
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;
    header[9] = opaque ? 2 : 6;
    chunk("IHDR", header, sizeof header);

    // One IDAT a band, its checksum made where it was deflated; then the stream's checksum of all
    // rows in an IDAT of its own.
    uLong adler = adler32_z(0, nullptr, 0);
    for (const Band& band : bands) {
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize));
        chunkWithCrc("IDAT", band.data.get(), band.size, band.crc);
    }
    unsigned char checksum[4];
    putBigEndian(checksum, static_cast<uint32_t>(adler));
    chunk("IDAT", checksum, sizeof checksum);
    chunk("IEND", nullptr, 0);
}

// The picture deflated in bands; false when it is null or could not be deflated.
bool deflatePicture(const QImage& image, PngFile::Deflate deflate, int bandCount, QImage& pixels, bool& opaque,
    std::vector<Band>& bands)
{
    if (image.isNull())
        return false;
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    pixels = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    opaque = true;
    bands = cutIntoBands(pixels.width(), pixels.height(), bandCount);
    return deflateBands(pixels, opaque, deflate == PngFile::Deflate::Stored ? Z_NO_COMPRESSION : Z_BEST_SPEED, bands);
}

}

std::string PngFile::encode(const QImage& image, Deflate deflate, int bandCount)
{
    QImage pixels;
    bool opaque = true;
    std::vector<Band> bands;
    if (!deflatePicture(image, deflate, bandCount, pixels, opaque, bands))
        return {};
    size_t capacity = 128;
    for (const Band& band : bands)
        capacity += band.size + 12;
    std::string bytes;
    bytes.reserve(capacity);
    putFile(pixels.width(), pixels.height(), opaque, bands, [&bytes](const unsigned char* data, size_t size) {
        if (size > 0)
            bytes.append(reinterpret_cast<const char*>(data), size);
    });
    return bytes;
}

// Written in one go: piece by piece, the system calls cost as much as the copy.
bool PngFile::write(const QImage& image, const std::filesystem::path& file, int bandCount)
{
    const std::string bytes = encode(image, Deflate::Fastest, bandCount);
    if (bytes.empty())
        return false;
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    written = std::fclose(out.release()) == 0 && written;
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return written;
}

}
