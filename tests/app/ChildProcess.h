#pragma once

#include "calendar/Clock.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tamril::test {

using namespace std::chrono_literals;
// Variables to set, or (nullopt) to remove, in a child's environment.
using Environment = std::map<std::string, std::optional<std::string>>;

// "2026-05-01T08:35:00Z", as --now takes it.
std::string isoUtc(Instant instant);

// Whether the condition comes to hold. The bound is generous: it is reached only when something is
// wrong, so a busy or slow machine never gets near it.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 60s);
std::string readFile(const std::filesystem::path& file);

// A child process with its output in a log file; stopped and reaped at the end whatever happened.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const Environment& environment, std::filesystem::path log);
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running();
    // The exit status once it has ended by itself.
    std::optional<int> exitCode(std::chrono::milliseconds timeout = 60s);
    void stop();
    void signal(int number);
    std::string log() const { return readFile(m_log); }
    pid_t pid() const { return m_pid; }

private:
    std::filesystem::path m_log;
    pid_t m_pid { -1 };
    int m_status { 0 };
};

// A session bus of a test alone, listening in `folder`, with no services to start on demand.
class PrivateBus {
public:
    explicit PrivateBus(std::filesystem::path folder);
    std::string address() const { return "unix:path=" + (m_folder / "bus").string(); }
    // Whether it listens; the bus's log otherwise.
    bool ready(std::string& log);
    // Whether a name on the bus starts with `prefix`.
    bool hasName(const std::string& prefix) const;

private:
    std::filesystem::path m_folder;
    std::optional<Process> m_process;
};

}
