#pragma once

#include "ui/qt/QtHost.h"
#include <QImage>
#include <QRect>
#include <functional>
#include <set>
#include <string>
#include <sys/types.h>

namespace tamril::ui::qt::test {

// The one host of a test binary (offscreen, scale 1), made on first use and kept to the end.
QtHost& host();

// The bounding box of the pixels that differ clearly from the background colour.
QRect inkBounds(const QImage& image, QRgb background);
int countPixels(const QImage& image, const std::function<bool(QRgb)>& matches);

// The ids of this process's threads now.
std::set<pid_t> threadIds();
// The threads alive now that were not among `before`, each as "id (name)"; threads that ended
// meanwhile are no concern of a test asking what was started.
std::string threadsStartedSince(const std::set<pid_t>& before);

// A session bus of the test's own (dbus-daemon), made the process's session bus: started before
// anything asks Qt for the session bus, which Qt connects to once. Its address, or empty when no
// dbus-daemon could run; stopped at the end of the suite.
QString startPrivateSessionBus();
void stopPrivateSessionBus();

// Runs Qt's event loop until the condition holds or the time is up; whether it held.
// The bound is generous: it is reached only when something is wrong.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000);

}
