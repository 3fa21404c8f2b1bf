#pragma once

#include <QImage>
#include <filesystem>

namespace tamril::ui::qt {

// Writes pictures as PNG files for speed rather than size: no row filters and zlib's fastest
// level, which is a few times quicker than Qt's writer for a file about a tenth larger. An opaque
// picture is written without its alpha channel.
class PngFile {
public:
    static bool write(const QImage& image, const std::filesystem::path& file);
};

}
