#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

namespace tamril::ui::qt {

// Drives the toolkit's RunLoop and the delivery of notifications from Qt's event loop, waking
// only when something is due: a frame while animations run, the next timer, the next fire
// instant, a change of the notification store, a repaint asked for. Idle, it arms no timer.
class QtRunLoop final : public QObject {
    Q_OBJECT
public:
    // When the loop starts watching the store for other processes' changes and the machine for
    // its sleep: a window's first frame needs neither, and an inotify watch and the system bus
    // both cost milliseconds.
    enum class Watching { Now, Later };

    // `repaint` asks the window for a paint; the agent has none.
    explicit QtRunLoop(std::function<void()> repaint = {}, Watching watching = Watching::Now);
    ~QtRunLoop() override;

    // Runs what is due now and arms the timers for what comes next.
    void service();
    // Watching::Later ends here; whatever changed in the store before is read again.
    void startWatching();

    // How often one of its timers has woken the process: an idle agent wakes only at reminders.
    int wakeUps() const { return m_wakeUps; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    void serviceFrame();
    void armFrameTimer();
    // Delivers what is due and sleeps to the next instant; what was left waiting for a server is
    // offered again only when asked.
    void armNotificationTimer(bool offerWaiting = true);
    void watchSleep();
    void watchStore();

    std::function<void()> m_repaint;
    QTimer m_wakeTimer;
    QTimer m_frameTimer;
    QTimer m_notificationTimer;
    QTimer m_storeChanged;
    QFileSystemWatcher m_storeWatcher;
    bool m_servicing { false };
    bool m_watching { false };
    // Every change of the store is noticed once its folder exists and is watched.
    bool m_storeWatched { false };
    int m_wakeUps { 0 };
    // Due notifications the last delivery could not show (no server yet).
    long m_waiting { 0 };
};

}
