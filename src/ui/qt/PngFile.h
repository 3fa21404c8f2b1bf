#pragma once

#include <QImage>
#include <filesystem>

namespace tamril::ui::qt {

// Writes pictures as PNG files for speed rather than size: no row filters and zlib's fastest
// level, which is a few times quicker than Qt's writer for a file about a tenth larger, and the
// rows deflated in bands on all processors at once. An opaque picture is written without its
// alpha channel.
class PngFile {
public:
    // bands: how many pieces the rows are deflated in; 0 picks by the size and the processors.
    static bool write(const QImage& image, const std::filesystem::path& file, int bands = 0);
};

}
