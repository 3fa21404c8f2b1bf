#include "AppBenchData.h"

#include "app/CityList.h"
#include "app/MonthTable.h"

#include <benchmark/benchmark.h>

namespace {

// A month's table as the month screen and `tamril month` build it. Goal: under 5 ms for each.
void buildMonth(benchmark::State& state, int stateID, int year, int month)
{
    size_t days = 0;
    for (auto _ : state) {
        auto table = tamril::MonthTable::build(stateID, year, month);
        days = table ? table->days.size() : 0;
        benchmark::DoNotOptimize(table);
    }
    if (days < 29)
        state.SkipWithError("the month was not built");
}

// The shipped table's first centre: Farvardin 1405 read, Farvardin 1431 computed.
int firstCentre()
{
    return std::stoi(tamril::MyDB::initialize()
                         .ExecuteScaler("SELECT StateID FROM tStates WHERE IsCenter = 1 ORDER BY StateID LIMIT 1")
                         .valueOr(std::nullopt)
                         .value_or("0"));
}

void BM_monthOfAStoredCentre(benchmark::State& state)
{
    tamril::bench::AppBenchData data(1);
    buildMonth(state, firstCentre(), 1405, 1);
}
BENCHMARK(BM_monthOfAStoredCentre)->Unit(benchmark::kMillisecond);

void BM_monthOfACentreBeyondTheTable(benchmark::State& state)
{
    tamril::bench::AppBenchData data(1);
    buildMonth(state, firstCentre(), 1431, 1);
}
BENCHMARK(BM_monthOfACentreBeyondTheTable)->Unit(benchmark::kMillisecond);

// A city by offsets (made by the bench data) from its centre's stored month.
void BM_monthOfACityByOffsets(benchmark::State& state)
{
    tamril::bench::AppBenchData data(2);
    buildMonth(state, 1000, 1405, 1);
}
BENCHMARK(BM_monthOfACityByOffsets)->Unit(benchmark::kMillisecond);

void BM_monthOfACityByCoordinates(benchmark::State& state)
{
    tamril::bench::AppBenchData data(0);
    auto id = tamril::CityList::create("فردیس", 1, tamril::CityPlace { 35.72, 50.98 });
    if (!id) {
        state.SkipWithError("could not create the city");
        return;
    }
    buildMonth(state, *id, 1405, 1);
}
BENCHMARK(BM_monthOfACityByCoordinates)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
