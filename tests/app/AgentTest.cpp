// The real program (`tamril agent`, `tamril reminders`, the window) on a data folder of its own,
// with a session bus of its own (dbus-daemon) and the test's notification server on it, which
// writes down every Notify call. The clock is set with --now; it runs on at the real rate.
#include "ChildProcess.h"
#include "FixtureDatabase.h"
#include "TemporaryDirectory.h"

#include "calendar/Clock.h"
#include "ui/platform/NotificationService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamril {
namespace {

using namespace std::chrono_literals;
using test::Environment;
using test::eventually;
using test::Process;
using test::readFile;

constexpr const char* noonBody = "اذان ظهر به افق کاشمر";

// The processor time a process has used so far, in clock ticks (user and system).
long long processorTicks(pid_t pid)
{
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::stoll(field);
    return ticks;
}

// One Notify call as the server wrote it down.
struct Shown {
    std::string summary, body, icon, actions, desktopEntry, category, urgency, soundFile;
};

class AgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.selectKashmar(test::sameTimesFrom14050210(14));
        db.setSettings({ 0, 1, 0, 0, 0 });
    }

    static Instant noon(int day) { return test::persianMoment(1405, 2, 10 + day, 13, 5); }

    std::filesystem::path folder() const { return db.directory(); }
    std::string busAddress() const { return "unix:path=" + (folder() / "bus").string(); }

    // A session bus of this test alone, with no services to start on demand.
    void startBus()
    {
        bus.emplace(folder());
        std::string log;
        ASSERT_TRUE(bus->ready(log)) << log;
    }
    // `clicking`: the server clicks every notification a moment after it is shown. `held`: it
    // answers a Notify only once that file exists.
    void startServer(bool clicking = false, const std::filesystem::path& held = {})
    {
        const auto log = folder() / "server.log";
        std::vector<std::string> arguments { "/usr/bin/python3", TAMRIL_TEST_SOURCE_DIR "/tests/app/notification_server.py",
            busAddress(), (folder() / "shown").string() };
        if (clicking)
            arguments.push_back("click");
        else if (!held.empty())
            arguments.push_back("hold:" + held.string());
        server.emplace(arguments, Environment {}, log);
        ASSERT_TRUE(eventually([&] { return readFile(log).find("ready") != std::string::npos; })) << readFile(log);
    }

    // The login manager's sleep signals, on the test's bus serving as the system bus too.
    void startLoginManager()
    {
        const auto log = folder() / "login.log";
        loginManager.emplace(std::vector<std::string> { "/usr/bin/python3", TAMRIL_TEST_SOURCE_DIR "/tests/app/login_manager.py",
                                 busAddress() },
            Environment {}, log);
        ASSERT_TRUE(eventually([&] { return readFile(log).find("ready") != std::string::npos; })) << readFile(log);
    }
    // The machine sleeps with the program in it, and wakes when its clock reads `instant`.
    void sleepUntil(Process& program, Instant instant)
    {
        loginManager->signal(SIGUSR1);
        program.signal(SIGSTOP);
        const auto written = folder() / "clock.new";
        std::ofstream(written) << instant.time_since_epoch().count() << '\n';
        std::filesystem::rename(written, clockFile());
        program.signal(SIGCONT);
        loginManager->signal(SIGUSR2);
    }
    std::filesystem::path clockFile() const { return folder() / "clock"; }
    // An agent whose clock the test steps on with sleepUntil, on the test's bus.
    std::unique_ptr<Process> startClockedAgent(Instant now)
    {
        return start("agent", now, true,
            { { "TAMRIL_TEST_CLOCK_FILE", clockFile().string() }, { "DBUS_SYSTEM_BUS_ADDRESS", busAddress() } });
    }
    // `tamril reminders` run an hour before the instant has put its reminder in the store.
    void scheduleAhead(Instant instant)
    {
        auto reminders = start("reminders", instant - 1h);
        ASSERT_EQ(reminders->exitCode(), 0) << reminders->log();
        ASSERT_TRUE(storedAt(instant));
    }

    Environment environment(bool withBus) const
    {
        return {
            { "QT_QPA_PLATFORM", "offscreen" },
            { "DISPLAY", std::nullopt },
            { "WAYLAND_DISPLAY", std::nullopt },
            { "DBUS_SESSION_BUS_ADDRESS", withBus ? std::optional(busAddress()) : std::nullopt },
        };
    }
    std::vector<std::string> command(const std::string& name, Instant now) const
    {
        return { TAMRIL_TEST_PROGRAM, name, "--now", test::isoUtc(now), "--data-dir", db.dataDirectory().string(),
            "--resources-dir", db.resourcesDirectory().string() };
    }
    std::unique_ptr<Process> start(const std::string& name, Instant now, bool withBus = true, Environment extra = {})
    {
        Environment all = environment(withBus);
        all.insert(extra.begin(), extra.end());
        return std::make_unique<Process>(command(name, now), all, folder() / (name + std::to_string(++m_runs) + ".log"));
    }

    std::vector<Shown> shown() const
    {
        std::vector<Shown> all;
        std::istringstream lines(readFile(folder() / "shown"));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, '\t');)
                fields.push_back(field);
            fields.resize(8);
            all.push_back({ fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7] });
        }
        return all;
    }
    std::vector<ui::LocalNotification> stored() const
    {
        return ui::NotificationService(db.dataDirectory() / "notifications").scheduled();
    }
    bool storedAt(Instant instant) const
    {
        for (const auto& notification : stored())
            if (notification.fireDate == instant.time_since_epoch().count())
                return true;
        return false;
    }

    // The windows running on this test's data folder, whoever started them.
    std::vector<pid_t> windows() const
    {
        std::vector<pid_t> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::vector<std::string> argv;
            std::istringstream text(readFile(entry.path() / "cmdline"));
            for (std::string argument; std::getline(text, argument, '\0');)
                argv.push_back(argument);
            bool ours = argv.size() > 1 && argv[1] == "window";
            bool here = false;
            for (const auto& argument : argv)
                here = here || argument == db.dataDirectory().string();
            if (ours && here)
                found.push_back(std::stoi(name));
        }
        return found;
    }
    void TearDown() override
    {
        for (pid_t window : windows())
            kill(window, SIGKILL);
    }

    test::FixtureDatabase db;
    std::optional<test::PrivateBus> bus;
    std::optional<Process> server;
    std::optional<Process> loginManager;
    int m_runs { 0 };
};

