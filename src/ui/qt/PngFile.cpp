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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool isOpaque(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return true;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + width, [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return false;
    }
    return true;
}

// A row as the file stores it: filter type 0 (none), then RGB or RGBA, not premultiplied.
void toPngRow(const QRgb* pixels, int width, bool opaque, unsigned char* out)
{
    *out++ = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = opaque ? pixels[x] : qUnpremultiply(pixels[x]);
        *out++ = static_cast<unsigned char>(qRed(pixel));
        *out++ = static_cast<unsigned char>(qGreen(pixel));
        *out++ = static_cast<unsigned char>(qBlue(pixel));
        if (!opaque)
            *out++ = static_cast<unsigned char>(qAlpha(pixel));
    }
}

// Rows of the picture deflated on their own. Every band but the last ends on a byte boundary
// with no final block, so that the bands laid end to end are one deflate stream.
struct Band {
    int firstRow { 0 };
    int rowCount { 0 };
    bool last { false };
    std::vector<unsigned char> deflated;
    uLong adler { 1 };
    size_t rawSize { 0 };
    bool done { false };
};

void deflateBand(const QImage& image, bool opaque, int level, Band& band)
{
    const size_t rowBytes = 1 + static_cast<size_t>(image.width()) * (opaque ? 3 : 4);
    std::vector<unsigned char> raw(rowBytes * static_cast<size_t>(band.rowCount));
    for (int i = 0; i < band.rowCount; ++i)
        toPngRow(reinterpret_cast<const QRgb*>(image.constScanLine(band.firstRow + i)), image.width(), opaque,
            raw.data() + rowBytes * static_cast<size_t>(i));
    band.rawSize = raw.size();
    band.adler = adler32_z(adler32_z(0, nullptr, 0), raw.data(), raw.size());

    z_stream stream {};
    // Raw deflate: the one zlib header and checksum around all bands are written by the caller.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // The bound is for a finished stream; a flushed one adds an empty stored block.
    band.deflated.resize(deflateBound(&stream, static_cast<uLong>(raw.size())) + 16);
    stream.next_in = raw.data();
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = band.deflated.data();
    stream.avail_out = static_cast<uInt>(band.deflated.size());
    const int result = deflate(&stream, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    band.done = stream.avail_in == 0 && (band.last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0);
    band.deflated.resize(stream.total_out);
    deflateEnd(&stream);
}

std::vector<Band> cutIntoBands(int width, int height, bool opaque, int bands)
{
    const size_t rowBytes = 1 + static_cast<size_t>(width) * (opaque ? 3 : 4);
    const size_t total = rowBytes * static_cast<size_t>(height);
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
        band.last = i == bands - 1;
        row += band.rowCount;
    }
    return result;
}

// Each band on a thread of its own, the first on the caller's.
void deflateBands(const QImage& image, bool opaque, int level, std::vector<Band>& bands)
{
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < bands.size();)
            deflateBand(image, opaque, level, bands[i]);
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
}

void putBigEndian(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

class ChunkWriter {
public:
    explicit ChunkWriter(std::string& out)
        : m_out(out)
    {
    }

    void begin(const char type[4], size_t length)
    {
        unsigned char head[8];
        putBigEndian(head, static_cast<uint32_t>(length));
        std::copy(type, type + 4, head + 4);
        write(head, 4);
        m_crc = crc32_z(0, nullptr, 0);
        add(head + 4, 4);
    }
    void add(const unsigned char* data, size_t size)
    {
        m_crc = crc32_z(m_crc, data, size);
        write(data, size);
    }
    void end()
    {
        unsigned char crc[4];
        putBigEndian(crc, static_cast<uint32_t>(m_crc));
        write(crc, 4);
    }
    void write(const unsigned char* data, size_t size) { m_out.append(reinterpret_cast<const char*>(data), size); }

private:
    std::string& m_out;
    uLong m_crc { 0 };
};

std::string fileBytes(int width, int height, bool opaque, const std::vector<Band>& bands)
{
    size_t size = 64;
    for (const Band& band : bands)
        size += band.deflated.size() + 12;
    std::string bytes;
    bytes.reserve(size);
    ChunkWriter out(bytes);
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    out.write(signature, sizeof signature);

    unsigned char header[13] = {};
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;
    header[9] = opaque ? 2 : 6;
    out.begin("IHDR", sizeof header);
    out.add(header, sizeof header);
    out.end();

    // One IDAT a band: the zlib header before the first, the checksum of all rows after the last.
    static const unsigned char zlibHeader[2] = { 0x78, 0x01 };
    uLong adler = adler32_z(0, nullptr, 0);
    for (const Band& band : bands) {
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize));
        const bool first = &band == &bands.front();
        out.begin("IDAT", band.deflated.size() + (first ? 2 : 0) + (band.last ? 4 : 0));
        if (first)
            out.add(zlibHeader, sizeof zlibHeader);
        out.add(band.deflated.data(), band.deflated.size());
        if (band.last) {
            unsigned char checksum[4];
            putBigEndian(checksum, static_cast<uint32_t>(adler));
            out.add(checksum, sizeof checksum);
        }
        out.end();
    }

    out.begin("IEND", 0);
    out.end();
    return bytes;
}

}

std::string PngFile::encode(const QImage& image, Deflate deflate, int bands)
{
    if (image.isNull())
        return {};
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool opaque = isOpaque(pixels);
    auto deflated = cutIntoBands(pixels.width(), pixels.height(), opaque, bands);
    deflateBands(pixels, opaque, deflate == Deflate::Stored ? Z_NO_COMPRESSION : Z_BEST_SPEED, deflated);
    if (!std::all_of(deflated.begin(), deflated.end(), [](const Band& band) { return band.done; }))
        return {};
    return fileBytes(pixels.width(), pixels.height(), opaque, deflated);
}

bool PngFile::write(const QImage& image, const std::filesystem::path& file, int bands)
{
    const std::string bytes = encode(image, Deflate::Fastest, bands);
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
