#pragma once

#include "ui/graphics/Geometry.h"
#include "ui/qt/QtClipboard.h"
#include "ui/qt/ScreenFit.h"
#include <QRasterWindow>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

class QInputMethodEvent;
class QInputMethodQueryEvent;

namespace tamril::ui {
class Window;
class TextInput;
}

namespace tamril::ui::qt {

class QtAccessibility;
class QtScreen;

// The phone on the desktop: a window showing the phone's screen of 320 × 480 points (the status
// bar, then the content), scaled to the window's size with its aspect kept and the rest
// letterboxed in the screen's own edge colours; it paints the view tree and turns the mouse, touches, the wheel, keys and the input
// method into the model's touches, pages and text; its activation and minimising drive the
// application's lifecycle, launched when it is first shown.
class QtWindow final : public QRasterWindow {
    Q_OBJECT
public:
    // `scale` is pixels per point on the screen.
    QtWindow(ui::Window& window, QtScreen& screen, float scale);
    ~QtWindow() override;

    ui::Window& contentWindow() { return m_window; }
    float scale() const { return m_scale; }
    // The window's size is kept in this file when it changes, and taken from it now.
    void rememberSizeIn(std::filesystem::path file);
    // How the phone's screen lies in the window now.
    ScreenFit fit() const;
    // The window's picture at its size now: the screen and its letterbox, in device pixels.
    QImage grabFrame();
    // The window's coordinates (device-independent pixels) as the content's points.
    Point toContentPoint(QPointF position) const;
    QPointF fromContentPoint(Point point) const;
    // The screen readers' view of the content.
    QtAccessibility* accessibility() const { return m_accessibility.get(); }
    // What Qt's application interface lists as this window (the factory's interface).
    QAccessibleInterface* accessibleRoot() const override;
    // The end of the program's life: closing the window or quitting; told once.
    void terminateApplication();
    // After each paint of the launched content, as framePainted() but for every window, from
    // before any exists (test builds time the start-up by it).
    static void setLaunchedFramePainted(std::function<void()> hook);

signals:
    // After each paint of the launched application's content.
    void framePainted();

protected:
    void paintEvent(QPaintEvent*) override;
    void exposeEvent(QExposeEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool event(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void touchEvent(QTouchEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void inputMethodEvent(QInputMethodEvent*);
    void windowStateChanged(Qt::WindowState state);
    void inputMethodQuery(QInputMethodQueryEvent*);
    void updateInputMethod();
    // In the window's units.
    QRect clockArea() const;
    void armMinuteTimer();
    // The window's units per point at the scale asked for: the scale over the screen's pixel ratio.
    qreal naturalUnitsPerPoint() const;
    Size screenPoints() const;
    void fitScreen();
    void saveSize();
    void paintFrame(QPainter& painter);

    ui::Window& m_window;
    QtScreen& m_screen;
    float m_scale { 1 };
    bool m_launched { false };
    bool m_terminated { false };
    bool m_touching { false };
    QtClipboard m_clipboard;
    std::unique_ptr<QtAccessibility> m_accessibility;
    TextInput* m_inputMethodResponder { nullptr };
    // The status bar's clock turns over once a minute.
    QTimer m_minuteTimer;
    std::filesystem::path m_sizeFile;
    // A resize by the window manager comes in many steps; the size is written once it rests.
    QTimer m_saveSizeTimer;
};

}
