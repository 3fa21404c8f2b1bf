/*
 * Helpers shared by the Qt tests: one offscreen host for the process, measures of ink and pixels
 * in an image, a look at the process's threads, a clean toolkit state, and a wait that keeps Qt's
 * events flowing. The session bus wrapper runs a daemon as a child process and puts its address
 * into the environment through setEnvironment().
 */
#include "ui/qt/QtTestSupport.h"

#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtFonts.h"
#include "ui/views/ViewController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tamril::ui::qt::test {

QtHost& host()
{
    // Static because Qt's application object takes argc by reference and needs both argc and argv
    // for as long as it lives.
    static int argc = 1;
    static char name[] = "tamril-test";
    static char* argv[] = { name, nullptr };
    // Left to the end of the process: Qt's own statics go away before ours would.
    static QtHost* host = new QtHost(argc, argv, HostOptions { .scale = 1, .offscreen = true, .resourcesDirectory = TAMRIL_TEST_RESOURCES_DIR, .statusBarText = [] { return std::string("۱۲:۳۴"); } });
    return *host;
}

QRect inkBounds(const QImage& image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        // Reading the row as QRgb needs an image of 32 bits a pixel; countPixels() goes through
        // pixel() and takes other formats too.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int difference = std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
                + std::abs(qBlue(pixel) - qBlue(background));
            // The three channel differences are summed: on white, a grey of 223 gives 3 × 32 = 96
            // and is still background, 222 gives 99 and is ink.
            if (difference > 96)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    // With no ink this is still the null rectangle, so callers can ask isEmpty().
    return bounds;
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

std::set<pid_t> threadIds()
{
    std::set<pid_t> ids;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    return ids;
}

std::string threadsStartedSince(const std::set<pid_t>& before)
{
    std::string started;
    for (pid_t id : threadIds()) {
        if (before.count(id))
            continue;
        std::ifstream comm("/proc/self/task/" + std::to_string(id) + "/comm");
        std::string name;
        std::getline(comm, name);
        started += (started.empty() ? "" : ", ") + std::to_string(id) + " (" + name + ")";
    }
    return started;
}

void freshToolkit()
{
    host();
    Application::shared().reset();
    RunLoop::main().reset();
}

void showAlone(Window& window, std::unique_ptr<View> view)
{
    auto controller = std::make_unique<ViewController>();
    controller->setView(std::move(view));
    window.setRootViewController(std::move(controller));
    window.makeKeyAndVisible();
}

void setEnvironment(const char* name, const std::optional<std::string>& value)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QtFonts::registerFonts();
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tried before the clock, so one that already holds succeeds even with no
    // time allowed. Between tries a local event loop runs for about 10 ms, which lets timers and
    // window events through.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

PrivateSessionBus::PrivateSessionBus()
    : m_process(new QProcess)
{
    // Long enough for a loaded machine: the answer is waited for, not timed.
    constexpr int startWaitMs = 30'000;
    // Without forking, the daemon stays the child that the destructor can kill; its address comes
    // on standard output, where readLine() finds it.
    m_process->start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (!m_process->waitForStarted(startWaitMs))
        return;
    // Output may arrive in pieces, so this waits for a whole line. Giving up leaves the address
    // empty and the environment as it was.
    while (!m_process->canReadLine())
        if (!m_process->waitForReadyRead(startWaitMs))
            return;
    m_address = QString::fromUtf8(m_process->readLine()).trimmed();
    setEnvironment("DBUS_SESSION_BUS_ADDRESS", m_address.toStdString());
}

PrivateSessionBus::~PrivateSessionBus()
{
    m_process->kill();
    m_process->waitForFinished(30'000);
    delete m_process;
}

}