// The agent alone, no window ever opened, started on an empty store and left running for a week
// while the machine sleeps from one reminder to the next (its clock stepped on, the login manager
// saying it woke): it schedules by itself, reaches a day further at every midnight, and delivers
// every day's pre-dawn warning and noon call once, with the program's name as the summary and
// the kind's sound. Day 6 lies beyond the six days scheduled at launch.
TEST_F(AgentTest, LeftRunningForAWeekDeliversEveryDaysReminders)
{
    db.setSettings({ 0, 1, 0, 10, 0 });
    for (const char* sound : { "0.wav", "1.wav" })
        std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / sound, db.resourcesDirectory() / sound);
    startBus();
    startServer();
    startLoginManager();
    ASSERT_TRUE(stored().empty());
    const auto warning = [](int day) { return test::persianMoment(1405, 2, 10 + day, 4, 25); };
    const auto midnight = [](int day) { return test::persianMoment(1405, 2, 10 + day, 0, 0); };
    const auto lastStored = [&] {
        const auto all = stored();
        return all.empty() ? Instant {} : Instant(std::chrono::milliseconds(all.back().fireDate));
    };
    auto agent = startClockedAgent(warning(0) - 1h);
    ASSERT_TRUE(eventually([&] { return stored().size() == 12; })) << agent->log();

    struct Expected {
        std::string body, sound;
    };
    std::vector<Expected> expected;
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        if (day > 0) {
            sleepUntil(*agent, midnight(day) - 500ms);
            ASSERT_TRUE(eventually([&] { return lastStored() == noon(day + 5); })) << agent->log();
        }
        for (const auto& [instant, body, sound] : { std::tuple { warning(day), "تا اذان صبح تنها ۱۰ دقیفه زمان باقیست", "1.wav" },
                 std::tuple { noon(day), noonBody, "0.wav" } }) {
            sleepUntil(*agent, instant - 300ms);
            expected.push_back({ body, sound });
            ASSERT_TRUE(eventually([&] { return shown().size() >= expected.size(); })) << agent->log();
            EXPECT_TRUE(eventually([&] { return !storedAt(instant); })) << "removed once shown";
        }
        EXPECT_EQ(stored().size(), 10u) << "five days ahead, two a day";
    }
    // The next day's warning, once shown, comes after anything the agent could still have sent
    // for the week: a reminder shown twice would stand before it.
    sleepUntil(*agent, warning(7) - 300ms);
    expected.push_back({ "تا اذان صبح تنها ۱۰ دقیفه زمان باقیست", "1.wav" });
    ASSERT_TRUE(eventually([&] { return !storedAt(warning(7)); })) << agent->log();
    const auto all = shown();
    ASSERT_EQ(all.size(), expected.size()) << "each once";
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("reminder " + std::to_string(i));
        EXPECT_EQ(all[i].summary, "تمریل");
        EXPECT_EQ(all[i].body, expected[i].body);
        EXPECT_EQ(std::filesystem::path(all[i].soundFile).filename(), expected[i].sound);
        EXPECT_EQ(all[i].icon, "tamril");
        EXPECT_EQ(all[i].actions.substr(0, 8), "default,");
        EXPECT_EQ(all[i].desktopEntry, "tamril");
        EXPECT_EQ(all[i].category, "x-tamril.reminder");
        EXPECT_EQ(all[i].urgency, "1");
    }
}

