#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace tamril::ui::qt {

// Writes pictures as PNG files for speed rather than size: no row filters and zlib's fastest
// level, which is a few times quicker than Qt's writer for a file about a tenth larger, and the
// rows deflated in bands on all processors at once. An opaque picture is written without its
// alpha channel.
class PngFile {
public:
    // Stored: not compressed at all, for a picture that is read far more often than copied.
    enum class Deflate { Fastest, Stored };

    // bands: how many pieces the rows are deflated in; 0 picks by the size and the processors,
    // so that the bytes, never the pixels, differ from machine to machine.
    static bool write(const QImage& image, const std::filesystem::path& file, int bands = 0);
    // The file's bytes; empty when the picture is null or could not be deflated.
    static std::string encode(const QImage& image, Deflate deflate = Deflate::Fastest, int bands = 0);
};

}
