#include "app/TamrilAppDelegate.h"

#include "app/Alerts.h"
#include "app/CustomUIImageView.h"
#include "app/MainViewController.h"
#include "app/MyNotification.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "store/Notices.h"
#include "store/Paths.h"
#include "ui/platform/NotificationService.h"
#include "ui/platform/SoundPlayer.h"
#include "ui/views/AlertView.h"

#include <exception>
#include <iostream>
#include <system_error>

namespace tamril {

TamrilAppDelegate::~TamrilAppDelegate()
{
    Notices::setListener({});
    if (m_noticeTimer)
        ui::RunLoop::main().cancelTimer(m_noticeTimer);
}

bool TamrilAppDelegate::didFinishLaunching(ui::Application& application)
{
    try {
        m_database = MyDB::initialize().getDBPath();
    } catch (const std::exception& error) {
        // The database then answers with empty results; the program still opens.
        DiagnosticLog::line(std::string("the database could not be opened: ") + error.what());
    }
    // What the store had to say before the window (a damaged copy restored, a file that can't be
    // read) is shown once it is up; what it says later, as soon as the run loop comes round.
    Notices::setListener([this] {
        if (!m_noticeTimer)
            m_noticeTimer = ui::RunLoop::main().after(0, [this] {
                m_noticeTimer = 0;
                showNotices();
            });
    });
    // The reminders are rescheduled once the main screen is on screen rather than before it is
    // built: reading the times and rewriting the store would hold up the first frame by a
    // millisecond or more, and nothing on that frame depends on them.
    // Watching the database costs milliseconds too.
    // Watched before the reminders read it, so that a change made meanwhile is not missed.
    application.afterFirstFrame([this] {
        m_follower.follow(m_database);
        reschedule();
    });

    if (!m_window)
        m_window = std::make_unique<ui::Window>();
    m_window->setRootViewController(std::make_unique<MainViewController>());
    m_window->makeKeyAndVisible();
    m_midnight.arm();
    showNotices();
    return true;
}

std::future<void> TamrilAppDelegate::prepareLaunch()
{
    // A failure here is met again, and handled, when the launch asks for the database.
    try {
        return std::async(std::launch::async, [] { MyDB::initialize(); });
    } catch (const std::system_error&) {
        // No thread to spare: the launch puts it in place itself.
        return {};
    }
}

std::vector<std::string> TamrilAppDelegate::launchImages()
{
    return { CustomUIImageView::backgroundImage };
}

void TamrilAppDelegate::showNotices()
{
    auto notices = Notices::take();
    if (notices.empty() || !m_window)
        return;
    std::string message;
    for (const auto& notice : notices)
        message += (message.empty() ? "" : "\n\n") + notice.persianText;
    Alerts::show(message);
}

void TamrilAppDelegate::willEnterForeground(ui::Application&)
{
    reschedule();
}

void TamrilAppDelegate::didBecomeActive(ui::Application&)
{
    refreshMainScreen();
}

void TamrilAppDelegate::didReceiveLocalNotification(ui::Application& application, const ui::LocalNotification& notification)
{
    ui::AlertView alert("", notification.alertBody, Alerts::ok);
    ui::SoundPlayer* player = application.soundPlayer();
    const auto sound = ui::Sound::of(notification);
    if (player && sound) {
        // The alert's button, or Escape, stops its sound; a later reminder's sound plays on.
        const auto ticket = player->play(*sound);
        alert.setDismissed([ticket] {
            if (auto* player = ui::Application::shared().soundPlayer())
                player->stop(ticket);
        });
    }
    alert.show();
}

void TamrilAppDelegate::significantTimeChange(ui::Application&)
{
    dayDidChange();
}

void TamrilAppDelegate::dayDidChange()
{
    refreshMainScreen();
    reschedule();
    m_midnight.arm();
}

void TamrilAppDelegate::databaseChanged()
{
    m_follower.follow(m_database);
    reschedule();
    if (m_window)
        if (auto* main = dynamic_cast<MainViewController*>(m_window->rootViewController()))
            main->databaseChanged();
}

namespace {

std::string& saidFailure()
{
    static std::string said;
    return said;
}

void sayFailure(const std::string& error, bool deferred)
{
    if (!ui::Application::shared().keyWindow()) {
        // At launch the reminders may come before the window is up.
        if (!deferred)
            ui::RunLoop::main().after(0, [error] { sayFailure(error, true); });
        return;
    }
    if (error == saidFailure())
        return;
    saidFailure() = error;
    Alerts::show(std::string(TamrilAppDelegate::remindersNotRescheduled) + "\n\n" + error);
}

}

void TamrilAppDelegate::reschedule()
{
    const auto result = MyNotification::initialize().update();
    if (result) {
        saidFailure().clear();
        return;
    }
    std::cerr << "tamril: reminders not rescheduled: " << result.error().message << std::endl;
    sayFailure(result.error().message, false);
}

void TamrilAppDelegate::refreshMainScreen()
{
    if (!m_window)
        return;
    if (auto* main = dynamic_cast<MainViewController*>(m_window->rootViewController()))
        main->refresh();
}

std::filesystem::path TamrilAppDelegate::notificationStore()
{
    return Paths::dataDirectory() / "notifications";
}

void TamrilAppDelegate::installNotificationService()
{
    auto& application = ui::Application::shared();
    if (!application.notificationService())
        application.setNotificationService(std::make_unique<ui::NotificationService>(notificationStore()));
}

}
