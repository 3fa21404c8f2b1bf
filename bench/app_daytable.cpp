#include "AppBenchData.h"

#include "app/DayTable.h"
#include "store/MyDB.h"

#include <benchmark/benchmark.h>

namespace {

// The day table for 1, 62 and 1000 selected cities (up to 31 centres, the rest derived from
// them), read from the shipped database. Goals: 62 cities under 0.6 ms, 1000 under 10 ms, the
// time per city about the same at every size.
void BM_DayTable(benchmark::State& state)
{
    int cities = static_cast<int>(state.range(0));
    tamril::bench::AppBenchData data(cities);
    tamril::DayTable table(tamril::MyDB::initialize(), tamril::CivilDate { 1405, 1, 1 });
    size_t size = 0;
    for (auto _ : state) {
        auto rows = table.read();
        size = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (static_cast<int>(size) != cities)
        state.SkipWithError("the day table does not hold every selected city");
    state.SetComplexityN(cities);
    state.counters["per city"] = benchmark::Counter(static_cast<double>(cities),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DayTable)->Arg(1)->Arg(62)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}

BENCHMARK_MAIN();
