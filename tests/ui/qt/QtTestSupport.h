#pragma once

#include "ui/qt/QtHost.h"
#include "ui/views/View.h"
#include "ui/views/Window.h"
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/types.h>

class QProcess;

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

// A session bus of this test binary alone, with no service on it until a test starts one. Make
// it before anything asks for the session bus, which Qt connects to once a process. The address
// is empty when dbus-daemon could not run.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    const QString& address() const { return m_address; }

private:
    QProcess* m_process { nullptr };
    QString m_address;
};

// A suite whose tests share a session bus of its own, made before the first of them runs; the
// address is empty when dbus-daemon could not run.
class PrivateBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host();
        bus = new PrivateSessionBus;
        address = bus->address();
    }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    static inline PrivateSessionBus* bus { nullptr };
    static inline QString address;
};

// The Qt host up and the toolkit as a fresh program has it: no notifications, timers or animations.
void freshToolkit();
// `view` shown alone in `window`, as the root view controller's view; the window made key.
void showAlone(Window& window, std::unique_ptr<View> view);

// Sets (or, with no value, removes) a variable of this process's environment once the fonts'
// start-ahead thread is done: fontconfig reads the environment there, and glibc does not guard
// a read against a change made meanwhile.
void setEnvironment(const char* name, const std::optional<std::string>& value);

// Runs Qt's event loop until the condition holds or the time is up; whether it held.
// The bound is generous: it is reached only when something is wrong.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000);

}
