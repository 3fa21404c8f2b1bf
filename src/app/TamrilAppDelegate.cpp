#include "app/TamrilAppDelegate.h"

#include "app/MainViewController.h"
#include "app/MyNotification.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/AlertView.h"
#include "ui/NotificationService.h"

#include <exception>
#include <iostream>

namespace tamril {

TamrilAppDelegate::~TamrilAppDelegate() = default;

bool TamrilAppDelegate::didFinishLaunching(ui::Application&)
{
    try {
        MyDB::initialize();
    } catch (const std::exception&) {
        // The database then answers with empty results; the program still opens.
        std::cerr << "asdasd" << std::endl;
    }
    reschedule();

    if (!m_window)
        m_window = std::make_unique<ui::Window>();
    m_window->setRootViewController(std::make_unique<MainViewController>());
    m_window->makeKeyAndVisible();
    m_midnight.arm();
    return true;
}

void TamrilAppDelegate::willEnterForeground(ui::Application&)
{
    reschedule();
}

void TamrilAppDelegate::didBecomeActive(ui::Application&)
{
    refreshMainScreen();
}

void TamrilAppDelegate::didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& notification)
{
    ui::AlertView("", notification.alertBody, "Ok").show();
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

void TamrilAppDelegate::reschedule()
{
    if (auto result = MyNotification::initialize().update(); !result)
        std::cerr << "tamril: reminders not rescheduled: " << result.error << std::endl;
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
