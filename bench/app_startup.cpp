// From the start of the process to its first painted frame, offscreen: `tamril` opening on a
// city's page beside the minimal Qt program that opens a window and paints once. Also whole runs,
// start to exit: `tamril screenshot` at scale 2 beside the same minimal program. Each iteration
// is one run of the program; the medians of the repetitions are the figures to compare.
// Goals: the first frame within 1.1 times the minimal program's, the screenshot within 1.5 times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Until { FirstFrame, Exit };

// Runs the program to its end and returns the instant of its first frame, which it prints on the
// monotonic clock, or of its exit; nothing when it failed. For the first frame, what a program
// does after it, exiting included, is not counted.
std::optional<std::chrono::steady_clock::time_point> run(const std::vector<std::string>& arguments, Until until)
{
    std::vector<char*> argv;
    std::vector<std::string> copies(arguments);
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!std::freopen("/dev/null", "w", stderr))
            _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TAMRIL_EXIT_AFTER_FIRST_FRAME", "1", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const auto exited = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    if (until == Until::Exit)
        return exited;
    if (printed.empty())
        return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(std::stoll(printed)));
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& arguments, Until until = Until::FirstFrame)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto end = run(arguments, until);
        if (!end) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*end - start).count());
    }
}

void BM_MinimalQtWindow(benchmark::State& state)
{
    timeRuns(state, { TAMRIL_MINIMAL_WINDOW });
}

void BM_MinimalQtWindowWholeRun(benchmark::State& state)
{
    timeRuns(state, { TAMRIL_MINIMAL_WINDOW }, Until::Exit);
}

// A data folder whose working copy is in place with one city chosen: the usual start.
const fs::path& dataFolder()
{
    static const fs::path data = [] {
        fs::path folder = fs::temp_directory_path() / ("tamril-startup-" + std::to_string(getpid()));
        fs::create_directories(folder / "Documents");
        fs::copy_file(fs::path(TAMRIL_TEST_RESOURCES_DIR) / "Icons", folder / "Documents" / "Icons",
            fs::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open((folder / "Documents" / "Icons").c_str(), &db);
        sqlite3_exec(db, "INSERT INTO tSelectedStates(StateID, Ordering) VALUES(48, 0)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(fs::temp_directory_path() / ("tamril-startup-" + std::to_string(getpid())), error);
        });
        return folder;
    }();
    return data;
}

void BM_TamrilToFirstFrame(benchmark::State& state)
{
    timeRuns(state, { TAMRIL_TEST_PROGRAM, "--data-dir", dataFolder().string(), "--now", "2026-04-30T09:00+03:30" });
}

void BM_TamrilScreenshotAtScale2(benchmark::State& state)
{
    const std::string file = (dataFolder() / "shot.png").string();
    timeRuns(state, { TAMRIL_TEST_PROGRAM, "screenshot", file, "--scale", "2", "--data-dir", dataFolder().string(),
        "--now", "2026-04-30T09:00+03:30" }, Until::Exit);
}

BENCHMARK(BM_MinimalQtWindow)->UseManualTime()->Iterations(1)->Repetitions(21)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TamrilToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(21)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalQtWindowWholeRun)->UseManualTime()->Iterations(1)->Repetitions(21)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TamrilScreenshotAtScale2)->UseManualTime()->Iterations(1)->Repetitions(21)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
