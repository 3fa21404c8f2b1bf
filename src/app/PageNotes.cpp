/*
 * Turns a city's day into the short Persian texts shown beside its times. line() puts a missing
 * sunrise or sunset before the high-latitude rule, so a day with both gets only the first note,
 * and a day with neither gets nothing. qibla() builds the shown and the spoken text from the same
 * rounded numbers, so the two agree.
 */
#include "app/PageNotes.h"

#include "times/Qibla.h"

#include <cmath>

namespace tamril {

std::optional<std::string> PageNotes::line(const CityDay& day)
{
    using Missing = CityDay::Missing;
    switch (day.missing) {
    case Missing::NoSunset:
        return "خورشید امروز غروب نمی‌کند؛ جز اذان ظهر وقتی نیست";
    case Missing::NoSunrise:
        return "خورشید امروز طلوع نمی‌کند؛ جز اذان ظهر وقتی نیست";
    case Missing::NoSunsetTomorrow:
        return "خورشید فردا غروب نمی‌کند";
    case Missing::NoSunriseTomorrow:
        return "خورشید فردا طلوع نمی‌کند";
    case Missing::NoSunsetDayAfter:
        return "خورشید پس‌فردا غروب نمی‌کند";
    case Missing::NoSunriseDayAfter:
        return "خورشید پس‌فردا طلوع نمی‌کند";
    case Missing::None:
        break;
    }
    // Slot 1 is the day's dawn and 7 the next day's, so either one names the dawn call; 5 is the
    // evening call.
    const bool dawn = day.placedByRule(1) || day.placedByRule(7);
    const bool evening = day.placedByRule(5);
    if (!dawn && !evening)
        return std::nullopt;
    const char* which = dawn && evening ? "اذان صبح و مغرب" : dawn ? "اذان صبح" : "اذان مغرب";
    return std::string(which) + " به قاعدهٔ عرض‌های بالا";
}

std::optional<PageNotes::QiblaText> PageNotes::qibla(const CityDay& day)
{
    if (!day.place)
        return std::nullopt;
    const Qibla qibla = Qibla::from(day.place->latitude, day.place->longitude);
    const std::string degrees = std::to_string(qibla.wholeDegrees());
    // Rounded to the nearest kilometre, not cut off: 1943.6 reads 1944.
    const std::string kilometres = std::to_string(std::lround(qibla.kilometres));
    return QiblaText { "قبله " + degrees + "°، " + kilometres + " کیلومتر",
        "قبله: " + degrees + " درجه از شمال، " + kilometres + " کیلومتر تا کعبه" };
}

}
