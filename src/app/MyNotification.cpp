#include "app/MyNotification.h"

#include "app/CityList.h"
#include "app/ComputedDay.h"
#include "app/SettingRange.h"
#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "ui/Application.h"
#include "ui/NotificationService.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tamril {

namespace {

// The Part's five kinds, then the warnings before sunrise (5) and before the noon call (6).
constexpr int kindCount = 7;
constexpr int daysAhead = 6;
constexpr const char* offsetRowKey = "14000101";

std::string format(const char* pattern, auto... values)
{
    int length = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

std::string alertBody(int type, const std::string& cityName, int value)
{
    static const std::array<const char*, kindCount> words { "صبح", "ظهر", "مغرب", "صبح", "مغرب", "طلوع آفتاب",
        "اذان ظهر" };
    // Joined, not formatted: printf was a good part of a reschedule. The name ends where a C
    // string would, as it did when it was formatted.
    if (type < 3)
        return (std::string("اذان ") + words[type] + " به افق ").append(cityName.c_str());
    const std::string minutes = Utility::ConvertToPersian(std::to_string(value));
    if (type >= 5)
        return std::string("تا ") + words[type] + " تنها " + minutes + " دقیقه زمان باقیست";
    return std::string("تا اذان ") + words[type] + " تنها " + minutes + " دقیفه زمان باقیست";
}

const char* soundName(int type)
{
    if (type == 3 || type >= 5)
        return "1.wav";
    if (type == 4)
        return "2.wav";
    return "0.wav";
}

int intValue(const Rows& rows, std::uint32_t row, const std::string& column)
{
    return Utility::readInt(MyDB::getValue(rows, row, column).value_or(""));
}

// The reminder slots of today and the next days, named by kind: stored rows where the table
// holds the day, the engine's where it does not (past the shipped years) or where the city is
// given by its place.
Rows reminderDays(MyDB& db, const DateTimePersian& today, int centreId, const std::optional<CityPlace>& place)
{
    Rows stored;
    if (!place)
        stored = db.Execute(format("SELECT StateID, Date, T1 AS '0', T3 AS '1', T5 AS '2', T1 AS '3', T5 AS '4', "
                                   "T2 AS '5', T3 AS '6' FROM tTimes WHERE Date >= '%s' AND StateID = %d ORDER BY Date LIMIT %d",
            today.getPersianDate().c_str(), centreId, daysAhead));
    Rows days;
    long long first = PersianCalendar::daysFromPersian({ today.year(), today.month(), today.day() });
    for (int d = 0; d < daysAhead; ++d) {
        std::string key = DateTimePersian::fromPersian(PersianCalendar::persianFromDays(first + d)).getPersianDate();
        auto found = std::find_if(stored.begin(), stored.end(), [&](const Row& row) {
            auto date = row.find("Date");
            return date != row.end() && date->second == key;
        });
        if (found != stored.end()) {
            days.push_back(*found);
            continue;
        }
        auto computed = place ? ComputedDay::row(centreId, key, *place) : ComputedDay::centreRow(centreId, key);
        if (!computed)
            continue;
        Row& times = *computed;
        days.push_back({ { "StateID", times["StateID"] }, { "Date", key }, { "0", times["T1"] }, { "1", times["T3"] },
            { "2", times["T5"] }, { "3", times["T1"] }, { "4", times["T5"] }, { "5", times["T2"] }, { "6", times["T3"] } });
    }
    return days;
}

}

MyNotification& MyNotification::initialize()
{
    static MyNotification* myNotification = new MyNotification;
    return *myNotification;
}

ui::StoreResult MyNotification::update()
{
    // "Now", the list and the rewrite all fall while the store is held, so a reminder delivered
    // meanwhile by the agent or the window never comes back.
    auto build = [this] {
        m_batch.emplace();
        const Instant now = Clock::now();
        schedule(now);
        ui::NotificationService::Schedule batch { now.time_since_epoch().count(), std::move(*m_batch) };
        m_batch.reset();
        return batch;
    };
    if (auto* service = ui::Application::shared().notificationService())
        return service->reschedule(build);
    build();
    return {};
}

void MyNotification::schedule(Instant now)
{
    cancelAll();
    MyDB& db = MyDB::initialize();
    // One connection and one read for all of the reminder city's rows.
    MyDB::Snapshot snapshot(db);
    Rows city = db.Execute("SELECT tStates.* FROM tStates INNER JOIN tSelectedStates ON tStates.StateID = "
                           "tSelectedStates.StateID ORDER BY Ordering  LIMIT 1");
    if (city.empty())
        return;
    Rows settings = db.Execute("SELECT * FROM tSetting");

    bool isCenter = MyDB::getValue(city, 0, "IsCenter").value_or("") == "1";
    std::string name = MyDB::getValue(city, 0, "Name").value_or("");
    int cityId = intValue(city, 0, "StateID");

    int centreId = cityId;
    std::array<int, kindCount> offsets {};
    // A city given by its coordinates has its own times, computed, and no offsets.
    std::optional<CityPlace> place = isCenter ? std::nullopt : CityList::place(cityId);
    if (!isCenter && !place) {
        auto centre = db.ExecuteScaler(format("SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = "
                                              "b.ParentID WHERE a.IsCenter = 1 AND b.StateID = %d",
            cityId));
        centreId = Utility::readInt(centre.value_or(""));
        // The offset row is found by its key: 14000101 now lies before today, so a look-ahead
        // from today's key would never meet it.
        Rows offsetRow = db.Execute(format("SELECT T1 AS '0', T3 AS '1', T5 AS '2', T1 AS '3', T5 AS '4', T2 AS '5', T3 AS '6' FROM tTimes "
                                           "WHERE StateID = %d AND Date = '%s'",
            cityId, offsetRowKey));
        if (centreId == 0 || offsetRow.empty())
            return;
        for (int k = 0; k < kindCount; ++k)
            offsets[k] = intValue(offsetRow, 0, std::to_string(k));
    }

    // Each kind's setting is read once, not once a day.
    std::array<int, kindCount> values {};
    for (int k = 0; k < kindCount; ++k)
        values[k] = SettingRange::clamp(k, intValue(settings, 0, "Item" + std::to_string(k)));

    DateTimePersian today(now);
    Rows days = reminderDays(db, today, centreId, place);

    for (std::uint32_t r = 0; r < days.size(); ++r) {
        std::string key = MyDB::getValue(days, r, "Date").value_or("");
        for (int k = 0; k < kindCount; ++k) {
            const int value = values[k];
            if (value == 0)
                continue;
            std::string time = MyDB::getValue(days, r, std::to_string(k)).value_or("");
            if (time.empty())
                continue;
            if (!DateTimePersian::isTimeOfDay(time)) {
                DiagnosticLog::line("tamril: the stored time '" + time + "' of " + key + " is no time of day; no reminder");
                continue;
            }
            Instant fire = getDate(key, time, today) + std::chrono::minutes(offsets[k]);
            if (value > 1)
                fire -= std::chrono::minutes(value);
            if (fire >= now)
                add(fire, name, k, value);
        }
    }
}

void MyNotification::cancelAll()
{
    if (m_batch)
        m_batch->clear();
    else
        ui::Application::shared().cancelAllLocalNotifications();
}

void MyNotification::add(Instant fireDate, const std::string& cityName, int type, int value)
{
    CivilDateTime local = IranTime::civil(fireDate);
    DiagnosticLog::line(std::to_string(local.date.day) + ' ' + std::to_string(local.date.month) + ' '
        + std::to_string(local.date.year) + " / " + std::to_string(local.hour) + ':' + std::to_string(local.minute));

    ui::LocalNotification notification;
    notification.fireDate = fireDate.time_since_epoch().count();
    notification.timeZone = IranTime::timeZone();
    notification.alertBody = alertBody(type, cityName, value);
    notification.alertAction = "Ok";
    notification.soundName = soundName(type);
    notification.userInfo = { { "someKey", "someValue" } };
    // A call to prayer stays on the desktop until it is seen; a warning passes.
    if (type < 3)
        notification.userInfo.emplace("interruption", "alarm");
    if (m_batch)
        m_batch->push_back(std::move(notification));
    else
        ui::Application::shared().scheduleLocalNotification(notification);
}

Instant MyNotification::getDate(const std::string& dateKey, const std::string& time) const
{
    return getDate(dateKey, time, DateTimePersian());
}

Instant MyNotification::getDate(const std::string& dateKey, const std::string& time, const DateTimePersian& today) const
{
    CivilDate persian {
        Utility::readInt(dateKey.substr(0, 4)),
        Utility::readInt(dateKey.size() >= 6 ? dateKey.substr(4, 2) : ""),
        Utility::readInt(dateKey.size() >= 8 ? dateKey.substr(6, 2) : ""),
    };
    std::string shifted = today.formatHour(time);
    auto colon = shifted.find(':');
    int hour = Utility::readInt(shifted.substr(0, colon));
    int minute = colon == std::string::npos ? 0 : Utility::readInt(shifted.substr(colon + 1));
    return IranTime::instant(PersianCalendar::toGregorian(persian), hour, minute);
}

}
