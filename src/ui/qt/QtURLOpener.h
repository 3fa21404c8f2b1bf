#pragma once

#include <QDBusConnection>
#include <string>

namespace tamril::ui::qt {

// Opens a web or mail address with the desktop: through the OpenURI portal where the session has
// one (sandboxes, and desktops that route every opening through it), else with xdg-open, which
// is given the address as its one argument, never through a shell. Any other kind of address
// (a file, a program) is refused.
class QtURLOpener {
public:
    static bool open(const std::string& address, const QDBusConnection& bus = QDBusConnection::sessionBus());
    static bool isOpenable(const std::string& address);
};

}
