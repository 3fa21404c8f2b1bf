// One day's times for one city abroad, on its own clock with its summer time: the work of a page,
// a day of a month or of the reminders of such a city. Goal: under 20 µs, as a day computed on
// Iran's clock (times_day).
#include "app/ComputedDay.h"
#include "calendar/PersianCalendar.h"
#include "calendar/ZoneClock.h"

#include <benchmark/benchmark.h>

namespace {

void OneDayForOneWorldCity(benchmark::State& state)
{
    const tamril::ZoneClock clock = *tamril::ZoneClock::named("America/Toronto");
    long long day = tamril::PersianCalendar::daysFromPersian({ 1405, 12, 1 });
    for (auto _ : state) {
        // A new day each time, so nothing of the last one can be reused.
        auto persian = tamril::PersianCalendar::persianFromDays(day++);
        auto cityDay = tamril::ComputedDay::day(63, persian, { 43.70011, -79.4163 }, clock);
        benchmark::DoNotOptimize(cityDay);
    }
}
BENCHMARK(OneDayForOneWorldCity)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
