#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <filesystem>
#include <future>
#include <map>
#include <string>

namespace tamril::ui::qt {

// The named pictures of the resources folder, loaded once and kept at the pixel sizes they are
// drawn at, so that a repaint only copies pixels.
class QtImageCache {
public:
    explicit QtImageCache(std::filesystem::path resourcesDirectory = {});

    const std::filesystem::path& resourcesDirectory() const { return m_resources; }
    // The picture scaled to the size (a null image when it is missing). At a scale of 1.5 or
    // more, "name@2x.png" is preferred to "name.png".
    const QImage& image(const std::string& name, QSize pixelSize, float scale);
    // Starts decoding the picture that image() will want at the scale, on a thread of its own,
    // so that the decoding overlaps other work; image() waits for it where it is first drawn.
    void prefetch(const std::string& name, float scale);

private:
    const QImage& source(const std::string& name, bool highResolution);

    std::filesystem::path m_resources;
    QHash<QString, QImage> m_sources;
    QHash<QString, QImage> m_scaled;
    std::map<QString, std::future<QImage>> m_prefetched;
};

}
