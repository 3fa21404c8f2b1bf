#include "AppBenchData.h"

#include "app/CityList.h"
#include "app/MainViewController.h"

#include <benchmark/benchmark.h>

namespace {

// The day table for 10 cities given by their coordinates, each computed by the engine on every
// rebuild. Goal: under 2 ms.
void BM_tenCoordinateCities(benchmark::State& state)
{
    tamril::bench::AppBenchData data(0);
    for (int i = 0; i < 10; ++i) {
        tamril::CityPlace place { 27.0 + i, 50.0 + i };
        if (!tamril::CityList::create("شهر " + std::to_string(i), 1 + i, place)) {
            state.SkipWithError("could not create the cities");
            return;
        }
    }
    tamril::MainViewController controller;
    controller.view();
    for (auto _ : state) {
        controller.updateDataSource();
        benchmark::DoNotOptimize(controller.datasource().data());
    }
    if (controller.datasource().size() != 10 || !controller.datasource()[0].time(1))
        state.SkipWithError("the day table does not hold every city's times");
}
BENCHMARK(BM_tenCoordinateCities)->Unit(benchmark::kMillisecond);

// Ten cities (five centres, five derived from them) on a day past the shipped years: each
// centre's row computed once for itself and once for its city.
void BM_tenCitiesPastTheTable(benchmark::State& state)
{
    tamril::bench::AppBenchData data(10);
    tamril::Clock::fix(tamril::IranTime::instant({ 2053, 3, 21 }, 7, 0));
    tamril::MainViewController controller;
    controller.view();
    for (auto _ : state) {
        controller.updateDataSource();
        benchmark::DoNotOptimize(controller.datasource().data());
    }
    if (controller.datasource().empty() || !controller.datasource()[0].time(1))
        state.SkipWithError("the day table does not hold every city's times");
}
BENCHMARK(BM_tenCitiesPastTheTable)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