// Left running past midnight on Iran's clock, the agent reaches one day further.
TEST_F(AgentTest, ReschedulesAtMidnight)
{
    startBus();
    startLoginManager();
    const Instant midnight = test::persianMoment(1405, 2, 11, 0, 0);
    auto agent = startClockedAgent(midnight - 1h);
    ASSERT_TRUE(eventually([&] { return stored().size() == 5; })) << agent->log();
    EXPECT_EQ(stored().back().fireDate, noon(5).time_since_epoch().count());
    sleepUntil(*agent, midnight - 1s);
    ASSERT_TRUE(eventually([&] { return !stored().empty() && stored().back().fireDate == noon(6).time_since_epoch().count(); }))
        << agent->log();
    EXPECT_EQ(stored().size(), 6u);
}

// A change the window (or anyone) makes to the settings reaches the running agent's schedule at
// once, through the database file it watches.
TEST_F(AgentTest, AChangedSettingReachesTheRunningAgent)
{
    auto agent = start("agent", noon(0) - 1h, false);
    ASSERT_TRUE(eventually([&] { return stored().size() == 6; })) << agent->log();
    db.setSettings({ 0, 1, 1, 0, 0 });
    EXPECT_TRUE(eventually([&] { return stored().size() == 12; })) << agent->log();
    db.execute("DELETE FROM tSelectedStates");
    EXPECT_TRUE(eventually([&] { return stored().empty(); })) << agent->log();
}

// The machine was off: a reminder found 9 minutes late is still shown, one 11 minutes late is
// dropped quietly (logged, never shown), and so is each of those of days gone by.
TEST_F(AgentTest, AReminderMoreThanTenMinutesLateIsDroppedNotShown)
{
    startBus();
    startServer();
    struct Case {
        std::chrono::minutes late;
        std::vector<std::string> dropped; // the log's words for each, none shown
    };
    const Case cases[] = {
        { 9min, {} },
        { 11min, { "11 minutes late was dropped" } },
        // Two and a half days off: no burst of old calls to prayer.
        { 60h, { "3600 minutes late was dropped", "2160 minutes late was dropped" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.late.count()) + " minutes late");
        std::filesystem::remove(folder() / "shown");
        auto reminders = start("reminders", noon(0) - 1h);
        ASSERT_EQ(reminders->exitCode(), 0) << reminders->log();
        ASSERT_TRUE(storedAt(noon(0)));

        auto agent = start("agent", noon(0) + c.late);
        if (c.dropped.empty()) {
            ASSERT_TRUE(eventually([&] { return shown().size() == 1; })) << agent->log();
            EXPECT_EQ(shown()[0].body, noonBody);
        } else {
            for (const std::string& words : c.dropped)
                ASSERT_TRUE(eventually([&] { return agent->log().find(words) != std::string::npos; })) << agent->log();
        }
        const auto pastGone = [&] {
            for (int day = 0; noon(day) < noon(0) + c.late; ++day)
                if (storedAt(noon(day)))
                    return false;
            return true;
        };
        EXPECT_TRUE(eventually(pastGone)) << "gone from the store either way";
        // A reminder leaves the store only once shown, so by now every one shown has reached the
        // server (the call waits for its reply).
        if (!c.dropped.empty()) {
            EXPECT_TRUE(shown().empty());
        }
        agent->stop();
    }
}

