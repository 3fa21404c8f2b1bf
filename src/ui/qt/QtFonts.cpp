#include "ui/qt/QtFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>
#include <cstdio>

namespace tamril::ui::qt {

namespace {

constexpr const char* fontFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabicUI-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabicUI-Bold.ttf",
};

}

bool QtFonts::registerFonts()
{
    static const bool registered = [] {
        bool all = true;
        for (const char* file : fontFiles) {
            if (QFontDatabase::addApplicationFont(QString::fromUtf8(file)) < 0) {
                std::fprintf(stderr, "tamril: cannot load the font %s\n", file);
                all = false;
            }
        }
        return all;
    }();
    return registered;
}

QFont QtFonts::font(const Font& font, float scale)
{
    // Building a QFont resolves families each time; painting asks for the same few again and again.
    static QHash<QString, QFont> cache;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(font.size * scale)));
    const QString key = QString::fromStdString(font.name) + QLatin1Char('/') + QString::number(pixelSize);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QFont result;
    result.setFamilies({ QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic UI") });
    result.setPixelSize(pixelSize);
    result.setBold(font.isBold());
    if (font.name.find("Oblique") != std::string::npos || font.name.find("Italic") != std::string::npos)
        result.setItalic(true);
    cache.insert(key, result);
    return result;
}

}
