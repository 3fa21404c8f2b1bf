#include "ui/qt/QtFonts.h"

#include "ui/qt/SystemFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <cmath>
#include <cstdio>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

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

using FaceFiles = std::array<std::optional<SystemFonts::Face>, std::size(requiredFaces)>;

FaceFiles findFaceFiles()
{
    FaceFiles files;
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = SystemFonts::face(requiredFaces[i].family, requiredFaces[i].bold);
    return files;
}

// Fills Qt's font database, which the first font would otherwise do, then registers the faces
// from the files fontconfig named, so that a machine's own preferences for the family never swap
// in another face. In that order, since a face registered before the database is filled is read
// again when it is. A face alone of its style in the family is in the database already, from the
// same list: registering it would read its file again on the way to the first frame (over a
// millisecond for the four) and change nothing. False when a face is missing or could not be
// loaded.
bool registerFiles(const FaceFiles& files)
{
    QFontDatabase::families();
    bool all = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const RequiredFace& face = requiredFaces[i];
        const auto& file = files[i];
        if (!file) {
            std::fprintf(stderr, "tamril: the font %s%s is missing; text will look wrong. Install %s.\n",
                face.family, face.bold ? " Bold" : "", face.package);
            all = false;
        } else if (!file->alone && QFontDatabase::addApplicationFont(QString::fromStdString(file->file)) < 0) {
            std::fprintf(stderr, "tamril: cannot load the font %s%s from %s\n", face.family,
                face.bold ? " Bold" : "", file->file.c_str());
            all = false;
        }
    }
    return all;
}

// What the thread started ahead gives: the faces' files, and whether it registered them itself.
struct Found {
    FaceFiles files;
    std::optional<bool> registered;
};

// The look-up, and for the window the registration too, started ahead of the application object
// on a thread of its own.
struct Ahead {
    std::mutex mutex;
    bool started { false };
    bool registering { false };
    bool told { false };
    // Before the promise, so that at exit the promise goes first and a thread still waiting for
    // an application that never came gives up instead of being waited for.
    std::future<Found> found;
    std::promise<void> applicationMade;
};

Ahead& ahead()
{
    static Ahead ahead;
    return ahead;
}

const QString latinFamily = QStringLiteral("Noto Sans");
const QString persianFamily = QStringLiteral("Noto Sans Arabic UI");

enum class Faces { Both, LatinAlone, PersianAlone };

QFont makeFont(const Font& font, float scale, Faces faces)
{
    QtFonts::registerFonts();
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

void QtFonts::prepareAhead(bool registerThere)
{
    Ahead& state = ahead();
    std::lock_guard lock(state.mutex);
    if (std::exchange(state.started, true))
        return;
    // Fontconfig needs no application object; Qt's font database does.
    std::future<void> made;
    if (registerThere)
        made = state.applicationMade.get_future();
    try {
        state.found = std::async(std::launch::async, [made = std::move(made)]() mutable {
            Found found { findFaceFiles(), std::nullopt };
            if (!made.valid())
                return found;
            try {
                made.get();
            } catch (const std::future_error&) {
                found.registered = false;
                return found;
            }
            found.registered = registerFiles(found.files);
            return found;
        });
        state.registering = registerThere;
    } catch (const std::system_error&) {
        // No thread to spare: registerFonts does it all itself.
    }
}

void QtFonts::applicationMade()
{
    Ahead& state = ahead();
    std::lock_guard lock(state.mutex);
    if (state.registering && !std::exchange(state.told, true))
        state.applicationMade.set_value();
}

bool QtFonts::registerFonts()
{
    static const bool registered = [] {
        // Asked for a font, so the application is there.
        applicationMade();
        std::future<Found> pending;
        {
            Ahead& state = ahead();
            std::lock_guard lock(state.mutex);
            state.started = true;
            pending = std::move(state.found);
        }
        if (!pending.valid())
            return registerFiles(findFaceFiles());
        Found found = pending.get();
        return found.registered ? *found.registered : registerFiles(found.files);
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
