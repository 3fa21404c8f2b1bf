#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace tamril::ui::qt {

// Writes pictures as PNG files through libpng, for speed rather than size: no row filters and
// zlib's fastest level, a few times quicker than Qt's writer for a file about a tenth larger. An
// opaque picture is written without its alpha channel.
class PngFile {
public:
    // Smallest: for a picture read far more often than written. Unfiltered all the same, and
    // zlib's best level inflates faster than its fastest one.
    enum class Deflate { Fastest, Smallest };

    static bool write(const QImage& image, const std::filesystem::path& file);
    // The file's bytes; empty when the picture is null or could not be encoded.
    static std::string encode(const QImage& image, Deflate deflate = Deflate::Fastest);
};

}
