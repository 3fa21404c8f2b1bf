#pragma once

#include "app/DatabaseFollower.h"
#include "app/MidnightTimer.h"
#include "ui/platform/Application.h"
#include "ui/views/Window.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace tamril {

// Starts the program and passes the lifecycle on: the database, the main screen, then the
// reminders once the main screen is shown. It also turns the page over at midnight on Iran's
// clock, since a desktop program stays open for days.
class TamrilAppDelegate : public ui::ApplicationDelegate {
public:
    TamrilAppDelegate() = default;
    ~TamrilAppDelegate() override;

    ui::Window* window() const { return m_window.get(); }
    void setWindow(std::unique_ptr<ui::Window> window) { m_window = std::move(window); }

    bool didFinishLaunching(ui::Application&) override;
    void willEnterForeground(ui::Application&) override;
    void didBecomeActive(ui::Application&) override;
    void didReceiveLocalNotification(ui::Application&, const ui::LocalNotification&) override;
    void significantTimeChange(ui::Application&) override;

    // The main screen's new day and the reminders rescheduled; the midnight timer calls it.
    void dayDidChange();
    // The database changed, here or in another process: the reminders rescheduled and the pages
    // made again, as the agent does.
    void databaseChanged();

    // Where the scheduled reminders are kept, shared by the window and the background agent.
    static std::filesystem::path notificationStore();
    // Gives the application its notification service on that store, unless it has one.
    static void installNotificationService();

    // Puts the working copy in place on a thread of its own, beside the platform's start; the
    // launch then finds it done, or waits for it. The future waits for the thread when it goes:
    // keep it until the program ends.
    static std::future<void> prepareLaunch();

    // The pictures the launch's first frame draws: the main screen's page background.
    static std::vector<std::string> launchImages();

    // The store's notices not yet shown, in one alert.
    void showNotices();

    static constexpr const char* remindersNotRescheduled
        = "یادآوری‌ها زمان‌بندی نشدند؛ یادآوری‌های پیشین به جای خود مانده‌اند.";
    // The reminders rescheduled from the database; a failure is said in an alert, once until it
    // changes or a reschedule succeeds, and on stderr.
    static void reschedule();

private:
    void refreshMainScreen();

    std::unique_ptr<ui::Window> m_window;
    MidnightTimer m_midnight { [this] { dayDidChange(); } };
    DatabaseFollower m_follower { [this] { databaseChanged(); } };
    std::filesystem::path m_database;
    ui::RunLoop::TimerId m_noticeTimer { 0 };
};

}
