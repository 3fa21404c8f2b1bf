#include "app/MyNotification.h"

#include "app/CityTimes.h"
#include "app/NextTime.h"
#include "app/SettingRange.h"
#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"

#include <array>

namespace tamril {

namespace {

// The calls to prayer (0 to 2), the pre-dawn meal (3) and the fast-breaking (4), then the warnings
// before sunrise (5) and before the noon call (6).
constexpr int kindCount = 7;
constexpr int daysAhead = 6;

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

int intValue(const Rows& rows, std::uint32_t row, const std::string& column)
{
    return Utility::readInt(MyDB::getValue(rows, row, column).value_or(""));
}

// The slot of each kind: the calls and their warnings, then sunrise and the noon call.
constexpr std::array<int, kindCount> kindSlots { 1, 3, 5, 1, 5, 2, 3 };

}

MyNotification& MyNotification::initialize()
{
    static MyNotification* myNotification = new MyNotification;
    return *myNotification;
}

Result<void> MyNotification::update()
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
    m_zone.clear();
    MyDB& db = MyDB::initialize();
    // One connection and one read for all of the reminder city's rows.
    MyDB::Snapshot snapshot(db);
    // What can't be read (said already) schedules nothing, or reads as the settings' defaults.
    Rows city = db.Execute("SELECT tStates.* FROM tStates INNER JOIN tSelectedStates ON tStates.StateID = "
                           "tSelectedStates.StateID ORDER BY Ordering  LIMIT 1").valueOr({});
    if (city.empty())
        return;
    Rows settings = db.Execute("SELECT * FROM tSetting").valueOr({});
    m_sounds = ReminderSounds::read(settings);

    std::string name = MyDB::getValue(city, 0, "Name").value_or("");
    auto times = CityTimes::read(db, intValue(city, 0, "StateID"));
    if (!times)
        return;

    // Each kind's setting is read once, not once a day.
    std::array<int, kindCount> values {};
    for (int k = 0; k < kindCount; ++k)
        values[k] = SettingRange::clamp(k, intValue(settings, 0, "Item" + std::to_string(k)));

    // Iran's days, or those of the city's own clock abroad.
    DateTimePersian today = DateTimePersian::on(times->clock(), now);
    auto days = times->days(db, { today.year(), today.month(), today.day() }, daysAhead);
    m_zone = times->clock().isIran() ? "" : times->clock().id();

    for (const auto& day : days) {
        if (!day || !day->date)
            continue;
        for (int k = 0; k < kindCount; ++k) {
            const int value = values[k];
            if (value == 0)
                continue;
            const int slot = kindSlots[k];
            auto time = day->time(slot);
            if (!time)
                continue;
            std::optional<Instant> fire;
            if (times->clock().isIran()) {
                // An evening call past midnight falls on the calendar day after the day's own.
                const long long date = PersianCalendar::daysFromPersian(*day->date) + NextTime::daysOn(*day, slot);
                fire = instantOf(PersianCalendar::persianFromDays(date), *time, today);
            } else {
                fire = times->instantOf(*day, *day->date, slot);
            }
            if (!fire)
                continue;
            if (value > 1)
                *fire -= std::chrono::minutes(value);
            if (*fire >= now)
                m_batch->push_back(reminder(*fire, name, k, value));
        }
    }
}

Result<void> MyNotification::cancelAll()
{
    if (!m_batch)
        return ui::Application::shared().cancelAllLocalNotifications();
    m_batch->clear();
    return {};
}

Result<void> MyNotification::add(Instant fireDate, const std::string& cityName, int type, int value)
{
    if (!m_batch)
        m_sounds = ReminderSounds::read(MyDB::initialize());
    ui::LocalNotification notification = reminder(fireDate, cityName, type, value);
    if (!m_batch)
        return ui::Application::shared().scheduleLocalNotification(notification);
    m_batch->push_back(std::move(notification));
    return {};
}

ui::LocalNotification MyNotification::reminder(Instant fireDate, const std::string& cityName, int type, int value) const
{
    if (DiagnosticLog::debugEnabled()) {
        CivilDateTime local = ZoneClock::named(m_zone).value_or(ZoneClock()).civil(fireDate);
        DiagnosticLog::debug(std::to_string(local.date.day) + ' ' + std::to_string(local.date.month) + ' '
            + std::to_string(local.date.year) + " / " + std::to_string(local.hour) + ':' + std::to_string(local.minute));
    }

    ui::LocalNotification notification;
    notification.fireDate = fireDate.time_since_epoch().count();
    notification.timeZone = m_zone.empty() ? IranTime::timeZone() : m_zone;
    notification.alertBody = alertBody(type, cityName, value);
    notification.alertAction = "Ok";
    const auto kind = ReminderSounds::kindOf(type);
    notification.soundName = ReminderSounds::soundName(m_sounds, kind);
    notification.userInfo = { { "someKey", "someValue" } };
    // A call to prayer sounds as an alarm and stays on the desktop until it is seen, unless the
    // user keeps the server's own time; a warning passes.
    if (type < 3) {
        notification.userInfo.emplace("interruption", "alarm");
        if (!m_sounds.callsResident)
            notification.userInfo.emplace("expiry", "default");
    }
    // The user's file gives way to the shipped sound when it cannot be played.
    if (notification.soundName != ReminderSounds::shippedSound(kind) && !notification.soundName.empty())
        notification.userInfo.emplace("shippedSound", ReminderSounds::shippedSound(kind));
    if (m_sounds.volume != 100)
        notification.userInfo.emplace("volume", std::to_string(m_sounds.volume));
    return notification;
}

Instant MyNotification::getDate(const std::string& dateKey, const std::string& time) const
{
    CivilDate persian {
        Utility::readInt(dateKey.substr(0, 4)),
        Utility::readInt(dateKey.size() >= 6 ? dateKey.substr(4, 2) : ""),
        Utility::readInt(dateKey.size() >= 8 ? dateKey.substr(6, 2) : ""),
    };
    return instantOf(persian, DateTimePersian::minutesOfDay(time).value_or(0), DateTimePersian());
}

Instant MyNotification::instantOf(const CivilDate& persian, int minutes, const DateTimePersian& today) const
{
    const int shifted = today.shifted(minutes);
    return IranTime::instant(PersianCalendar::toGregorian(persian), shifted / 60, shifted % 60);
}

}
