/*
 * Builds a CityDay from a row of texts for tests and turns its times back into numbers or text for
 * comparing and printing. cityDay lets CityDay::fromStored read the row first and then adds the
 * name, clock and place.
 */
#include "CityDayText.h"

#include "app/CityPlace.h"
#include "calendar/DateTimePersian.h"

namespace tamril::test {

CityDay cityDay(const Row& row)
{
    CityDay day = CityDay::fromStored(row);
    if (auto name = row.find("Name"); name != row.end())
        day.name = name->second;
    // A zone name that is not known gives the default clock without any failure, so a misspelt
    // Zone shows only in later results.
    if (auto zone = row.find("Zone"); zone != row.end())
        day.clock = ZoneClock::named(zone->second).value_or(ZoneClock());
    auto latitude = row.find("Latitude");
    auto longitude = row.find("Longitude");
    // Both columns must be there and both must be readable; otherwise the place stays as
    // fromStored left it.
    if (latitude != row.end() && longitude != row.end())
        if (auto north = CityPlace::readDegrees(latitude->second), east = CityPlace::readDegrees(longitude->second); north && east)
            day.place = CityPlace { *north, *east };
    return day;
}

int minutes(std::string_view time)
{
    return DateTimePersian::minutesOfDay(time).value_or(-1);
}

int minutes(const CityDay& day, int k)
{
    return day.time(k).value_or(-1);
}

std::string timeText(const CityDay& day, int k)
{
    auto time = day.time(k);
    // Midnight is a time holding 0, so it is written out; only a missing time gives the empty
    // text.
    return time ? DateTimePersian::timeText(*time) : "";
}

}

namespace tamril {

void PrintTo(const CityDay& day, std::ostream* out)
{
    *out << day.name << " (" << day.stateID << ", times of " << day.timesOf << ")";
    if (day.date)
        *out << " " << day.date->year << "/" << day.date->month << "/" << day.date->day;
    for (int k = 1; k <= CityDay::timeCount; ++k)
        *out << " T" << k << "=" << test::timeText(day, k);
    *out << " missing " << static_cast<int>(day.missing) << " clock " << day.clock.id();
    if (day.place)
        *out << " at " << day.place->latitude << "," << day.place->longitude;
}

}
