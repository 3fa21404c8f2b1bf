// The window left alone: the built program shows a city's page offscreen, its clock started just
// before a minute turns, and is watched for a while once the start-up's pool threads have
// expired. The CPU time of all its threads (the ones that end included) per minute, and how many
// threads it starts meanwhile, are the figures. Goals: below 1 ms a minute and no new thread.
#include "AppBenchData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Nanoseconds on the CPU of each thread seen so far; a thread that ended keeps its last reading.
class ThreadTimes {
public:
    explicit ThreadTimes(pid_t pid) : m_tasks("/proc/" + std::to_string(pid) + "/task") { sample(); }

    void sample()
    {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(m_tasks, error)) {
            std::ifstream schedstat(task.path() / "schedstat");
            long long onCpu = 0;
            if (schedstat >> onCpu)
                m_times[task.path().filename().string()] = onCpu;
        }
    }
    double milliseconds() const
    {
        long long total = 0;
        for (const auto& [task, onCpu] : m_times)
            total += onCpu;
        return static_cast<double>(total) / 1e6;
    }
    size_t threadsSeen() const { return m_times.size(); }
    size_t threadsNow() const
    {
        std::error_code error;
        size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(m_tasks, error); !error && it != std::filesystem::directory_iterator(); ++it)
            ++count;
        return count;
    }

private:
    std::filesystem::path m_tasks;
    std::map<std::string, long long> m_times;
};

void BM_IdleWindowCpu(benchmark::State& state)
{
    tamril::bench::AppBenchData data(1);
    const std::string folder = tamril::Paths::dataDirectory().string();
    const auto window = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        // The first minute turns 50 seconds in, within what is watched.
        const pid_t shown = tamril::bench::startProgram({ "--now", "2026-03-21T07:00:10+03:30", "--data-dir", folder });
        // Qt's pool threads of the first full paint expire after 30 seconds of nothing to do.
        std::this_thread::sleep_for(40s);
        ThreadTimes times(shown);
        const double before = times.milliseconds();
        const size_t threadsBefore = times.threadsSeen();
        const auto end = std::chrono::steady_clock::now() + window;
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1s);
            times.sample();
        }
        const double cpu = times.milliseconds() - before;
        state.counters["cpu_ms_per_minute"] = cpu * 60.0 / static_cast<double>(window.count());
        state.counters["threads"] = static_cast<double>(times.threadsNow());
        state.counters["threads_started"] = static_cast<double>(times.threadsSeen() - threadsBefore);
        kill(shown, SIGTERM);
        waitpid(shown, nullptr, 0);
    }
}
BENCHMARK(BM_IdleWindowCpu)->ArgName("seconds")->Arg(180)->Iterations(1)->Unit(benchmark::kSecond);

}

BENCHMARK_MAIN();
