#include "TemporaryDirectory.h"

#include "ui/LocalNotification.h"
#include "ui/NotificationService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamril {
namespace {

using namespace std::chrono_literals;

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ui::LocalNotification reminder(std::int64_t fireDate, std::string body)
{
    ui::LocalNotification notification;
    notification.fireDate = fireDate;
    notification.timeZone = "Asia/Tehran";
    notification.alertBody = std::move(body);
    notification.alertAction = "Ok";
    notification.soundName = "0.wav";
    notification.userInfo = { { "someKey", "someValue" } };
    return notification;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// `tamril agent` on a data folder of its own, without a display or a session bus; stopped and
// reaped at the end whatever happened.
class Agent {
public:
    explicit Agent(const std::filesystem::path& dataDirectory)
        : m_log(dataDirectory / "agent.log")
    {
        std::string program = TAMRIL_TEST_BINARY_DIR "/tamril";
        std::string data = dataDirectory.string();
        m_pid = fork();
        if (m_pid == 0) {
            int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
            dup2(log, STDOUT_FILENO);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execl(program.c_str(), program.c_str(), "agent", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Agent() { stop(); }

    bool running()
    {
        if (m_pid <= 0)
            return false;
        int status = 0;
        return waitpid(m_pid, &status, WNOHANG) == 0;
    }
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        if (!eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, 5s)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    std::string log() const
    {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_log;
    pid_t m_pid { -1 };
};

class AgentTest : public ::testing::Test {
protected:
    std::filesystem::path store() const { return dataDirectory / "notifications"; }

    test::TemporaryDirectory temporary { "tamril-agent" };
    const std::filesystem::path& dataDirectory = temporary.path();
};

// The agent takes a reminder out of the shared store when it falls due, and only then, so the
// window's own service finds nothing left to deliver; a reminder added while it sleeps is seen
// too. It keeps running until it is stopped.
TEST_F(AgentTest, DeliversEachReminderOnceAtItsInstant)
{
    ui::NotificationService window(store());
    const std::int64_t due = nowMs() + 1000;
    window.schedule(reminder(due, "اذان ظهر به افق تهران"));
    window.schedule(reminder(nowMs() + 3'600'000, "اذان مغرب به افق تهران"));

    Agent agent(dataDirectory);
    std::this_thread::sleep_for(300ms);
    // Judged only while it is really still early: a loaded machine may take longer to get here.
    auto scheduled = window.scheduled();
    if (nowMs() < due) {
        EXPECT_EQ(scheduled.size(), 2u) << "taken before its instant";
    }

    EXPECT_TRUE(eventually([&] { return window.scheduled().size() == 1; })) << agent.log();
    EXPECT_EQ(window.scheduled().at(0).alertBody, "اذان مغرب به افق تهران");
    EXPECT_TRUE(window.takeDue(nowMs()).empty());
    // The agent takes the reminder out of the store first and then shows it.
    EXPECT_TRUE(eventually([&] { return agent.log().find("no session bus") != std::string::npos; })) << agent.log();

    window.schedule(reminder(nowMs() + 500, "تا اذان صبح تنها ١٠ دقیفه زمان باقیست"));
    EXPECT_TRUE(eventually([&] { return window.scheduled().size() == 1; })) << agent.log();
    EXPECT_TRUE(window.takeDue(nowMs()).empty());

    EXPECT_TRUE(agent.running());
    agent.stop();
    // The later reminder stays for whoever runs when it falls due.
    EXPECT_EQ(window.scheduled().size(), 1u);
}

}
}
