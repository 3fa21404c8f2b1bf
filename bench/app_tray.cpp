#include "AppBenchData.h"

#include "app/TrayStatus.h"
#include "calendar/IranTime.h"

#include <benchmark/benchmark.h>

namespace {

// What the tray item does once a minute: the first city's next call and today's six times, from
// the shipped database, with 1 and 62 cities selected. Goal: under 1 ms with 62, a trifle beside
// the minute it runs in.
void BM_TrayMinute(benchmark::State& state)
{
    int cities = static_cast<int>(state.range(0));
    tamril::bench::AppBenchData data(cities);
    const auto now = tamril::IranTime::instant({ 2026, 3, 21 }, 10, 47);
    size_t times = 0;
    for (auto _ : state) {
        auto content = tamril::TrayStatus::content(now);
        times = content.times.size();
        benchmark::DoNotOptimize(content.toolTip.data());
    }
    if (times != 6)
        state.SkipWithError("the tray has not today's six times");
}
BENCHMARK(BM_TrayMinute)->Arg(1)->Arg(62)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
