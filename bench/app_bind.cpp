#include "AppBenchData.h"

#include "app/MainViewController.h"

#include <benchmark/benchmark.h>

namespace {

// Building ten pages (eleven labels each) from a day table already read.
void BM_Bind(benchmark::State& state)
{
    tamril::bench::AppBenchData data(10);
    tamril::MainViewController controller;
    controller.view();
    controller.updateDataSource();
    for (auto _ : state) {
        controller.Bind();
        benchmark::DoNotOptimize(controller.pageCount());
    }
    if (controller.pageCount() != 10)
        state.SkipWithError("Bind did not build ten pages");
}
BENCHMARK(BM_Bind)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
