#include "AppBenchData.h"

#include "app/MainViewController.h"

#include <benchmark/benchmark.h>

namespace {

// The day table for 1, 10 and 50 selected cities (half of them derived from their centres),
// read from the shipped database. Goal: 50 cities under 10 ms.
void BM_updateDataSource(benchmark::State& state)
{
    int cities = static_cast<int>(state.range(0));
    tamril::bench::AppBenchData data(cities);
    tamril::MainViewController controller;
    controller.view();
    for (auto _ : state) {
        controller.updateDataSource();
        benchmark::DoNotOptimize(controller.datasource().data());
    }
    if (static_cast<int>(controller.datasource().size()) != cities)
        state.SkipWithError("the day table does not hold every selected city");
}
BENCHMARK(BM_updateDataSource)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
