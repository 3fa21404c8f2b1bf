// One centre's day read the way the day table reads it: open, statement, close.
#include "store/MyDB.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Runs `body` on a working copy of the generated database in a folder of its own.
void onWorkingCopy(benchmark::State& state, const std::function<void(tamril::MyDB&)>& body)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tamril-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    {
        tamril::MyDB db(pattern, TAMRIL_TEST_RESOURCES_DIR);
        body(db);
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

void LookUpADay(benchmark::State& state)
{
    onWorkingCopy(state, [&](tamril::MyDB& db) {
        if (auto selected = db.ExecuteNonQuery("INSERT INTO tSelectedStates(StateID, Ordering)VALUES(39, 1)"); !selected) {
            state.SkipWithError(selected.error().message.c_str());
            return;
        }
        const std::string lookup = "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = "
                                   "tStates.StateID INNER JOIN tSelectedStates ON tSelectedStates.StateID = "
                                   "vTimes.StateID WHERE Date='14050520' AND tStates.StateID = 39 ORDER BY Ordering DESC";
        for (auto _ : state) {
            auto rows = db.Execute(lookup);
            if (!rows || rows->size() != 1) {
                state.SkipWithError("no row for the day");
                break;
            }
            benchmark::DoNotOptimize(rows);
        }
    });
}
BENCHMARK(LookUpADay)->Unit(benchmark::kMicrosecond);

// For comparison: the cheapest statement the program issues, through the same open and close.
void ReadTheSettingsRow(benchmark::State& state)
{
    onWorkingCopy(state, [&](tamril::MyDB& db) {
        for (auto _ : state)
            benchmark::DoNotOptimize(db.Execute("SELECT * FROM tSetting"));
    });
}
BENCHMARK(ReadTheSettingsRow)->Unit(benchmark::kMicrosecond);

// The floor: opening and closing the file around a statement that reads no schema and no page.
void OpenAndCloseOnly(benchmark::State& state)
{
    onWorkingCopy(state, [&](tamril::MyDB& db) {
        for (auto _ : state)
            benchmark::DoNotOptimize(db.Execute("SELECT 1"));
    });
}
BENCHMARK(OpenAndCloseOnly)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
