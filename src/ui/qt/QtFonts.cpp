#include "ui/qt/QtFonts.h"

#include "ui/qt/SystemFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <cmath>
#include <cstdio>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tamril::ui::qt {

namespace {

// The faces the program depends on, with the Debian package that has them.
struct RequiredFace {
    const char* family;
    bool bold;
    const char* package;
};
constexpr RequiredFace requiredFaces[] = {
    { "Noto Sans", false, "fonts-noto-core" },
    { "Noto Sans", true, "fonts-noto-core" },
    { "Noto Sans Arabic UI", false, "fonts-noto-ui-core" },
    { "Noto Sans Arabic UI", true, "fonts-noto-ui-core" },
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

// The files of the required faces, in their order.
std::vector<std::optional<std::string>> faceFiles()
{
    std::vector<std::optional<std::string>> files;
    for (const RequiredFace& face : requiredFaces)
        files.push_back(SystemFonts::file(face.family, face.bold));
    return files;
}

std::future<std::vector<std::optional<std::string>>>& facesFound()
{
    static std::future<std::vector<std::optional<std::string>>> found;
    return found;
}

}

void QtFonts::findFaces()
{
    if (facesFound().valid())
        return;
    try {
        facesFound() = std::async(std::launch::async, faceFiles);
    } catch (const std::system_error&) {
        // No thread to spare: registerFonts finds them itself.
    }
}

bool QtFonts::registerFonts()
{
    static const bool registered = [] {
        const auto files = facesFound().valid() ? facesFound().get() : faceFiles();
        bool all = true;
        for (size_t i = 0; i < std::size(requiredFaces); ++i) {
            const RequiredFace& face = requiredFaces[i];
            // Registered from the file fontconfig names, so that a machine's own preferences
            // for the family never swap in another face.
            const auto& file = files[i];
            if (!file) {
                std::fprintf(stderr, "tamril: the font %s%s is missing; text will look wrong. Install %s.\n",
                    face.family, face.bold ? " Bold" : "", face.package);
                all = false;
            } else if (QFontDatabase::addApplicationFont(QString::fromStdString(*file)) < 0) {
                std::fprintf(stderr, "tamril: cannot load the font %s%s from %s\n", face.family,
                    face.bold ? " Bold" : "", file->c_str());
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
    // Whether one face covers a text is settled once per style and text: a repaint draws the same
    // labels again and need not ask the font engine glyph by glyph.
    static QHash<QString, Faces> chosen;
    const QString key = QString::fromStdString(font.name) + QLatin1Char('/') + QString::number(font.size * scale)
        + QLatin1Char('/') + text;
    if (auto found = chosen.constFind(key); found != chosen.constEnd())
        return makeFont(font, scale, *found);
    Faces faces = isPersian(text) ? Faces::PersianAlone : Faces::LatinAlone;
    if (!covers(makeFont(font, scale, faces), text))
        faces = Faces::Both;
    // Texts are few (labels, times, names); a runaway cache means something else.
    if (chosen.size() > 1024)
        chosen.clear();
    chosen.insert(key, faces);
    return makeFont(font, scale, faces);
}

}
