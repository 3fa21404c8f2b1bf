// The tray item of the real program (the window under Xvfb, the agent offscreen) on a session
// bus of the test's own, with the test's status-notifier host on it (tray_host.py), which reads
// each item as a panel would and clicks its menu when told.
#include "ChildProcess.h"
#include "FixtureDatabase.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace tamril {
namespace {

using namespace std::chrono_literals;
using test::Environment;
using test::eventually;
using test::Process;
using test::readFile;


// One line of the host's log, split at its tabs.
using Line = std::vector<std::string>;

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<test::DayTimes> days;
        for (int d = 0; d < 3; ++d)
            days.push_back({ test::dateKey(1405, 2, 10, d), { "04:35", "06:02", "13:05", "19:10", "19:28", "23:58" } });
        db.selectKashmar(days);
        db.setSettings({ 0, 0, 0, 0, 0 });
        bus.emplace(db.directory());
        std::string log;
        ASSERT_TRUE(bus->ready(log)) << log;
    }

    void startHost()
    {
        const auto log = db.directory() / "host.out";
        host.emplace(std::vector<std::string> { "/usr/bin/python3", TAMRIL_TEST_SOURCE_DIR "/tests/app/tray_host.py",
                         bus->address(), hostLog().string(), (db.directory() / "commands").string() },
            Environment {}, log);
        ASSERT_TRUE(eventually([&] { return readFile(log).find("ready") != std::string::npos; })) << readFile(log);
    }
    // A display of its own: Xvfb takes the first free number and writes it on its standard
    // output (-displayfd), so tests running side by side never race for one.
    // -noreset: a server resetting as its last client leaves can turn away the next one.
    void startDisplay()
    {
        const auto log = db.directory() / "xvfb.log";
        display.emplace(std::vector<std::string> { "/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen",
                            "0", "640x480x24" },
            Environment {}, log);
        const auto number = [&]() -> std::optional<std::string> {
            std::istringstream lines(readFile(log));
            for (std::string line; std::getline(lines, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos && !lines.eof())
                    return line;
            return std::nullopt;
        };
        ASSERT_TRUE(eventually([&] { return number() || !display->running(); }) && number()) << readFile(log);
        displayName = ":" + *number();
    }

    // The agent with the display but no platform named, as a desktop session starts it.
    std::unique_ptr<Process> start(const std::string& name, Instant now, bool onTheDisplay = false, Environment extra = {})
    {
        Environment environment { { "DBUS_SESSION_BUS_ADDRESS", bus->address() }, { "WAYLAND_DISPLAY", std::nullopt },
            { "XDG_DATA_DIRS", db.directory().string() } };
        environment.insert(extra.begin(), extra.end());
        if (name == "window") {
            environment["DISPLAY"] = displayName;
            environment["QT_QPA_PLATFORM"] = "xcb";
        } else if (onTheDisplay) {
            environment["DISPLAY"] = displayName;
            environment["QT_QPA_PLATFORM"] = std::nullopt;
        } else {
            environment["DISPLAY"] = std::nullopt;
            environment["QT_QPA_PLATFORM"] = "offscreen";
        }
        std::vector<std::string> arguments { TAMRIL_TEST_PROGRAM, "--now", test::isoUtc(now), "--data-dir",
            db.dataDirectory().string(), "--resources-dir", TAMRIL_TEST_RESOURCES_DIR };
        if (name == "agent")
            arguments.insert(arguments.begin() + 1, "agent");
        return std::make_unique<Process>(arguments, environment, db.directory() / (name + std::to_string(++m_runs) + ".log"));
    }

    // The login manager's sleep signals, on the test's bus serving as the system bus too.
    void startLoginManager()
    {
        const auto log = db.directory() / "login.log";
        loginManager.emplace(std::vector<std::string> { "/usr/bin/python3", TAMRIL_TEST_SOURCE_DIR "/tests/app/login_manager.py",
                                 bus->address() },
            Environment {}, log);
        ASSERT_TRUE(eventually([&] { return readFile(log).find("ready") != std::string::npos; })) << readFile(log);
    }

    // The machine sleeps with the program in it, and wakes when its clock reads `instant`.
    void sleepUntil(Process& program, const std::filesystem::path& clock, Instant instant)
    {
        loginManager->signal(SIGUSR1);
        program.signal(SIGSTOP);
        std::ofstream(clock.string() + ".new") << std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count()
                                               << '\n';
        std::filesystem::rename(clock.string() + ".new", clock);
        program.signal(SIGCONT);
        loginManager->signal(SIGUSR2);
    }

    std::filesystem::path hostLog() const { return db.directory() / "host.log"; }
    std::vector<Line> lines(const std::string& kind) const
    {
        std::vector<Line> found;
        std::istringstream all(readFile(hostLog()));
        for (std::string text; std::getline(all, text);) {
            Line line;
            std::istringstream split(text);
            for (std::string field; std::getline(split, field, '\t');)
                line.push_back(field);
            if (!line.empty() && line[0] == kind)
                found.push_back(line);
        }
        return found;
    }
    void click(const std::string& service, int entry)
    {
        std::ofstream(db.directory() / "commands", std::ios::app) << "click " << service << " " << entry << "\n";
    }
    // A window on this test's data folder that the program started by itself: its process id and
    // environment.
    std::optional<std::pair<int, std::string>> startedWindow() const
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            std::string command = readFile(entry.path() / "cmdline");
            std::replace(command.begin(), command.end(), '\0', ' ');
            if (command.starts_with(TAMRIL_TEST_PROGRAM " window ")
                && command.find(db.dataDirectory().string()) != std::string::npos)
                return std::pair { std::stoi(entry.path().filename().string()), readFile(entry.path() / "environ") };
        }
        return std::nullopt;
    }
    // How many connections hold or wait for the tray's name of this data folder.
    int queuedForTheTray() const
    {
        const auto names = test::runProgram("dbus-send", { "--bus=" + bus->address(), "--print-reply",
            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames" });
        const std::string prefix = "\"org.tamril.Tamril.Tray.";
        const auto at = names.out.find(prefix);
        if (at == std::string::npos)
            return 0;
        const std::string name = names.out.substr(at + 1, names.out.find('"', at + 1) - at - 1);
        const auto owners = test::runProgram("dbus-send", { "--bus=" + bus->address(), "--print-reply",
            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListQueuedOwners", "string:" + name });
        int count = 0;
        for (auto found = owners.out.find("\":"); found != std::string::npos; found = owners.out.find("\":", found + 1))
            ++count;
        return count;
    }
    // Whether a name beginning so is owned on the bus.
    bool onBus(const std::string& prefix) const { return bus->hasName(prefix); }
    static std::string servicePid(const Line& registered)
    {
        return registered[1].substr(std::string("org.kde.StatusNotifierItem-").size(),
            registered[1].rfind('-') - std::string("org.kde.StatusNotifierItem-").size());
    }

    test::FixtureDatabase db;
    std::optional<test::PrivateBus> bus;
    std::optional<Process> host;
    std::optional<Process> loginManager;
    std::optional<Process> display;
    std::string displayName;
    int m_runs { 0 };
};

constexpr const char* sixTimes = "4=(اذان صبح ۰۴:۳۵)|5=(طلوع آفتاب ۰۶:۰۲)|6=(اذان ظهر ۱۳:۰۵)|7=(غروب آفتاب ۱۹:۱۰)|"
                                 "8=(اذان مغرب ۱۹:۲۸)|9=(نیمه شب شرعی ۲۳:۵۸)";

// The window on a display, with a host on the bus: its item shows the icon, the next call in the
// tooltip with Persian digits, and a right-to-left menu; the tooltip follows the minute, and
// «خروج» ends the window and the agent.
TEST_F(TrayTest, TheWindowShowsItsItemWhoseTooltipFollowsTheMinuteAndWhoseMenuQuits)
{
    startHost();
    startDisplay();
    startLoginManager();
    const auto clock = db.directory() / "clock";
    auto window = start("window", test::persianMoment(1405, 2, 10, 10, 49), false,
        { { "TAMRIL_TEST_CLOCK_FILE", clock.string() }, { "DBUS_SYSTEM_BUS_ADDRESS", bus->address() } });
    ASSERT_TRUE(eventually([&] { return lines("registered").size() == 1; })) << window->log() << readFile(hostLog());
    const Line item = lines("registered").back();
    ASSERT_EQ(item.size(), 8u);
    EXPECT_EQ(servicePid(item), std::to_string(window->pid()));
    EXPECT_EQ(item[3], "اذان ظهر ۱۳:۰۵ — ۲ ساعت و ۱۶ دقیقه دیگر");
    EXPECT_EQ(item[4], "کاشمر");
    EXPECT_EQ(item[5], "rtl");
    EXPECT_EQ(item[6], std::string("1=نمایش پنجره|2=-|3=(کاشمر)|") + sixTimes + "|10=-|11=خروج");
    EXPECT_NE(item[7].find("22x22:1936"), std::string::npos) << "the icon's pictures: " << item[7];

    // Half a second before the minute turns, however long the start took.
    sleepUntil(*window, clock, test::persianMoment(1405, 2, 10, 10, 50) - 500ms);
    const std::string turned = "اذان ظهر ۱۳:۰۵ — ۲ ساعت و ۱۵ دقیقه دیگر";
    ASSERT_TRUE(eventually([&] { return !lines("tooltip").empty() && lines("tooltip").back()[2] == turned; }))
        << window->log() << readFile(hostLog());

    auto agent = start("agent", test::persianMoment(1405, 2, 10, 10, 50));
    ASSERT_TRUE(eventually([&] { return onBus("org.tamril.Tamril.Agent."); })) << agent->log();
    click(item[1], 11);
    EXPECT_EQ(window->exitCode(), 0) << window->log();
    EXPECT_EQ(agent->exitCode(), 0) << "the agent quits too: " << agent->log();
    EXPECT_EQ(lines("failed").size(), 0u) << readFile(hostLog());
}

// The agent's «نمایش پنجره» starts the window on the display the session has, not on the
// offscreen platform the agent runs on; «خروج» then ends both.
TEST_F(TrayTest, TheAgentsItemStartsTheWindowOnTheDisplayAndQuitsBoth)
{
    startHost();
    startDisplay();
    auto agent = start("agent", test::persianMoment(1405, 2, 10, 10, 50), true);
    ASSERT_TRUE(eventually([&] { return lines("registered").size() == 1; })) << agent->log();
    const std::string service = lines("registered")[0][1];
    click(service, 1);
    std::optional<std::pair<int, std::string>> window;
    ASSERT_TRUE(eventually([&] { return (window = startedWindow()).has_value(); })) << agent->log();
    EXPECT_EQ(window->second.find("QT_QPA_PLATFORM="), std::string::npos) << "the window was started offscreen";
    EXPECT_NE(window->second.find("DISPLAY=" + displayName), std::string::npos);
    ASSERT_TRUE(eventually([&] { return onBus("org.tamril.Tamril.Window."); })) << agent->log();

    click(service, 11);
    EXPECT_EQ(agent->exitCode(), 0) << agent->log();
    EXPECT_TRUE(eventually([&] { return !startedWindow(); })) << "the window quits too";
    if (auto left = startedWindow())
        kill(left->first, SIGTERM);
}

// Window and agent together show one item: the one that came first; when it ends, the other
// one's item appears.
TEST_F(TrayTest, OneItemWhicheverOfWindowAndAgentRuns)
{
    startHost();
    startDisplay();
    const Instant now = test::persianMoment(1405, 2, 10, 20, 0);
    auto window = start("window", now);
    ASSERT_TRUE(eventually([&] { return lines("registered").size() == 1; })) << window->log();
    EXPECT_EQ(lines("registered")[0][3], "اذان صبح فردا ۰۴:۳۵ — ۸ ساعت و ۳۵ دقیقه دیگر");
    auto agent = start("agent", now);
    // The agent waits in the bus's queue for the tray's name, behind the window.
    ASSERT_TRUE(eventually([&] { return queuedForTheTray() == 2; })) << agent->log();
    EXPECT_EQ(lines("registered").size(), 1u) << "a second item while the window runs";
    EXPECT_TRUE(agent->running());

    window->stop();
    ASSERT_TRUE(eventually([&] { return lines("registered").size() == 2; })) << agent->log();
    EXPECT_EQ(servicePid(lines("registered")[1]), std::to_string(agent->pid()));
    EXPECT_EQ(lines("registered")[1][3], lines("registered")[0][3]);
}

// No host: the agent says so once and runs on; a host that comes later gets the item.
TEST_F(TrayTest, WithoutAHostTheAgentSaysSoOnceAndWaitsForOne)
{
    auto agent = start("agent", test::persianMoment(1405, 2, 10, 10, 50));
    const std::string said = "no status-notifier host on the session bus";
    ASSERT_TRUE(eventually([&] { return agent->log().find(said) != std::string::npos; })) << agent->log();
    const std::string log = agent->log();
    EXPECT_EQ(log.find(said), log.rfind(said)) << log;
    EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 3) << "a flood of warnings: " << log;
    EXPECT_TRUE(agent->running());

    startHost();
    ASSERT_TRUE(eventually([&] { return lines("registered").size() == 1; })) << agent->log();
    EXPECT_EQ(servicePid(lines("registered")[0]), std::to_string(agent->pid()));
    EXPECT_EQ(agent->log(), log) << "nothing more said";
}

// The machine sleeps an hour with the agent in it: on waking the tooltip gives the time left at
// once, not when the minute's timer, which stood still, comes round.
TEST_F(TrayTest, AfterAWakeTheTooltipGivesTheTimeLeftAtOnce)
{
    startHost();
    startLoginManager();
    const auto clock = db.directory() / "clock";
    // Its minute's timer, armed at the start, fires at 10:51 on the clock it started with: 59
    // seconds on, well beyond the tooltip that a wake sends at once.
    const Instant start = test::persianMoment(1405, 2, 10, 10, 50) + 1s;
    auto agent = this->start("agent", start, false,
        { { "TAMRIL_TEST_CLOCK_FILE", clock.string() }, { "DBUS_SYSTEM_BUS_ADDRESS", bus->address() } });
    ASSERT_TRUE(eventually([&] { return lines("registered").size() == 1; })) << agent->log() << readFile(hostLog());
    EXPECT_EQ(lines("registered").back()[3], "اذان ظهر ۱۳:۰۵ — ۲ ساعت و ۱۵ دقیقه دیگر");

    sleepUntil(*agent, clock, start + 1h);
    ASSERT_TRUE(eventually([&] { return !lines("tooltip").empty(); }, 30s)) << agent->log() << readFile(hostLog());
    EXPECT_EQ(lines("tooltip").front()[2], "اذان ظهر ۱۳:۰۵ — ۱ ساعت و ۱۵ دقیقه دیگر");
}

}
}
