#include "store/MyDB.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// One Execute of a one-row query on a small database: open, prepare, step, close.
void BM_ExecuteOneRow(benchmark::State& state)
{
    std::string pattern = (fs::temp_directory_path() / "tamril-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    fs::path dir = pattern;
    fs::create_directories(dir / "resources");
    sqlite3* db = nullptr;
    sqlite3_open((dir / "resources" / "Icons").c_str(), &db);
    sqlite3_exec(db,
        "CREATE TABLE tStates (StateID INTEGER PRIMARY KEY, Name TEXT, ParentID INTEGER, IsCenter INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
        " INSERT INTO tStates SELECT i, 'شهر ' || i, i / 10, i % 10 = 0 FROM n;",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        tamril::MyDB myDB(dir / "Documents", dir / "resources");
        for (auto _ : state) {
            auto rows = myDB.Execute("SELECT StateID, Name, ParentID FROM tStates WHERE StateID = 42");
            benchmark::DoNotOptimize(rows);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ExecuteOneRow);

}

BENCHMARK_MAIN();
