/*
 * Puts the shared Application in the background, with its notification store in a temporary folder
 * and a notifier that records what it is shown. Clock, run loop and application are process-wide,
 * so they are reset before the services are installed.
 */
#include "BackgroundFixture.h"
#include "app/TemporaryDirectory.h"

#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/NotificationService.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtTestSupport.h"

#include <unistd.h>

namespace tamril::ui::qt::test {

bool RecordingNotifier::show(const LocalNotification& notification)
{
    shown.push_back({ notification, Clock::now() });
    return true;
}

void BackgroundFixture::SetUp()
{
    host();
    Clock::reset();
    RunLoop::main().reset();
    auto& application = Application::shared();
    application.reset();
    m_folder = tamril::test::makeTemporaryFolder("tamril-qt-background");
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    application.setNotificationService(std::make_unique<NotificationService>(m_folder / "notifications"));
    // The application gets a plain pointer to a fixture member, so TearDown resets the application
    // while that member still exists.
    application.setDesktopNotifier(&m_notifier);
    application.enterBackground();
}

void BackgroundFixture::TearDown()
{
    Application::shared().reset();
    RunLoop::main().reset();
    std::filesystem::remove_all(m_folder);
}

LocalNotification BackgroundFixture::reminder(std::int64_t fireDate, std::string body)
{
    return { .fireDate = fireDate, .timeZone = "Asia/Tehran", .alertBody = std::move(body), .alertAction = "",
        .soundName = "0.wav", .userInfo = {} };
}

}
