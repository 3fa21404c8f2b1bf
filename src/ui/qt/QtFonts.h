#pragma once

#include "ui/graphics/Font.h"
#include <QFont>

namespace tamril::ui::qt {

// The fonts the program ships against, found by family through fontconfig and registered from
// their files so that text looks the same on every machine; the screens' font names map onto them.
class QtFonts {
public:
    // Starts finding the faces' files on a thread of their own, and with `registerThere`
    // registering them there too: fontconfig loads its configuration and caches while the
    // platform starts, and Qt's font database fills while the window is made. Call it before the
    // application object, and applicationMade() right after it.
    static void prepareAhead(bool registerThere);
    static void applicationMade();
    // Registers the Noto faces once per process, at the latest when the first font is made (it
    // waits for the thread that prepareAhead started); false, after saying which font and
    // package is missing, when one could not be loaded.
    static bool registerFonts();
    // "Helvetica" is Noto Sans falling back to Noto Sans Arabic UI for Persian; a name with
    // "Bold" in it is the bold face. The pixel size is the point size times the scale.
    static QFont font(const Font& font, float scale);
    // The font to draw or measure the text with. Text that one face covers whole gets that face
    // alone (Noto Sans Arabic UI for Persian, which has its digits, spaces and colons too), so a
    // size loads one font engine where the pair would load Noto Sans for Persian as well.
    static QFont font(const Font& font, float scale, const QString& text);
};

}
