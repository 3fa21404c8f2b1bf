#include "app/PageNotes.h"

#include "app/CityPlace.h"
#include "app/ComputedDay.h"
#include "times/Qibla.h"

#include <cmath>

namespace tamril {

namespace {

const std::string& value(const Row& row, const std::string& column)
{
    static const std::string none;
    auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

}

bool PageNotes::lacks(const Row& row, int k)
{
    return !value(row, ComputedDay::missingColumn).empty() && value(row, "T" + std::to_string(k)).empty();
}

std::optional<std::string> PageNotes::line(const Row& row)
{
    const std::string& missing = value(row, ComputedDay::missingColumn);
    if (missing == ComputedDay::noSunset)
        return "خورشید امروز غروب نمی‌کند؛ جز اذان ظهر وقتی نیست";
    if (missing == ComputedDay::noSunrise)
        return "خورشید امروز طلوع نمی‌کند؛ جز اذان ظهر وقتی نیست";
    if (missing == ComputedDay::noSunsetTomorrow)
        return "خورشید فردا غروب نمی‌کند";
    if (missing == ComputedDay::noSunriseTomorrow)
        return "خورشید فردا طلوع نمی‌کند";
    if (missing == ComputedDay::noSunsetDayAfter)
        return "خورشید پس‌فردا غروب نمی‌کند";
    if (missing == ComputedDay::noSunriseDayAfter)
        return "خورشید پس‌فردا طلوع نمی‌کند";
    const std::string& byRule = value(row, ComputedDay::byRuleColumn);
    const bool dawn = byRule.find('1') != std::string::npos || byRule.find('7') != std::string::npos;
    const bool evening = byRule.find('5') != std::string::npos;
    if (!dawn && !evening)
        return std::nullopt;
    const char* which = dawn && evening ? "اذان صبح و مغرب" : dawn ? "اذان صبح" : "اذان مغرب";
    return std::string(which) + " به قاعدهٔ عرض‌های بالا";
}

std::optional<PageNotes::QiblaText> PageNotes::qibla(const Row& row)
{
    auto latitude = CityPlace::readDegrees(value(row, "Latitude"));
    auto longitude = CityPlace::readDegrees(value(row, "Longitude"));
    if (!latitude || !longitude)
        return std::nullopt;
    const Qibla qibla = Qibla::from(*latitude, *longitude);
    const std::string degrees = std::to_string(qibla.wholeDegrees());
    const std::string kilometres = std::to_string(std::lround(qibla.kilometres));
    return QiblaText { "قبله " + degrees + "°، " + kilometres + " کیلومتر",
        "قبله: " + degrees + " درجه از شمال، " + kilometres + " کیلومتر تا کعبه" };
}

}
