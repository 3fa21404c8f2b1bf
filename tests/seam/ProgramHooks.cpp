// The program as the tests run it (test-program/tamril) reads from its environment what a test
// needs to drive it; the shipped program knows none of these names.
#include "calendar/Clock.h"
#include "ui/platform/NotificationService.h"
#include "ui/qt/QtDesktopNotifier.h"
#include "ui/qt/QtWindow.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace tamril;

Instant systemNow()
{
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// The instant (milliseconds since the epoch) last written to the file, if any.
std::optional<std::int64_t> steppedTo(const std::string& file)
{
    std::ifstream in(file);
    std::int64_t milliseconds = 0;
    if (!(in >> milliseconds))
        return std::nullopt;
    return milliseconds;
}

// TAMRIL_TEST_CLOCK_FILE: the test moves the running program's clock on, as a machine's clock
// moves on while it sleeps: to the instant last written to the file, from the moment it is first
// read there.
void stepClockFrom(std::string file)
{
    Clock::setStarter([file](Instant start) -> std::function<Instant()> {
        struct Step {
            std::mutex mutex;
            std::optional<std::int64_t> to;
            Instant from;
            Instant seen;
        };
        auto step = std::make_shared<Step>();
        step->from = start;
        step->seen = systemNow();
        return [step, file] {
            std::lock_guard lock(step->mutex);
            const auto to = steppedTo(file);
            if (to && to != step->to) {
                step->to = to;
                step->from = Instant(std::chrono::milliseconds(*to));
                step->seen = systemNow();
            }
            return step->from + (systemNow() - step->seen);
        };
    });
}

// TAMRIL_TEST_RESCHEDULE_PAUSE_MS: the store is held this long between a reschedule's "now" and
// its rewrite, to make a delivery race it.
void pauseReschedules(int milliseconds)
{
    ui::NotificationService::setWhileRescheduling([milliseconds] {
        std::fputs("tamril: paused between the schedule's now and its rewrite\n", stderr);
        std::fflush(stderr);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    });
}

// TAMRIL_EXIT_AFTER_FIRST_FRAME: the start-up benchmark times the program to its first frame
// with the launched content: the instant on the monotonic clock goes to standard output, and the
// program ends.
void exitAfterFirstFrame()
{
    ui::qt::QtWindow::setLaunchedFramePainted([] {
        std::printf("%lld\n", static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

const bool installed = [] {
    if (const char* file = std::getenv("TAMRIL_TEST_CLOCK_FILE"))
        stepClockFrom(file);
    if (const char* pause = std::getenv("TAMRIL_TEST_RESCHEDULE_PAUSE_MS"))
        pauseReschedules(std::atoi(pause));
    if (std::getenv("TAMRIL_EXIT_AFTER_FIRST_FRAME"))
        exitAfterFirstFrame();
    // A server's answer may take long on a loaded machine.
    if (const char* timeout = std::getenv("TAMRIL_TEST_NOTIFY_TIMEOUT_MS"))
        ui::qt::QtDesktopNotifier::setCallTimeout(std::atoi(timeout));
    return true;
}();

}
