#include "ui/qt/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace tamril::ui::qt {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool isOpaque(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// Row by row, so that no second copy of the whole picture is made.
void toPngRow(const QRgb* pixels, int width, bool opaque, std::vector<png_byte>& row)
{
    png_byte* out = row.data();
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = opaque ? pixels[x] : qUnpremultiply(pixels[x]);
        *out++ = static_cast<png_byte>(qRed(pixel));
        *out++ = static_cast<png_byte>(qGreen(pixel));
        *out++ = static_cast<png_byte>(qBlue(pixel));
        if (!opaque)
            *out++ = static_cast<png_byte>(qAlpha(pixel));
    }
}

// libpng reports a failure by jumping back here; nothing with a destructor is made in between.
bool writeRows(std::FILE* file, const QImage& image, bool opaque, std::vector<png_byte>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
        opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        toPngRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), opaque, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

bool PngFile::write(const QImage& image, const std::filesystem::path& file)
{
    if (image.isNull())
        return false;
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool opaque = isOpaque(pixels);
    std::vector<png_byte> row(static_cast<size_t>(pixels.width()) * (opaque ? 3 : 4));
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out)
        return false;
    bool written = writeRows(out.get(), pixels, opaque, row);
    written = std::fclose(out.release()) == 0 && written;
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return written;
}

}
