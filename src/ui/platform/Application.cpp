/*
 * Runs the application's life cycle as a small state machine and passes platform requests on to
 * services that may be absent. Each transition checks the state, stores the new one and then tells
 * the delegate, so a delegate sees the state already changed and a repeated call does nothing.
 * Everything but launch() and launchInBackground() leaves a NotRunning application in that state.
 */
#include "ui/platform/Application.h"

#include "ui/platform/Clock.h"

namespace tamril::ui {

Application& Application::shared()
{
    static Application application;
    return application;
}

void Application::launch()
{
    if (m_state != ApplicationState::NotRunning)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->didFinishLaunching(*this);
    // Does nothing if the delegate terminated the application while it launched.
    becomeActive();
}

void Application::launchInBackground()
{
    if (m_state != ApplicationState::NotRunning)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->didFinishLaunching(*this);
    // From Inactive this skips willResignActive, so the delegate hears didFinishLaunching and then
    // didEnterBackground.
    enterBackground();
}

void Application::significantTimeChange()
{
    if (m_state != ApplicationState::NotRunning && m_delegate)
        m_delegate->significantTimeChange(*this);
}

void Application::becomeActive()
{
    if (m_state == ApplicationState::Active || m_state == ApplicationState::NotRunning)
        return;
    if (m_state == ApplicationState::Background) {
        // Comes back here once the state is Inactive, so willEnterForeground precedes
        // didBecomeActive.
        enterForeground();
        return;
    }
    m_state = ApplicationState::Active;
    if (m_delegate)
        m_delegate->didBecomeActive(*this);
}

void Application::resignActive()
{
    if (m_state != ApplicationState::Active)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->willResignActive(*this);
}

void Application::enterBackground()
{
    if (m_state == ApplicationState::Background || m_state == ApplicationState::NotRunning)
        return;
    // An active application hears willResignActive before didEnterBackground.
    resignActive();
    m_state = ApplicationState::Background;
    if (m_delegate)
        m_delegate->didEnterBackground(*this);
}

void Application::enterForeground()
{
    if (m_state == ApplicationState::Inactive) {
        becomeActive();
        return;
    }
    if (m_state != ApplicationState::Background)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->willEnterForeground(*this);
    becomeActive();
}

void Application::terminate()
{
    if (m_state == ApplicationState::NotRunning)
        return;
    m_state = ApplicationState::NotRunning;
    if (m_delegate)
        m_delegate->willTerminate(*this);
}

void Application::setNotificationService(std::unique_ptr<NotificationService> service)
{
    m_notifications = std::move(service);
}

Result<void> Application::scheduleLocalNotification(const LocalNotification& notification)
{
    // Without a service the request is dropped and a default result returned.
    return m_notifications ? m_notifications->schedule(notification) : Result<void> {};
}

Result<void> Application::cancelAllLocalNotifications()
{
    return m_notifications ? m_notifications->cancelAll() : Result<void> {};
}

std::vector<LocalNotification> Application::scheduledLocalNotifications() const
{
    return m_notifications ? m_notifications->scheduled() : std::vector<LocalNotification> {};
}

NotificationService::Delivery Application::deliverDueNotifications()
{
    if (!m_notifications)
        return {};
    return m_notifications->deliverDue(Clock::now(), [this](const LocalNotification& notification) {
        // An active application with a delegate handles the notification itself and the notifier
        // stays silent; otherwise the answer is whether the notifier showed it, false when there
        // is none.
        if (m_state == ApplicationState::Active && m_delegate) {
            m_delegate->didReceiveLocalNotification(*this, notification);
            return true;
        }
        return m_notifier && m_notifier->show(notification);
    });
}

bool Application::watchFile(const std::filesystem::path& file, std::function<void()> changed)
{
    return m_fileWatcher && m_fileWatcher(file, std::move(changed));
}

bool Application::openURL(const std::string& url)
{
    return m_urlOpener ? m_urlOpener(url) : false;
}

void Application::afterFirstFrame(std::function<void()> work)
{
    if (m_firstFrameDeferral)
        m_firstFrameDeferral(std::move(work));
    else
        work();
}

void Application::reset()
{
    m_delegate = nullptr;
    m_keyWindow = nullptr;
    // Lets launch() run again; the delegate gets no willTerminate.
    m_state = ApplicationState::NotRunning;
    m_notifications.reset();
    m_notifier = nullptr;
    m_soundPlayer = nullptr;
    m_documentSaver = nullptr;
    m_locationProvider = nullptr;
    m_urlOpener = nullptr;
    m_fileWatcher = nullptr;
    m_firstFrameDeferral = nullptr;
}

}