// With no notification server on the bus a due reminder stays in the store, and it is shown as
// soon as a server appears.
TEST_F(AgentTest, WaitsForANotificationServer)
{
    startBus();
    scheduleAhead(noon(0));
    auto agent = start("agent", noon(0) + 1min);
    ASSERT_TRUE(eventually([&] { return agent->log().find("reminders wait for a notification server") != std::string::npos; }))
        << agent->log();
    EXPECT_TRUE(storedAt(noon(0)));

    startServer();
    ASSERT_TRUE(eventually([&] { return shown().size() == 1; })) << agent->log();
    EXPECT_EQ(shown()[0].body, noonBody);
    EXPECT_TRUE(eventually([&] { return !storedAt(noon(0)); }));
}

// Without a session bus at all nothing can be shown: the reminder stays rather than being lost.
TEST_F(AgentTest, WithoutASessionBusADueReminderStays)
{
    scheduleAhead(noon(0));
    auto agent = start("agent", noon(0) + 1min, false);
    ASSERT_TRUE(eventually([&] { return agent->log().find("no session bus") != std::string::npos; })) << agent->log();
    EXPECT_TRUE(storedAt(noon(0)));
    EXPECT_TRUE(agent->running());
}

// A store line with the largest fire date, written while the agent runs with its clock in year 1
// (a damaged store, a clock set wrong): the agent arms a sane timer and sleeps on, where a delay
// that overflowed kept it spinning.
TEST_F(AgentTest, AFireDateAsFarAsCanBeLeavesTheAgentAsleep)
{
    auto agent = start("agent", Instant(std::chrono::milliseconds(-62'135'596'800'000)), false); // 0001-01-01T00:00Z
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(db.dataDirectory() / "notifications"); })) << agent->log();
    ui::LocalNotification far;
    far.fireDate = std::numeric_limits<std::int64_t>::max();
    far.alertBody = "دور";
    ASSERT_TRUE(ui::NotificationService(db.dataDirectory() / "notifications").schedule(far));
    // However busy the machine, an agent asleep spends no processor time, so a second with less
    // than a tenth of it comes as soon as the agent has settled; one that spins never has one.
    const auto aSecondAsleep = [&] {
        const long long before = processorTicks(agent->pid());
        std::this_thread::sleep_for(1s);
        return processorTicks(agent->pid()) - before < sysconf(_SC_CLK_TCK) / 10;
    };
    EXPECT_TRUE(eventually(aSecondAsleep, 60s)) << "busy with nothing due";
    EXPECT_TRUE(agent->running()) << agent->log();
    EXPECT_TRUE(storedAt(Instant(std::chrono::milliseconds(far.fireDate))));
}

// `tamril reminders` rebuilds the schedule from a clock reading before the reminder's instant and
// pauses (a test pause) between that reading and its rewrite; the agent's clock reaches the
// instant meanwhile. The agent's delivery waits for the rewrite, and the reminder is shown once.
TEST_F(AgentTest, ARescheduleRacingADeliveryNeverDeliversTwice)
{
    startBus();
    startServer();
    startLoginManager();
    auto agent = startClockedAgent(noon(0) - 1h);
    ASSERT_TRUE(eventually([&] { return storedAt(noon(0)); })) << agent->log();

    auto reminders = start("reminders", noon(0) - 1min, true, { { "TAMRIL_TEST_RESCHEDULE_PAUSE_MS", "3000" } });
    ASSERT_TRUE(eventually([&] { return reminders->log().find("paused between") != std::string::npos; }))
        << reminders->log();
    sleepUntil(*agent, noon(0) - 200ms);
    ASSERT_EQ(reminders->exitCode(), 0) << reminders->log();
    EXPECT_NE(reminders->log().find(noonBody), std::string::npos) << "its list still held the reminder";

    ASSERT_TRUE(eventually([&] { return !shown().empty(); })) << agent->log();
    EXPECT_TRUE(eventually([&] { return !storedAt(noon(0)); }));
    // The next day's call, once shown, comes after anything the agent could still have sent for
    // this one.
    sleepUntil(*agent, noon(1) - 300ms);
    ASSERT_TRUE(eventually([&] { return !storedAt(noon(1)); })) << agent->log();
    EXPECT_EQ(shown().size(), 2u) << "delivered twice";
}

