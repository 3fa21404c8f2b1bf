// One line a day: the Gregorian date, then T1 to T8 in seconds of UT from 0h UT of that date
// ("-" for a time the day lacks), then the day's sky (0 ordinary, 1 no sunset, 2 no sunrise).
#include "calendar/PersianCalendar.h"
#include "times/DayTimes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    using namespace tamril;
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: daytimes LATITUDE LONGITUDE YYYY-MM-DD DAYS [RULE 0|1|2]\n");
        return 2;
    }
    char* end = nullptr;
    const double latitude = std::strtod(argv[1], &end);
    const bool latitudeRead = *end == '\0';
    const double longitude = std::strtod(argv[2], &end);
    CivilDate first {};
    const bool dateRead = std::sscanf(argv[3], "%d-%d-%d", &first.year, &first.month, &first.day) == 3;
    const int days = std::atoi(argv[4]);
    const int rule = argc == 6 ? std::atoi(argv[5]) : 0;
    if (!latitudeRead || *end != '\0' || !dateRead || days <= 0 || rule < 0 || rule > 2) {
        std::fprintf(stderr, "daytimes: unreadable arguments\n");
        return 2;
    }
    const long long start = PersianCalendar::daysFromCivil(first);
    for (long long d = start; d < start + days; ++d) {
        const CivilDate day = PersianCalendar::civilFromDays(d);
        const DayTimes times = DayTimes::of(day, latitude, longitude, static_cast<HighLatitudeRule>(rule));
        std::printf("%04d-%02d-%02d", day.year, day.month, day.day);
        for (const auto& moment : times.moments()) {
            if (moment)
                std::printf(" %.1f", *moment * 86400.0);
            else
                std::printf(" -");
        }
        std::printf(" %d\n", static_cast<int>(times.today()));
    }
    return 0;
}
