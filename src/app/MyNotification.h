#pragma once

#include "app/ReminderSounds.h"
#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "ui/platform/LocalNotification.h"
#include "ui/platform/NotificationService.h"

#include <optional>
#include <string>
#include <vector>

namespace tamril {

class DateTimePersian;

// Turns the reminder settings into local notifications for the first city of the list: today
// and the next five days, up to seven kinds a day. Every update starts from nothing.
class MyNotification {
public:
    static MyNotification& initialize();

    // Empty when the new schedule is in the store, else why it is not.
    Result<void> update();
    // Outside update, each goes to the store at once.
    Result<void> cancelAll();
    Result<void> add(Instant fireDate, const std::string& cityName, int type, int value);
    // The instant at which Iran's clock shows the time on the day of the date key, after the
    // summer-time shift as judged by today's date.
    Instant getDate(const std::string& dateKey, const std::string& time) const;

private:
    MyNotification() = default;
    // Into the batch, which update has started empty.
    void schedule(Instant now);
    ui::LocalNotification reminder(Instant fireDate, const std::string& cityName, int type, int value) const;
    // The instant of a day's time, in minutes, with today's date given: judging it costs a
    // time-zone conversion, once a schedule is enough.
    Instant instantOf(const CivilDate& persian, int minutes, const DateTimePersian& today) const;

    // While update runs, cancelAll and add work on this, and the service gets it whole at the
    // end: one rewrite of the store instead of thirty-one.
    std::optional<std::vector<ui::LocalNotification>> m_batch;
    ReminderSounds::Settings m_sounds; // as the settings row held them at the last reading
    // The reminder city's clock, when it is not Iran's: its reminders are on it.
    std::string m_zone;
};

}