// With no thread to spare (a stack limit so large that no thread's stack can be mapped), the
// window still opens: what it would have started ahead on a thread it does itself.
TEST_F(AgentTest, WithoutAThreadToSpareTheWindowStillOpens)
{
    std::vector<std::string> arguments { "/usr/bin/prlimit", "--stack=1099511627776" };
    for (auto& argument : command("window", noon(0) - 1h))
        arguments.push_back(argument);
    Environment all = environment(false);
    all["TAMRIL_EXIT_AFTER_FIRST_FRAME"] = "1";
    Process window(arguments, all, folder() / "window.log");
    EXPECT_EQ(window.exitCode(), 0) << window.log();
    EXPECT_EQ(window.log().find("terminate called"), std::string::npos) << window.log();
}

// A reminder that the desktop takes long to show leaves the reminder store free meanwhile: the
// server holds its answer to Notify until the test lets it go, and in the meantime a reschedule
// (`tamril reminders`) takes the store's lock and finishes; then the reminder is shown once.
TEST_F(AgentTest, AReminderTheDesktopTakesLongToShowLeavesTheStoreFree)
{
    startBus();
    const auto release = folder() / "release";
    startServer(false, release);
    scheduleAhead(noon(0));
    // However long the server takes, the agent waits for it, not treating it as absent.
    auto agent = start("agent", noon(0) + 1min, true, { { "TAMRIL_TEST_NOTIFY_TIMEOUT_MS", "600000" } });
    ASSERT_TRUE(eventually([&] { return server->log().find("holding") != std::string::npos; })) << agent->log();

    auto reminders = start("reminders", noon(0) + 1min);
    EXPECT_EQ(reminders->exitCode(), 0) << reminders->log();
    EXPECT_EQ(reminders->log().find("held"), std::string::npos) << reminders->log();
    EXPECT_EQ(server->log().find("holding", server->log().find("holding") + 1), std::string::npos) << "one Notify so far";

    std::ofstream(release) << "go\n";
    ASSERT_TRUE(eventually([&] { return !storedAt(noon(0)); })) << agent->log();
    EXPECT_EQ(shown().size(), 1u);
}

// One agent a user and data folder: a second says so and leaves, with or without a session bus.
TEST_F(AgentTest, ASecondAgentExitsWithALine)
{
    startBus();
    for (bool withBus : { true, false }) {
        SCOPED_TRACE(withBus ? "with a session bus" : "without a session bus");
        auto first = start("agent", noon(0) - 1h, withBus);
        ASSERT_TRUE(eventually([&] { return !stored().empty(); })) << first->log();
        auto second = start("agent", noon(0) - 1h, withBus);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_NE(second->log().find("an agent is already running"), std::string::npos) << second->log();
        EXPECT_TRUE(first->running());
        first->stop();
        std::filesystem::remove(db.dataDirectory() / "notifications");
    }
}

// A second window raises the first through the session bus and leaves; without a bus it only
// says that the window is open.
TEST_F(AgentTest, ASecondWindowRaisesTheFirstAndExits)
{
    startBus();
    auto first = start("window", noon(0) - 1h);
    // Launched, so it holds the claim.
    ASSERT_TRUE(eventually([&] { return !stored().empty(); })) << first->log();
    std::string said;
    ASSERT_TRUE(eventually([&] {
        auto second = start("window", noon(0) - 1h);
        const auto status = second->exitCode();
        said = second->log();
        return status == 0 && said.find("the window is already open; raised it") != std::string::npos;
    })) << said << first->log();
    EXPECT_TRUE(first->running());

    auto withoutBus = start("window", noon(0) - 1h, false);
    EXPECT_EQ(withoutBus->exitCode(), 0);
    EXPECT_NE(withoutBus->log().find("the window is already open"), std::string::npos) << withoutBus->log();
    EXPECT_TRUE(first->running());
}

