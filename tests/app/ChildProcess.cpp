/*
 * Starts child programs for tests and waits on what they do, with a private D-Bus session bus
 * built on top. A process writes both its output streams to one log, and its pid is the state the
 * waiting and signalling methods share. Waits that can time out go through one polling helper,
 * which the bus also uses to learn that it is up.
 */
#include "ChildProcess.h"
#include "ProgramRun.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamril::test {

std::string isoUtc(Instant instant)
{
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(instant.time_since_epoch()).count();
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    // Four-digit years whatever the year, down to year 1.
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0, so year 622 is held as -1278 and printed as
    // 0622.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
        utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The condition is tested before the deadline, so it runs at least once even with a zero timeout.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Process::Process(const std::vector<std::string>& arguments, const Environment& environment, std::filesystem::path log)
    : m_log(std::move(log))
{
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (auto& argument : copies)
        argv.push_back(argument.data());
    // execv finds the end of the arguments by this null; the pointers before it point into
    // `copies`.
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        int out = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDERR_FILENO);
        dup2(out, STDOUT_FILENO);
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit keeps the child from flushing stdio buffers copied
        // from the parent.
        _exit(127);
    }
}

bool Process::running()
{
    if (m_pid <= 0)
        return false;
    return waitpid(m_pid, &m_status, WNOHANG) == 0;
}

// Nothing on timeout, or when there is no child left to wait for. A child killed by a signal gives
// 128 plus its number, as shells do: SIGKILL (9) gives 137.
std::optional<int> Process::exitCode(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0 || !eventually([&] { return waitpid(m_pid, &m_status, WNOHANG) == m_pid; }, timeout))
        return std::nullopt;
    // The child is reaped and its pid may be reused, so later calls must not signal it.
    m_pid = -1;
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
}

void Process::signal(int number)
{
    if (m_pid > 0)
        kill(m_pid, number);
}

void Process::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    if (!exitCode(5s)) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_pid = -1;
    }
}

PrivateBus::PrivateBus(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    const auto config = m_folder / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>"
                          << address()
                          << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    // The configuration's temporary stream has closed by now, so the daemon reads a whole file;
    // --nofork keeps it the very process that is signalled.
    m_process.emplace(std::vector<std::string> { "/usr/bin/dbus-daemon", "--nofork", "--config-file=" + config.string() },
        Environment {}, m_folder / "bus.log");
}

bool PrivateBus::ready(std::string& log)
{
    if (eventually([&] { return std::filesystem::exists(m_folder / "bus"); }))
        return true;
    log = m_process->log();
    return false;
}

bool PrivateBus::hasName(const std::string& prefix) const
{
    const auto names = runProgram("dbus-send", { "--bus=" + address(), "--print-reply", "--dest=org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames" });
    // The opening quote ties the match to the start of a name; with no closing quote, longer names
    // match too.
    return names.out.find("\"" + prefix) != std::string::npos;
}

}
