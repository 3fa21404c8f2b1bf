/*
 * Tests whether the Wayland or X socket named by the environment accepts a connection, so that a
 * missing display can be explained before Qt starts. problem() chooses which sockets to try, and
 * the message handler covers a failure that shows up later, while Qt loads its platform plugin.
 * The handler and the two functions that install and remove it share previousHandler.
 */
#include "ui/qt/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tamril::ui::qt {

namespace {

// An unset variable and one set to nothing look the same to the callers.
std::string fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Empty when a client can connect to the socket; else why not.
std::string connectTo(const std::string& path)
{
    sockaddr_un address {};
    // A path as long as the array is refused too, because the copy below also needs room for the
    // terminating null.
    if (path.size() >= sizeof address.sun_path)
        return "its socket path is too long";
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::strerror(errno);
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Saved first, since close() may overwrite errno.
    int cause = errno;
    ::close(fd);
    return rc == 0 ? "" : std::strerror(cause);
}

// ":N" and ":N.S" are this machine's X server, on its socket; a display on another host is left
// to Qt to reach.
std::optional<std::string> xProblem(const std::string& display)
{
    if (display.empty() || display[0] != ':')
        return std::nullopt;
    // The screen part is cut off: in ":1.0" the dot is at 2, so one character is taken, "1"; ":0"
    // has no dot and gives "0".
    std::string number = display.substr(1, display.find('.') == std::string::npos ? std::string::npos : display.find('.') - 1);
    std::string why = connectTo("/tmp/.X11-unix/X" + number);
    if (why.empty())
        return std::nullopt;
    return "cannot open the display " + display + " (" + why + ")";
}

std::optional<std::string> waylandProblem(const std::string& display)
{
    // An absolute path is used as it stands; a name such as "wayland-0" is looked up in the
    // runtime directory. The caller passes a display that is not empty.
    std::string path = display[0] == '/' ? display : fromEnvironment("XDG_RUNTIME_DIR") + "/" + display;
    std::string why = connectTo(path);
    if (why.empty())
        return std::nullopt;
    return "cannot open the Wayland display " + display + " (" + why + ")";
}

QtMessageHandler previousHandler = nullptr;

void fatalHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "tamril: no display could be opened (DISPLAY=%s, WAYLAND_DISPLAY=%s). Without one, use %s.\n",
            fromEnvironment("DISPLAY").c_str(), fromEnvironment("WAYLAND_DISPLAY").c_str(),
            DisplayCheck::commandsWithoutDisplay);
        // Qt aborts once a handler returns from a fatal message, so the process has to end here to
        // keep exit status 1.
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

}

std::optional<std::string> DisplayCheck::problem()
{
    std::string platform = fromEnvironment("QT_QPA_PLATFORM");
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland"))
        return std::nullopt;
    std::string wayland = fromEnvironment("WAYLAND_DISPLAY");
    std::string x = fromEnvironment("DISPLAY");
    // Three outcomes: nothing when Wayland can be reached, an empty text when it is not set, and
    // otherwise the reason it failed. Only the first ends the check; the others go on to X.
    std::optional<std::string> waylandWhy = wayland.empty() ? std::optional<std::string>("") : waylandProblem(wayland);
    if (!waylandWhy)
        return std::nullopt;
    if (x.empty())
        return waylandWhy->empty() ? "no display is set (neither DISPLAY nor WAYLAND_DISPLAY)" : *waylandWhy;
    return xProblem(x);
}

void DisplayCheck::installFatalHandler()
{
    previousHandler = qInstallMessageHandler(fatalHandler);
}

void DisplayCheck::removeFatalHandler()
{
    // A null handler gives Qt its default one back.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

}
