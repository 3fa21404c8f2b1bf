// One day's times for one place, the work the program does for a day the shipped table does not
// hold and, every day, for a city given by its coordinates. Goal: under 20 µs.
#include "calendar/PersianCalendar.h"
#include "times/DayTimes.h"
#include "times/PrayerTimes.h"

#include <benchmark/benchmark.h>

namespace {

void OneDayForOnePlace(benchmark::State& state)
{
    long long day = tamril::PersianCalendar::daysFromPersian({ 1450, 1, 1 });
    for (auto _ : state) {
        // A new day each time, so nothing of the last one can be reused.
        auto clock = tamril::PrayerTimes::day(tamril::PersianCalendar::persianFromDays(day++), 35.69, 51.39);
        benchmark::DoNotOptimize(clock);
    }
}
BENCHMARK(OneDayForOnePlace)->Unit(benchmark::kMicrosecond);

// The same above 48 degrees, where the rule needs the next sunrise too: Stockholm, every day
// of a year in turn, polar days and all.
void OneDayAtAHighLatitude(benchmark::State& state)
{
    long long day = tamril::PersianCalendar::daysFromCivil({ 2027, 1, 1 });
    for (auto _ : state) {
        auto times = tamril::DayTimes::of(tamril::PersianCalendar::civilFromDays(day++), 59.33, 18.07,
            tamril::HighLatitudeRule::SeventhOfTheNight);
        benchmark::DoNotOptimize(times);
        auto clock = times.clock(3600);
        benchmark::DoNotOptimize(clock);
    }
}
BENCHMARK(OneDayAtAHighLatitude)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
