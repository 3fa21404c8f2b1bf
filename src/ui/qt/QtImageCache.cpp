#include "ui/qt/QtImageCache.h"

#include <QImageReader>
#include <cstdio>

namespace tamril::ui::qt {

namespace {

// Only plain names below the resources folder are looked up.
bool isSafeName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == "..")
            return false;
    return true;
}

std::filesystem::path highResolutionName(const std::filesystem::path& name)
{
    auto extension = name.extension();
    auto stem = name;
    stem.replace_extension();
    return stem.string() + "@2x" + (extension.empty() ? std::string(".png") : extension.string());
}

QImage load(const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    if (file.extension() == ".png") {
        // Naming the format spares the reader loading every image plugin to ask it about the file.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        if (QImage image = reader.read(); !image.isNull())
            return image;
    }
    return QImage(path);
}

}

QtImageCache::QtImageCache(std::filesystem::path resourcesDirectory)
    : m_resources(std::move(resourcesDirectory))
{
}

const QImage& QtImageCache::source(const std::string& name, bool highResolution)
{
    const QString key = QString::fromStdString(name) + (highResolution ? QStringLiteral("@2x") : QString());
    if (auto found = m_sources.constFind(key); found != m_sources.constEnd())
        return *found;

    QImage image;
    if (isSafeName(name)) {
        std::vector<std::filesystem::path> candidates;
        if (highResolution)
            candidates.push_back(highResolutionName(name));
        candidates.emplace_back(name);
        if (std::filesystem::path(name).extension().empty())
            candidates.emplace_back(name + ".png");
        for (const auto& candidate : candidates) {
            const auto file = m_resources / candidate;
            if (std::filesystem::exists(file) && !(image = load(file)).isNull())
                break;
        }
    }
    if (image.isNull())
        std::fprintf(stderr, "tamril: no image \"%s\" in %s\n", name.c_str(), m_resources.c_str());
    // An opaque picture is drawn as fast as a premultiplied one, so it stays as it was decoded.
    else if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return *m_sources.insert(key, image);
}

const QImage& QtImageCache::image(const std::string& name, QSize pixelSize, float scale)
{
    static const QImage none;
    if (pixelSize.isEmpty())
        return none;
    const QString key = QString::fromStdString(name) + QLatin1Char('|') + QString::number(pixelSize.width())
        + QLatin1Char('x') + QString::number(pixelSize.height());
    if (auto found = m_scaled.constFind(key); found != m_scaled.constEnd())
        return *found;

    const QImage& original = source(name, scale >= 1.5f);
    if (original.isNull())
        return original;
    // Screens use a handful of pictures at one or two sizes; a runaway cache means something else.
    if (m_scaled.size() > 64)
        m_scaled.clear();
    QImage scaled = original.size() == pixelSize
        ? original
        : original.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return *m_scaled.insert(key, scaled);
}

}