// A second window leaves the working copy to the one that runs: here one it would take for
// broken (and set aside and salvage) if it looked at it before finding the first.
TEST_F(AgentTest, ASecondWindowLeavesTheWorkingCopyAlone)
{
    startBus();
    auto first = start("window", noon(0) - 1h);
    // Its tray item is the last thing it starts: what it reads at its start has been read then.
    ASSERT_TRUE(eventually([&] { return first->log().find("the tray item waits") != std::string::npos; })) << first->log();
    const auto documents = db.databasePath().parent_path();
    {
        std::fstream file(db.databasePath(), std::ios::in | std::ios::out | std::ios::binary);
        file.write("garbage garbage!", 16);
    }
    const std::string before = readFile(db.databasePath());
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(documents))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto namesBefore = names();

    auto second = start("window", noon(0) - 1h);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_NE(second->log().find("the window is already open"), std::string::npos) << second->log();
    EXPECT_TRUE(readFile(db.databasePath()) == before) << second->log();
    EXPECT_EQ(names(), namesBefore) << second->log();
    EXPECT_TRUE(first->running());
}

// Clicking a reminder on the desktop opens the window when none is open, and raises the open one
// otherwise (no second window).
TEST_F(AgentTest, ClickingAReminderOpensTheWindowOrRaisesIt)
{
    startBus();
    startServer(true);
    scheduleAhead(noon(0));
    auto agent = start("agent", noon(0) + 1min);
    ASSERT_TRUE(eventually([&] { return shown().size() == 1; })) << agent->log();
    ASSERT_TRUE(eventually([&] { return windows().size() == 1; })) << agent->log();
    const pid_t window = windows().front();
    // Raised only once it holds its name on the bus.
    ASSERT_TRUE(eventually([&] { return bus->hasName("org.tamril.Tamril.Window."); })) << agent->log();
    agent->stop();

    // The agent answers the click by asking the open window to come up, which the test sees on
    // the bus; a second window would be started by then.
    const auto calls = folder() / "raise.log";
    Process monitor({ "/usr/bin/dbus-monitor", "--address", busAddress(), "type='method_call',member='Raise'" }, Environment {},
        calls);
    ASSERT_TRUE(eventually([&] { return readFile(calls).find("member=NameLost") != std::string::npos; })) << readFile(calls);
    scheduleAhead(noon(1));
    auto again = start("agent", noon(1) + 1min);
    ASSERT_TRUE(eventually([&] { return shown().size() == 2; })) << again->log();
    ASSERT_TRUE(eventually([&] { return readFile(calls).find("member=Raise") != std::string::npos; })) << again->log();
    EXPECT_EQ(windows(), std::vector<pid_t> { window }) << again->log();
}
// Started at login (--at-login, as the autostart entries do), the agent of a user who never chose
// a city ends at once without making a working copy, and so does one whose list is empty; a user
// with a city gets an agent that schedules.
TEST_F(AgentTest, AtLoginTheAgentStartsOnlyForAUserWithACity)
{
    startBus();
    const test::TemporaryDirectory fresh("tamril-fresh");
    auto command = [&](const std::filesystem::path& data) {
        return std::vector<std::string> { TAMRIL_TEST_PROGRAM, "agent", "--at-login", "--now",
            test::isoUtc(noon(0) - 2h), "--data-dir", data.string(), "--resources-dir", db.resourcesDirectory().string() };
    };
    Process never(command(fresh.path() / "data"), environment(true), folder() / "never.log");
    EXPECT_EQ(never.exitCode(), 0) << never.log();
    EXPECT_NE(never.log().find("no city chosen"), std::string::npos) << never.log();
    EXPECT_FALSE(std::filesystem::exists(fresh.path() / "data" / "Documents" / "Icons")) << "no copy made for nothing";

    db.execute("DELETE FROM tSelectedStates");
    Process emptied(command(db.dataDirectory()), environment(true), folder() / "emptied.log");
    EXPECT_EQ(emptied.exitCode(), 0) << emptied.log();
    EXPECT_TRUE(stored().empty());

    db.execute("INSERT INTO tSelectedStates(StateID, Ordering) SELECT StateID, 1 FROM tStates WHERE Name = 'کاشمر'");
    Process chosen(command(db.dataDirectory()), environment(true), folder() / "chosen.log");
    EXPECT_TRUE(eventually([&] { return !stored().empty(); })) << chosen.log();
    EXPECT_TRUE(chosen.running());
}

}
}
