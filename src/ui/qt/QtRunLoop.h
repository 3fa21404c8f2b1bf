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
    // `repaint` asks the window for a paint; the agent has none.
    explicit QtRunLoop(std::function<void()> repaint = {});
    ~QtRunLoop() override;

    // Runs what is due now and arms the timers for what comes next.
    void service();

private slots:
    void prepareForSleep(bool sleeping);

private:
    void serviceFrame();
    void armFrameTimer();
    void armNotificationTimer();
    void watchStore();

    std::function<void()> m_repaint;
    QTimer m_wakeTimer;
    QTimer m_frameTimer;
    QTimer m_notificationTimer;
    QTimer m_storeChanged;
    QFileSystemWatcher m_storeWatcher;
    bool m_servicing { false };
    // Every change of the store is noticed once its folder exists and is watched.
    bool m_storeWatched { false };
};

}
