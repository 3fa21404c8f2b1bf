#include "ui/qt/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace tamril::ui::qt {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Qt keeps RGB32's alpha opaque; only a picture that has alpha is looked at.
bool isOpaque(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb alpha = 0xff000000;
        for (int x = 0; x < image.width(); ++x)
            alpha &= pixels[x];
        if (alpha != 0xff000000)
            return false;
    }
    return true;
}

void append(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void flush(png_structp) { }

// A row as the file stores it: RGBA, not premultiplied.
void toStraightRgba(const QRgb* pixels, int width, png_bytep out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = qUnpremultiply(pixels[x]);
        *out++ = static_cast<png_byte>(qRed(pixel));
        *out++ = static_cast<png_byte>(qGreen(pixel));
        *out++ = static_cast<png_byte>(qBlue(pixel));
        *out++ = static_cast<png_byte>(qAlpha(pixel));
    }
}

// libpng reports a failure by jumping back here; everything with a destructor is made before it,
// and nothing assigned after it is read once it has jumped.
bool encodeInto(const QImage& pixels, bool opaque, int level, std::string& bytes, std::vector<png_byte>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, append, flush);
    // Filters would cost the reader an unfiltering pass, and the writer more than they save.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, level);
    // Fewer, larger IDAT chunks: a pass over the bytes less for the checksums and the copies.
    png_set_compression_buffer_size(png, 256 * 1024);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()), static_cast<png_uint_32>(pixels.height()), 8,
        opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
        PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (opaque) {
        // A 32-bit pixel as it lies in memory, its alpha byte dropped by libpng.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
        for (int y = 0; y < pixels.height(); ++y)
            png_write_row(png, pixels.constScanLine(y));
    } else {
        for (int y = 0; y < pixels.height(); ++y) {
            toStraightRgba(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), row.data());
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

std::string PngFile::encode(const QImage& image, Deflate deflate)
{
    if (image.isNull())
        return {};
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool opaque = isOpaque(pixels);
    std::string bytes;
    // Deflated, a screen's rows take about a tenth of their size.
    const size_t rowBytes = 1 + static_cast<size_t>(pixels.width()) * (opaque ? 3 : 4);
    bytes.reserve(rowBytes * static_cast<size_t>(pixels.height()) / 8 + 1024);
    std::vector<png_byte> row(opaque ? 0 : static_cast<size_t>(pixels.width()) * 4);
    if (!encodeInto(pixels, opaque, deflate == Deflate::Smallest ? Z_BEST_COMPRESSION : Z_BEST_SPEED, bytes, row))
        return {};
    return bytes;
}

// Written in one go: piece by piece, the system calls cost as much as the copy.
bool PngFile::write(const QImage& image, const std::filesystem::path& file)
{
    const std::string bytes = encode(image, Deflate::Fastest);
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
