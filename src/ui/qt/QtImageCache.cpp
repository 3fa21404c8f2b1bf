#include "ui/qt/QtImageCache.h"

#include <QImageReader>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace tamril::ui::qt {

namespace {

constexpr float highResolutionScale = 1.5f;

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

std::vector<std::filesystem::path> candidates(const std::string& name, bool highResolution)
{
    std::vector<std::filesystem::path> files;
    if (!isSafeName(name))
        return files;
    if (highResolution)
        files.push_back(highResolutionName(name));
    files.emplace_back(name);
    if (std::filesystem::path(name).extension().empty())
        files.emplace_back(name + ".png");
    return files;
}

QString sourceKey(const std::string& name, bool highResolution)
{
    return QString::fromStdString(name) + (highResolution ? QStringLiteral("@2x") : QString());
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports a failure by jumping back here; nothing with a destructor is made in between.
bool readRows(std::FILE* file, QImage& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    // 8-bit RGB or RGBA with no transparent colour and no colour space: Qt's reader would give
    // these bytes too. Anything else is left to it.
    const bool plain = depth == 8 && (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA)
        && interlace == PNG_INTERLACE_NONE && width > 0 && height > 0 && width <= 32768 && height <= 32768
        && !png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM);
    if (plain) {
        image = QImage(static_cast<int>(width), static_cast<int>(height),
            colour == PNG_COLOR_TYPE_RGB ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        if (!image.isNull()) {
            png_set_bgr(png);
            if (colour == PNG_COLOR_TYPE_RGB)
                png_set_filler(png, 0xff, PNG_FILLER_AFTER);
            png_read_update_info(png, info);
            for (int y = 0; y < image.height(); ++y)
                png_read_row(png, image.scanLine(y), nullptr);
            png_read_end(png, nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return plain;
}

// The program's own pictures straight through libpng, which spares Qt's reader its look-up of
// image plugins and lets any thread decode; the rest through Qt's reader.
QImage decodePlainPng(const std::filesystem::path& file)
{
    if (file.extension() != ".png")
        return {};
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in)
        return {};
    QImage image;
    if (!readRows(in.get(), image))
        return {};
    return image;
}

QImage load(const std::filesystem::path& file)
{
    if (QImage image = decodePlainPng(file); !image.isNull())
        return image;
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

// An opaque picture is drawn as fast as a premultiplied one, so it stays as it was decoded.
QImage drawable(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}

QtImageCache::QtImageCache(std::filesystem::path resourcesDirectory)
    : m_resources(std::move(resourcesDirectory))
{
}

void QtImageCache::prefetch(const std::string& name, float scale)
{
    const bool highResolution = scale >= highResolutionScale;
    const QString found = sourceKey(name, highResolution);
    if (m_sources.contains(found) || m_prefetched.count(found))
        return;
    // Only what libpng decodes alone: Qt's reader is for the thread that uses it.
    auto decode = [files = candidates(name, highResolution), resources = m_resources] {
        for (const auto& file : files)
            if (std::error_code error; std::filesystem::exists(resources / file, error))
                return drawable(decodePlainPng(resources / file));
        return QImage();
    };
    try {
        m_prefetched.emplace(found, std::async(std::launch::async, std::move(decode)));
    } catch (const std::system_error&) {
        // No thread to spare: the picture is decoded where it is first drawn.
    }
}

const QImage& QtImageCache::source(const std::string& name, bool highResolution)
{
    const QString found = sourceKey(name, highResolution);
    if (auto cached = m_sources.constFind(found); cached != m_sources.constEnd())
        return *cached;
    if (auto pending = m_prefetched.find(found); pending != m_prefetched.end()) {
        QImage image = pending->second.get();
        m_prefetched.erase(pending);
        if (!image.isNull())
            return *m_sources.insert(found, image);
    }

    QImage image;
    for (const auto& candidate : candidates(name, highResolution)) {
        const auto file = m_resources / candidate;
        if (std::filesystem::exists(file) && !(image = load(file)).isNull())
            break;
    }
    if (image.isNull())
        std::fprintf(stderr, "tamril: no image \"%s\" in %s\n", name.c_str(), m_resources.c_str());
    return *m_sources.insert(found, drawable(std::move(image)));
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

    const QImage& original = source(name, scale >= highResolutionScale);
    if (original.isNull())
        return original;
    // Screens use a handful of pictures at one or two sizes; a runaway cache means something else.
    if (m_scaled.size() > 64)
        m_scaled.clear();
    // A window being resized asks for a new size at every step: only the latest two of a picture
    // are kept, not one a step.
    const QString prefix = QString::fromStdString(name) + QLatin1Char('|');
    QStringList sizes;
    for (auto it = m_scaled.constBegin(); it != m_scaled.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            sizes << it.key();
    if (sizes.size() >= 2)
        for (const QString& old : sizes)
            m_scaled.remove(old);
    QImage scaled = original.size() == pixelSize
        ? original
        : original.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return *m_scaled.insert(key, scaled);
}

}
