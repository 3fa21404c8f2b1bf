#include "app/ComputedDay.h"

#include "calendar/Utility.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

namespace tamril {

std::optional<Row> ComputedDay::row(int stateID, const std::string& dateKey, const CityPlace& place)
{
    if (dateKey.size() != 8)
        return std::nullopt;
    int key = Utility::readInt(dateKey);
    CivilDate persian { key / 10000, key / 100 % 100, key % 100 };
    auto clock = PrayerTimes::day(persian, place.latitude, place.longitude);
    if (!clock)
        return std::nullopt;
    Row row { { "StateID", std::to_string(stateID) }, { "Date", dateKey } };
    for (int k = 1; k <= 8; ++k)
        row["T" + std::to_string(k)] = (*clock)[static_cast<std::size_t>(k - 1)];
    return row;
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
