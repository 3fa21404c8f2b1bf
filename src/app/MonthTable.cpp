#include "app/MonthTable.h"

#include "app/TodayReport.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"

#include <cstdio>

namespace tamril {

namespace {

std::string twoDigitTime(const std::string& time)
{
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return {};
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", Utility::readInt(time.substr(0, colon)) % 24,
        Utility::readInt(time.substr(colon + 1)) % 60);
    return buffer;
}

std::string dateKey(int year, int month, int day)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", year, month, day);
    return buffer;
}

}

const char* MonthTable::heading(int k)
{
    return k >= 1 && k <= timeCount ? TodayReport::heading(k) : "";
}

std::string MonthTable::title() const
{
    return std::string(DateTimePersian::monthName(month)) + " " + std::to_string(year);
}

std::optional<MonthTable> MonthTable::read(const std::string& cityName, int year, int month, std::string& error)
{
    MonthTable table;
    table.year = year;
    table.month = month;
    MyDB& db = MyDB::initialize();
    bool found = false;
    db.inSession([&] {
        // A province shares its name with its centre; only a city has times.
        Rows city = cityName.empty()
            ? db.Execute("SELECT tStates.* FROM tStates INNER JOIN tSelectedStates ON tStates.StateID = "
                         "tSelectedStates.StateID ORDER BY Ordering LIMIT 1")
            : db.Execute("SELECT * FROM tStates WHERE ParentID IS NOT NULL AND Name = "
                + MyDB::quote(Utility::GetProperString(cityName)) + " ORDER BY IsCenter DESC, StateID LIMIT 1");
        // A read that failed has been said already, with its own reason.
        if (city.empty()) {
            if (!db.lastError())
                error = cityName.empty() ? "no city is chosen yet: give one with --city NAME"
                                         : "no city is named '" + cityName + "'";
            return;
        }
        table.city = MyDB::getValue(city, 0, "Name").value_or("");
        table.stateID = Utility::readInt(MyDB::getValue(city, 0, "StateID").value_or(""));
        int centreID = table.stateID;
        std::array<std::string, timeCount> offsets;
        if (MyDB::getValue(city, 0, "IsCenter").value_or("") != "1") {
            centreID = Utility::readInt(
                db.ExecuteScaler("SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = b.ParentID "
                                 "WHERE a.IsCenter = 1 AND b.StateID = "
                    + std::to_string(table.stateID))
                    .value_or(""));
            Rows offsetRow = db.Execute("SELECT * FROM tTimes WHERE Date = 14000101 AND StateID = "
                + std::to_string(table.stateID));
            if (centreID == 0 || offsetRow.empty()) {
                if (!db.lastError())
                    error = "the times of " + table.city + " can't be read: its centre or its offsets are missing";
                return;
            }
            for (int k = 1; k <= timeCount; ++k)
                offsets[static_cast<size_t>(k - 1)] = MyDB::getValue(offsetRow, 0, "T" + std::to_string(k)).value_or("");
        }

        int length = PersianCalendar::monthLength(year, month);
        Rows stored = db.Execute("SELECT * FROM tTimes WHERE StateID = " + std::to_string(centreID) + " AND Date >= "
            + dateKey(year, month, 1) + " AND Date <= " + dateKey(year, month, length) + " ORDER BY Date");
        if (stored.empty()) {
            if (!db.lastError())
                error = "the database holds no times of " + table.city + " for " + std::to_string(year) + "-"
                    + (month < 10 ? "0" : "") + std::to_string(month);
            return;
        }
        std::uint32_t next = 0;
        for (int day = 1; day <= length; ++day) {
            Day entry;
            entry.persian = { year, month, day };
            long long days = PersianCalendar::daysFromPersian(entry.persian);
            entry.gregorian = PersianCalendar::civilFromDays(days);
            // 1 January 1970 was a Thursday, day 5 of the week that starts on Saturday.
            entry.weekday = static_cast<int>(((days + 5) % 7 + 7) % 7);
            if (next < stored.size() && MyDB::getValue(stored, next, "Date").value_or("") == dateKey(year, month, day)) {
                // Each day's own shift, not today's: the table speaks of its own days.
                DateTimePersian shiftDay = DateTimePersian::fromPersian(entry.persian);
                for (int k = 1; k <= timeCount; ++k) {
                    auto time = MyDB::getValue(stored, next, "T" + std::to_string(k)).value_or("");
                    if (!offsets[static_cast<size_t>(k - 1)].empty())
                        time = DateTimePersian::add(time, offsets[static_cast<size_t>(k - 1)]);
                    entry.times[static_cast<size_t>(k - 1)] = twoDigitTime(shiftDay.formatHour(time));
                }
                ++next;
            }
            table.days.push_back(entry);
        }
        found = true;
    });
    if (!found)
        return std::nullopt;
    return table;
}

}
