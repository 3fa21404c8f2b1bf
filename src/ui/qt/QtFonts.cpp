#include "ui/qt/QtFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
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

const QString latinFamily = QStringLiteral("Noto Sans");
const QString persianFamily = QStringLiteral("Noto Sans Arabic UI");

enum class Faces { Both, LatinAlone, PersianAlone };

QFont makeFont(const Font& font, float scale, Faces faces)
{
    // Building a QFont resolves families each time; painting asks for the same few again and again.
    static QHash<QString, QFont> cache;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(font.size * scale)));
    const QString key = QString::fromStdString(font.name) + QLatin1Char('/') + QString::number(pixelSize)
        + QLatin1Char('/') + QString::number(static_cast<int>(faces));
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QFont result;
    switch (faces) {
    case Faces::Both:
        result.setFamilies({ latinFamily, persianFamily });
        break;
    case Faces::LatinAlone:
        result.setFamilies({ latinFamily });
        break;
    case Faces::PersianAlone:
        result.setFamilies({ persianFamily });
        break;
    }
    // A lone face must never fall back to whatever the system has; the caller checked coverage.
    if (faces != Faces::Both)
        result.setStyleStrategy(QFont::NoFontMerging);
    result.setPixelSize(pixelSize);
    result.setBold(font.isBold());
    if (font.name.find("Oblique") != std::string::npos || font.name.find("Italic") != std::string::npos)
        result.setItalic(true);
    cache.insert(key, result);
    return result;
}

// Arabic letters or digits and no Latin letter or digit: Latin digits stay Noto Sans's.
bool isPersian(const QString& text)
{
    bool arabic = false;
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Latin || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
        arabic |= c.script() == QChar::Script_Arabic;
    }
    return arabic;
}

bool covers(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    for (const QChar c : text)
        if (c.isSurrogate() || !metrics.inFont(c))
            return false;
    return true;
}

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
    return makeFont(font, scale, Faces::Both);
}

QFont QtFonts::font(const Font& font, float scale, const QString& text)
{
    if (text.isEmpty())
        return makeFont(font, scale, Faces::Both);
    const QFont alone = makeFont(font, scale, isPersian(text) ? Faces::PersianAlone : Faces::LatinAlone);
    return covers(alone, text) ? alone : makeFont(font, scale, Faces::Both);
}

}
