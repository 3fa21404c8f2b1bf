#include "app/ComputedDay.h"

#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <cstdio>

namespace tamril {

namespace {

const char* missingReason(const DayTimes& times)
{
    if (times.today() != Sky::Ordinary)
        return times.today() == Sky::SunDoesNotSet ? ComputedDay::noSunset : ComputedDay::noSunrise;
    if (times.tomorrow() != Sky::Ordinary)
        return times.tomorrow() == Sky::SunDoesNotSet ? ComputedDay::noSunsetTomorrow : ComputedDay::noSunriseTomorrow;
    if (times.dayAfter() != Sky::Ordinary)
        return times.dayAfter() == Sky::SunDoesNotSet ? ComputedDay::noSunsetDayAfter : ComputedDay::noSunriseDayAfter;
    return nullptr;
}

std::string degreesText(double degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", degrees);
    return text;
}

}

std::optional<Row> ComputedDay::row(int stateID, const std::string& dateKey, const CityPlace& place,
    HighLatitudeRule rule)
{
    if (dateKey.size() != 8)
        return std::nullopt;
    int key = Utility::readInt(dateKey);
    CivilDate persian { key / 10000, key / 100 % 100, key % 100 };
    const CivilDate gregorian = PersianCalendar::civilFromDays(PersianCalendar::daysFromPersian(persian));
    const DayTimes times = DayTimes::of(gregorian, place.latitude, place.longitude, rule);
    const DayClock clock = times.clock(PrayerTimes::zoneOffsetSeconds);
    Row row { { "StateID", std::to_string(stateID) }, { "Date", dateKey } };
    std::string byRule;
    for (int k = 1; k <= 8; ++k) {
        row["T" + std::to_string(k)] = clock[static_cast<std::size_t>(k - 1)];
        if (times.byRule(k))
            byRule += static_cast<char>('0' + k);
    }
    if (const char* reason = missingReason(times))
        row[missingColumn] = reason;
    if (!byRule.empty())
        row[byRuleColumn] = byRule;
    return row;
}

void ComputedDay::addPlace(Row& row, const CityPlace& place)
{
    row["Latitude"] = degreesText(place.latitude);
    row["Longitude"] = degreesText(place.longitude);
}

void ComputedDay::addCentrePlace(Row& row, int centreID)
{
    if (const Centre* centre = Centres::find(centreID))
        addPlace(row, { centre->latitude, centre->longitude });
}

std::optional<Row> ComputedDay::centreRow(int centreID, const std::string& dateKey)
{
    const Centre* centre = Centres::find(centreID);
    if (!centre)
        return std::nullopt;
    return row(centreID, dateKey, { centre->latitude, centre->longitude });
}

void ComputedDay::completeNextDay(Row& row, int centreID)
{
    auto t7 = row.find("T7");
    auto t8 = row.find("T8");
    if ((t7 != row.end() && !t7->second.empty()) || (t8 != row.end() && !t8->second.empty()))
        return;
    auto date = row.find("Date");
    if (date == row.end())
        return;
    if (auto computed = centreRow(centreID, date->second)) {
        row["T7"] = (*computed)["T7"];
        row["T8"] = (*computed)["T8"];
    }
}

}
