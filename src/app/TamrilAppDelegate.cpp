#include "app/TamrilAppDelegate.h"

#include "app/MainViewController.h"
#include "app/MyNotification.h"
#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/AlertView.h"
#include "ui/NotificationService.h"

#include <exception>
#include <iostream>

namespace tamril {

TamrilAppDelegate::~TamrilAppDelegate()
{
    if (m_midnightTimer)
        ui::RunLoop::main().cancelTimer(m_midnightTimer);
}

bool TamrilAppDelegate::didFinishLaunching(ui::Application&)
{
    try {
        MyDB::initialize();
    } catch (const std::exception&) {
        // The database then answers with empty results; the program still opens.
        std::cerr << "asdasd" << std::endl;
    }
    MyNotification::initialize().update();

    if (!m_window)
        m_window = std::make_unique<ui::Window>();
    m_window->setRootViewController(std::make_unique<MainViewController>());
    m_window->makeKeyAndVisible();
    armMidnightTimer();
    return true;
}

void TamrilAppDelegate::willEnterForeground(ui::Application&)
{
    MyNotification::initialize().update();
}

void TamrilAppDelegate::didBecomeActive(ui::Application&)
{
    refreshMainScreen();
}

void TamrilAppDelegate::didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& notification)
{
    ui::AlertView("", notification.alertBody, "Ok").show();
}

void TamrilAppDelegate::dayDidChange()
{
    refreshMainScreen();
    MyNotification::initialize().update();
    armMidnightTimer();
}

void TamrilAppDelegate::refreshMainScreen()
{
    if (!m_window)
        return;
    if (auto* main = dynamic_cast<MainViewController*>(m_window->rootViewController()))
        main->refresh();
}

void TamrilAppDelegate::armMidnightTimer()
{
    auto& loop = ui::RunLoop::main();
    if (m_midnightTimer)
        loop.cancelTimer(m_midnightTimer);
    Instant midnight = IranTime::nextMidnight(Clock::now());
    m_midnightTimer = loop.at(midnight.time_since_epoch().count(), [this] {
        m_midnightTimer = 0;
        dayDidChange();
    });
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
