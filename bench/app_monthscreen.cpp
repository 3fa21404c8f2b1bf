#include "AppBenchData.h"

#include "app/CityList.h"
#include "app/InterfaceFiles.h"
#include "app/MonthViewController.h"
#include "ui/views/Window.h"

#include <benchmark/benchmark.h>

namespace {

// The month screen made and shown, its visible rows made: what a tap on "ماه" costs before
// the screen can be drawn. Goal: under 5 ms for a centre and for a computed city.
void showMonthScreen(benchmark::State& state, int stateID, int year, int month)
{
    tamril::registerInterfaceFiles();
    size_t rows = 0;
    for (auto _ : state) {
        tamril::ui::Window window;
        auto controller = std::make_unique<tamril::MonthViewController>(stateID, "", year, month);
        auto& screen = *controller;
        window.setRootViewController(std::move(controller));
        window.makeKeyAndVisible();
        // The rows on screen are made, not only counted.
        rows = screen.table() && screen.tableView()->cellForRowAtIndexPath({ 0, 0 }) ? screen.table()->days.size() : 0;
        benchmark::DoNotOptimize(screen.tableView());
    }
    if (rows < 29)
        state.SkipWithError("the month was not shown");
}

int firstCentre()
{
    return std::stoi(tamril::MyDB::initialize()
                         .ExecuteScaler("SELECT StateID FROM tStates WHERE IsCenter = 1 ORDER BY StateID LIMIT 1")
                         .valueOr(std::nullopt)
                         .value_or("0"));
}

void BM_monthScreenOfAStoredCentre(benchmark::State& state)
{
    tamril::bench::AppBenchData data(1);
    showMonthScreen(state, firstCentre(), 1405, 1);
}
BENCHMARK(BM_monthScreenOfAStoredCentre)->Unit(benchmark::kMillisecond);

void BM_monthScreenOfACentreBeyondTheTable(benchmark::State& state)
{
    tamril::bench::AppBenchData data(1);
    showMonthScreen(state, firstCentre(), 1431, 1);
}
BENCHMARK(BM_monthScreenOfACentreBeyondTheTable)->Unit(benchmark::kMillisecond);

void BM_monthScreenOfACityByCoordinates(benchmark::State& state)
{
    tamril::bench::AppBenchData data(0);
    auto id = tamril::CityList::create("فردیس", 1, tamril::CityPlace { 35.72, 50.98 });
    if (!id) {
        state.SkipWithError("could not create the city");
        return;
    }
    showMonthScreen(state, *id, 1405, 1);
}
BENCHMARK(BM_monthScreenOfACityByCoordinates)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
