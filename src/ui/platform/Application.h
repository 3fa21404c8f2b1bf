#pragma once

#include "ui/platform/NotificationService.h"
#include "ui/platform/SoundPlayer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tamril::ui {

class Application;
class DocumentSaver;
class LocationProvider;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&) { return true; }
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willTerminate(Application&) {}
    virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}
    // The day may have changed other than by the clock running on: the machine woke from sleep.
    virtual void significantTimeChange(Application&) {}
};

enum class ApplicationState { NotRunning, Active, Inactive, Background };

// The running program: its delegate, its key window, the lifecycle in the platform's order,
// and the local notifications.
class Application {
public:
    static Application& shared();

    ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    Window* keyWindow() const { return m_keyWindow; }
    void setKeyWindow(Window* window) { m_keyWindow = window; }
    ApplicationState state() const { return m_state; }

    // The host calls these; each moves the state and tells the delegate, in the platform's
    // order: launch = didFinishLaunching + didBecomeActive; restore = willEnterForeground +
    // didBecomeActive; focus lost = willResignActive; minimised = willResignActive (if active)
    // + didEnterBackground; quit = willTerminate.
    void launch();
    // A launch with no window to show (the background agent): didFinishLaunching, then
    // didEnterBackground; due notifications go to the desktop.
    void launchInBackground();
    void significantTimeChange();
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();

    // Local notifications, kept by the service (the host installs it; tests make their own).
    NotificationService* notificationService() const { return m_notifications.get(); }
    void setNotificationService(std::unique_ptr<NotificationService> service);
    // Without a service there is nowhere to keep it, and nothing is said.
    Result<void> scheduleLocalNotification(const LocalNotification& notification);
    Result<void> cancelAllLocalNotifications();
    std::vector<LocalNotification> scheduledLocalNotifications() const;
    // Delivers what is due at ui::Clock::now(): to the delegate while the application is active,
    // else through the desktop notifier; what neither could show stays. The host calls it at each
    // fire instant.
    NotificationService::Delivery deliverDueNotifications();
    void setDesktopNotifier(DesktopNotifier* notifier) { m_notifier = notifier; }
    // The one sound player of the program, shared by the window's alerts and the desktop
    // notifications (the host installs it; none in tests that do not make one).
    SoundPlayer* soundPlayer() const { return m_soundPlayer; }
    void setSoundPlayer(SoundPlayer* player) { m_soundPlayer = player; }

    // The save dialog and the PDF printer (the host installs them); none without a host.
    DocumentSaver* documentSaver() const { return m_documentSaver; }
    void setDocumentSaver(DocumentSaver* saver) { m_documentSaver = saver; }
    // The desktop's location service (the host installs it); none without a host.
    LocationProvider* locationProvider() const { return m_locationProvider; }
    void setLocationProvider(LocationProvider* provider) { m_locationProvider = provider; }

    // Opens a web address in the desktop's browser (the host installs the opener).
    bool openURL(const std::string& url);
    void setURLOpener(std::function<bool(const std::string&)> opener) { m_urlOpener = std::move(opener); }

    // Calls `changed` on the main loop whenever the file is changed or replaced by another
    // process (the host installs the watcher); false when nothing watches. Asked again for the
    // same file, it watches it again if the watch was lost, `changed` replacing the earlier one.
    using FileWatcher = std::function<bool(const std::filesystem::path&, std::function<void()>)>;
    bool watchFile(const std::filesystem::path& file, std::function<void()> changed);
    void setFileWatcher(FileWatcher watcher) { m_fileWatcher = std::move(watcher); }
    bool hasFileWatcher() const { return static_cast<bool>(m_fileWatcher); }

    // Work that the first frame does not need waits until that frame is on screen: a host that
    // paints installs the deferral and runs the work from its loop then; without one (tests, the
    // agent) it runs at once.
    void afterFirstFrame(std::function<void()> work);
    using Deferral = std::function<void(std::function<void()>)>;
    void setFirstFrameDeferral(Deferral deferral) { m_firstFrameDeferral = std::move(deferral); }

    void reset(); // tests: forget delegate, window, service and state

private:
    ApplicationDelegate* m_delegate { nullptr };
    Window* m_keyWindow { nullptr };
    ApplicationState m_state { ApplicationState::NotRunning };
    std::unique_ptr<NotificationService> m_notifications;
    DesktopNotifier* m_notifier { nullptr };
    SoundPlayer* m_soundPlayer { nullptr };
    DocumentSaver* m_documentSaver { nullptr };
    LocationProvider* m_locationProvider { nullptr };
    std::function<bool(const std::string&)> m_urlOpener;
    FileWatcher m_fileWatcher;
    Deferral m_firstFrameDeferral;
};

}
