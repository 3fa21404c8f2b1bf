// The background agent between two reminders: the built program, started on the shipped
// database hours before its next reminder, is left alone for a while; every time one of its
// threads is switched in (a wake-up: a timer, a poll, a signal) counts.
#include "AppBenchData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Context switches of every thread of the process so far.
long long switches(pid_t pid)
{
    long long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                total += std::stoll(line.substr(line.find(':') + 1));
    }
    return total;
}

void BM_IdleAgentWakeUps(benchmark::State& state)
{
    tamril::bench::AppBenchData data(1);
    if (auto set = tamril::MyDB::initialize().ExecuteNonQuery("UPDATE tSetting SET Item0 = 1, Item1 = 1, Item2 = 1, Item3 = 30, Item4 = 15");
        !set) {
        state.SkipWithError(set.error().message.c_str());
        return;
    }
    const std::string folder = tamril::Paths::dataDirectory().string();
    const auto window = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        const pid_t agent
            = tamril::bench::startProgram({ "agent", "--now", "2026-03-21T07:00+03:30", "--data-dir", folder });
        std::this_thread::sleep_for(2s); // launched, scheduled, asleep
        const long long before = switches(agent);
        std::this_thread::sleep_for(window);
        const long long after = switches(agent);
        kill(agent, SIGTERM);
        waitpid(agent, nullptr, 0);
        std::ifstream store(folder + "/notifications");
        long lines = -1; // the header
        for (std::string line; std::getline(store, line);)
            ++lines;
        state.counters["scheduled"] = static_cast<double>(lines);
        state.counters["wakeups"] = static_cast<double>(after - before);
        state.counters["wakeups_per_minute"] = static_cast<double>(after - before) * 60.0 / static_cast<double>(window.count());
    }
}
BENCHMARK(BM_IdleAgentWakeUps)->ArgName("seconds")->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}

BENCHMARK_MAIN();
