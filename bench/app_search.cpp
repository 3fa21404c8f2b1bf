// One keystroke in the city search: the bar's text changes, the query runs, the gazetteer is
// searched, the list reloads. Goal with the gazetteer: under 5 ms.
#include "app/InterfaceFiles.h"
#include "app/PlaceFinder.h"
#include "app/SearchController.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/platform/Clock.h"
#include "ui/views/Window.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace tamril;

namespace {

namespace fs = std::filesystem;

void exec(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    sqlite3_close(db);
}

// A data folder holding the shipped database, plus `createdCities` cities as the new-city form
// would have stored them (unselected, so that the search lists them).
class SearchData {
public:
    explicit SearchData(int createdCities)
    {
        std::string pattern = (fs::temp_directory_path() / "tamril-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        fs::create_directories(m_root / "resources");
        fs::copy_file(fs::path(TAMRIL_TEST_RESOURCES_DIR) / "Icons", m_root / "resources" / "Icons");
        fs::copy_file(fs::path(TAMRIL_TEST_RESOURCES_DIR) / "Places", m_root / "resources" / "Places");
        if (createdCities > 0) {
            std::string sql = "BEGIN;";
            for (int i = 0; i < createdCities; ++i)
                sql += "INSERT INTO tStates(Name, ParentID, IsCenter) VALUES('شهر " + std::to_string(i) + "', "
                    + std::to_string(1 + i % 31) + ", 0);";
            exec(m_root / "resources" / "Icons", sql + "COMMIT;");
        }
        Paths::setDataDirectory(m_root / "data");
        Paths::setResourcesDirectory(m_root / "resources");
        MyDB::reset();
        MyDB::initialize();
    }
    ~SearchData()
    {
        MyDB::reset();
        Paths::setDataDirectory({});
        Paths::setResourcesDirectory({});
        std::error_code error;
        fs::remove_all(m_root, error);
    }

private:
    fs::path m_root;
};

void keystroke(benchmark::State& state, int createdCities, const char* text)
{
    SearchData data(createdCities);
    ui::Clock::setManual(0);
    registerInterfaceFiles();
    ui::Window window;
    auto controller = std::make_unique<SearchController>();
    auto& search = *controller;
    window.setRootViewController(std::move(controller));
    window.makeKeyAndVisible();
    // The gazetteer's search is built on its own thread once the screen is up; a keystroke is
    // measured once it is.
    PlaceFinder::shared();
    auto& bar = *search.searchBar();
    bar.setText(text);
    for (auto _ : state) {
        search.searchBarTextDidChange(bar, bar.text());
        benchmark::DoNotOptimize(search.datasource().size());
    }
    state.counters["results"] = static_cast<double>(search.datasource().size());
    state.counters["places"] = static_cast<double>(search.places().size());
}

// "ا" is the first letter of most names; "شهر" finds every created city.
void BM_SearchShipped(benchmark::State& state) { keystroke(state, 0, "ا"); }
void BM_SearchShippedEverything(benchmark::State& state) { keystroke(state, 0, ""); }
void BM_SearchCreated10000(benchmark::State& state) { keystroke(state, 10000, "ا"); }
void BM_SearchCreated10000Matching(benchmark::State& state) { keystroke(state, 10000, "شهر"); }
void BM_SearchPlacesKashan(benchmark::State& state) { keystroke(state, 0, "Kashan"); }
void BM_SearchPlacesTwoLetters(benchmark::State& state) { keystroke(state, 0, "کا"); }
void BM_SearchPlacesNoMatch(benchmark::State& state) { keystroke(state, 0, "qzqzqzq"); }

}

BENCHMARK(BM_SearchShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchShippedEverything)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchCreated10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCreated10000Matching)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPlacesKashan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPlacesTwoLetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPlacesNoMatch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
