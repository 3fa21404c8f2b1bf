/*
 * Joins a Qt window to the view tree: Qt's events come in, are converted from window units to
 * content points through fit(), and go on to the ui::Window as touches, wheel moves, keys and
 * text. Painting goes the other way, with the same fit() placing the phone's screen in the window.
 * The first expose launches the application, and focus, minimising and closing then move it
 * through its states; before the launch they leave it alone. One flag, m_touching, is shared by
 * mouse and touch input, so that one gesture runs at a time.
 */
#include "ui/qt/QtWindow.h"

#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtAccessibility.h"
#include "ui/qt/QtScreen.h"
#include "ui/views/TextInput.h"
#include "ui/views/Window.h"
#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>
#include <QTouchEvent>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

namespace tamril::ui::qt {

namespace {

// A static inside a function, so the hook can be set before any window exists, whatever the order
// in which globals are initialised.
std::function<void()>& launchedFramePainted()
{
    static std::function<void()> hook;
    return hook;
}

// One notch of a mouse wheel, and how far it moves a list: three lines of text.
constexpr qreal wheelStep = 120;
// With these two, a wheel turned down by two notches, an angle delta of -240, moves the content by
// 240 / 120 * 48 = 96 points.
constexpr qreal wheelNotchPoints = 48;

// Typed text, not a control character that a key press also carries.
bool isPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

}

void QtWindow::setLaunchedFramePainted(std::function<void()> hook) { launchedFramePainted() = std::move(hook); }

// The window and the screen are held by reference and must outlive this object. The first
// fitScreen() has neither a size file nor a shown window to go by, so it starts from the scale
// alone; rememberSizeIn() fits again.
QtWindow::QtWindow(ui::Window& window, QtScreen& screen, float scale)
    : m_window(window)
    , m_screen(screen)
    , m_scale(scale)
{
    setTitle(QStringLiteral("تمریل"));
    Clipboard::install(&m_clipboard);
    m_accessibility = std::make_unique<QtAccessibility>(*this);
    connect(this, &QtWindow::framePainted, this, [this] { m_accessibility->sync(); });
    fitScreen();
    connect(this, &QWindow::screenChanged, this, &QtWindow::fitScreen);
    m_saveSizeTimer.setSingleShot(true);
    connect(&m_saveSizeTimer, &QTimer::timeout, this, &QtWindow::saveSize);
    connect(this, &QWindow::windowStateChanged, this, &QtWindow::windowStateChanged);
    m_minuteTimer.setSingleShot(true);
    // A coarse timer may be off by 5 percent, which is up to three seconds in a minute; the clock
    // would visibly lag.
    m_minuteTimer.setTimerType(Qt::PreciseTimer);
    // Asks for the clock's area alone, which paintEvent() recognises and paints without touching
    // the rest.
    connect(&m_minuteTimer, &QTimer::timeout, this, [this] { update(clockArea()); });
}

// A resize still waiting for its timer is written now, or it would be lost. The accessibility
// object refers to this window, so it goes while the window is whole, and the clipboard is
// withdrawn before the member it points to is destroyed.
QtWindow::~QtWindow()
{
    if (m_saveSizeTimer.isActive())
        saveSize();
    m_accessibility.reset();
    Clipboard::install(nullptr);
}

QAccessibleInterface* QtWindow::accessibleRoot() const
{
    return QAccessible::queryAccessibleInterface(const_cast<QtWindow*>(this));
}

namespace {

// Room for the window manager's title bar and borders, which the available area still holds.
constexpr int decorationWidth = 16;
constexpr int decorationHeight = 48;

}

Size QtWindow::screenPoints() const
{
    return { QtScreen::width, QtScreen::statusBarHeight + m_window.frame().height };
}

// At a scale of 3 on a screen with a pixel ratio of 2 a point is 1.5 units wide, which is 3 device
// pixels.
qreal QtWindow::naturalUnitsPerPoint() const
{
    return m_scale / devicePixelRatio();
}

ScreenFit QtWindow::fit() const
{
    return ScreenFit::inWindow({ static_cast<float>(width()), static_cast<float>(height()) }, screenPoints());
}

// The screen's size at the scale asked for, unless a remembered size is given, made to fit the
// desktop's available area, whatever the scale factor.
void QtWindow::fitScreen()
{
    const Size points = screenPoints();
    const float natural = static_cast<float>(naturalUnitsPerPoint());
    std::optional<Size> remembered;
    // Where a size file is set, it alone decides: if it is missing or does not hold two numbers,
    // nothing is remembered and the natural size is used. Without a file, a window already in use
    // keeps its present size when it changes screens.
    if (!m_sizeFile.empty()) {
        std::ifstream in(m_sizeFile);
        Size size;
        if (in >> size.width >> size.height)
            remembered = size;
    } else if (m_launched || isVisible()) {
        remembered = Size { static_cast<float>(width()), static_cast<float>(height()) };
    }
    Size available;
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        available = { static_cast<float>(area.width() - decorationWidth), static_cast<float>(area.height() - decorationHeight) };
    }
    const Size start = ScreenFit::startSize(points, natural, available, remembered);
    const Size least = ScreenFit::minimumSize(points);
    // On a small desktop the start size can be below the usual minimum; the lower of the two is
    // taken, so that the minimum never contradicts the size set below.
    setMinimumSize(QSize(static_cast<int>(std::min(least.width, start.width)), static_cast<int>(std::min(least.height, start.height))));
    setMaximumSize(QSize((1 << 24) - 1, (1 << 24) - 1)); // Qt's own bound
    resize(QSize(static_cast<int>(start.width), static_cast<int>(start.height)));
}

// Fits the window again at once, so a size kept from an earlier run replaces the present one.
void QtWindow::rememberSizeIn(std::filesystem::path file)
{
    m_sizeFile = std::move(file);
    fitScreen();
}

void QtWindow::resizeEvent(QResizeEvent* event)
{
    QRasterWindow::resizeEvent(event);
    // Sizes set before the launch are not the user's and are not written. Each further step of a
    // resize restarts the timer, so the save comes 500 ms after the last one.
    if (!m_sizeFile.empty() && m_launched)
        m_saveSizeTimer.start(500);
}

void QtWindow::saveSize()
{
    // The destructor calls this directly, with the timer still running.
    m_saveSizeTimer.stop();
    if (m_sizeFile.empty())
        return;
    // Written whole or not at all: a half-written size would be read as none.
    QSaveFile file(QString::fromStdString(m_sizeFile.string()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Width and height as text with a space between, such as "480 720", which fitScreen() reads
    // back with two extractions.
    file.write(QByteArray::number(width()) + ' ' + QByteArray::number(height()) + '\n');
    if (!file.commit())
        std::fprintf(stderr, "tamril: the window's size was not kept in %s\n", m_sizeFile.c_str());
}

// The inverse of toContentPoint(). The content starts below the status bar, so its y grows by the
// bar's height before the fit is applied.
QPointF QtWindow::fromContentPoint(Point point) const
{
    const Point shown = fit().toWindow({ point.x, point.y + QtScreen::statusBarHeight });
    return { shown.x, shown.y };
}

// The result is not clamped: a negative y lies in the status bar or above it, which the press
// handlers use to ignore it, and positions in the letterbox fall outside the content.
Point QtWindow::toContentPoint(QPointF position) const
{
    const Point point = fit().toScreen({ static_cast<float>(position.x()), static_cast<float>(position.y()) });
    return { point.x, point.y - QtScreen::statusBarHeight };
}

// Rounded outwards to whole units so that no edge of the clock is left unpainted. Both the minute
// timer's update and the test in paintEvent() use this same rectangle, so they agree.
QRect QtWindow::clockArea() const
{
    const ScreenFit shown = fit();
    const Rect& clock = QtScreen::clockArea;
    const qreal units = shown.unitsPerPoint;
    return QRectF(clock.x * units + shown.offset.x, clock.y * units + shown.offset.y, clock.width * units, clock.height * units)
        .toAlignedRect();
}

// Without bars the screen paints straight into the window; with them it is rendered to an image
// first, because the bars are made from the image's outermost pixels.
void QtWindow::paintFrame(QPainter& painter)
{
    const ScreenFit shown = fit();
    const float units = shown.unitsPerPoint;
    const qreal ratio = devicePixelRatio();
    const QRectF screenRect(shown.offset.x, shown.offset.y, screenPoints().width * units, screenPoints().height * units);
    // A bar counts from one device pixel on. An offset of 0.4 units at a pixel ratio of 2 is 0.8
    // pixels, a remainder of rounding, and does not cost the extra image.
    const bool letterboxed = screenRect.left() * ratio >= 1 || screenRect.top() * ratio >= 1
        || (width() - screenRect.right()) * ratio >= 1 || (height() - screenRect.bottom()) * ratio >= 1;
    if (!letterboxed) {
        painter.translate(shown.offset.x, shown.offset.y);
        m_screen.paint(painter, m_window, units);
        return;
    }
    // The bars continue the screen's own edges (the page's colours, the status bar's black), as
    // if the screen reached the window's sides.
    QImage image = m_screen.render(m_window, static_cast<float>(units * ratio));
    image.setDevicePixelRatio(ratio);
    // Sized from the pixels the image really has, not from screenRect, so that it is drawn one to
    // one and text stays sharp.
    const QRectF target(screenRect.topLeft(), QSizeF(image.width() / ratio, image.height() / ratio));
    const qreal w = image.width();
    const qreal h = image.height();
    // Source rectangles are in the image's own pixels: one column is stretched sideways for the
    // left and right bars, one row up and down for the top and bottom ones.
    painter.drawImage(QRectF(0, target.top(), target.left(), target.height()), image, QRectF(0, 0, 1, h));
    painter.drawImage(QRectF(target.right(), target.top(), width() - target.right(), target.height()), image, QRectF(w - 1, 0, 1, h));
    painter.drawImage(QRectF(0, 0, width(), target.top()), image, QRectF(0, 0, w, 1));
    painter.drawImage(QRectF(0, target.bottom(), width(), height() - target.bottom()), image, QRectF(0, h - 1, w, 1));
    // Drawn last, so the screen covers whatever a bar spills over its edge.
    painter.drawImage(target, image);
}

// Goes through the same paintFrame() as the window, so the picture has the same letterbox. It does
// not count as a paint: no signal is sent and no timer is armed.
QImage QtWindow::grabFrame()
{
    const qreal ratio = devicePixelRatio();
    QImage image(QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintFrame(painter);
    painter.end();
    return image;
}

void QtWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A new minute changes the clock and nothing else: the rest of the window stays as painted.
    if (clockArea().contains(event->region().boundingRect())) {
        // This short path leaves the run loop's display request standing and does not emit
        // framePainted(), since the view tree was not painted. It must arm the timer itself, or
        // the clock would stop after one minute.
        painter.setClipRegion(event->region());
        const ScreenFit shown = fit();
        painter.translate(shown.offset.x, shown.offset.y);
        m_screen.paintStatusBar(painter, shown.unitsPerPoint);
        painter.end();
        armMinuteTimer();
        return;
    }
    paintFrame(painter);
    // The painter is finished before the listeners below run, as they may do work of their own on
    // the window.
    painter.end();
    // Whatever painting itself asked for is already on screen.
    RunLoop::main().clearNeedsDisplay();
    // The first responder can change without any input event, so each full paint checks it too.
    updateInputMethod();
    if (m_launched) {
        emit framePainted();
        if (launchedFramePainted())
            launchedFramePainted()();
    }
    armMinuteTimer();
}

// Called after every paint; starting a running timer only sets it anew. If the status bar shows no
// time, nothing is started and the chain rests until a later paint.
void QtWindow::armMinuteTimer()
{
    if (m_screen.showsTime()) {
        constexpr std::int64_t minute = 60'000;
        // Waits for the rest of the minute and one millisecond more, to land inside the new one:
        // at 125'000 ms, 5'000 are gone, so the wait is 55'001.
        m_minuteTimer.start(static_cast<int>(minute - Clock::now() % minute) + 1);
    }
}

void QtWindow::exposeEvent(QExposeEvent* event)
{
    QRasterWindow::exposeEvent(event);
    if (isExposed() && !m_launched) {
        // Set before launch(), so that an expose arriving during it cannot launch a second time.
        // The update afterwards brings the first paint that counts as launched.
        m_launched = true;
        Application::shared().launch();
        update();
    }
}

void QtWindow::terminateApplication()
{
    if (m_launched && !m_terminated) {
        // The flag is set first, so a close that comes back here while the application ends does
        // nothing.
        m_terminated = true;
        Application::shared().terminate();
    }
}

void QtWindow::focusInEvent(QFocusEvent*)
{
    // A reader hears what has the focus once the window is active: told after the activation,
    // which it answers by reading the window's name.
    QTimer::singleShot(0, this, [this] {
        if (m_accessibility)
            m_accessibility->focusChanged();
    });
    // Only Inactive leads to Active here; a return from Background has to pass through
    // enterForeground() in windowStateChanged() first.
    if (m_launched && Application::shared().state() == ApplicationState::Inactive)
        Application::shared().becomeActive();
}

void QtWindow::focusOutEvent(QFocusEvent*)
{
    if (m_launched && Application::shared().state() == ApplicationState::Active)
        Application::shared().resignActive();
}

// Only minimising means Background, and any other state ends it. The checks of the present state
// keep a change such as normal to maximised from being reported as a return.
void QtWindow::windowStateChanged(Qt::WindowState state)
{
    if (!m_launched)
        return;
    auto& application = Application::shared();
    if (state == Qt::WindowMinimized) {
        if (application.state() != ApplicationState::Background)
            application.enterBackground();
    } else if (application.state() == ApplicationState::Background) {
        application.enterForeground();
    }
}

bool QtWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethodQuery:
        inputMethodQuery(static_cast<QInputMethodQueryEvent*>(event));
        return true;
    case QEvent::InputMethod:
        inputMethodEvent(static_cast<QInputMethodEvent*>(event));
        return true;
    // The application is told before the base class handles the close, and the event still reaches
    // it, so the window closes as usual.
    case QEvent::Close:
        terminateApplication();
        break;
    default:
        break;
    }
    return QRasterWindow::event(event);
}

void QtWindow::mousePressEvent(QMouseEvent* event)
{
    // Touches arrive as touch events; the mouse events Qt makes of them would repeat them.
    if (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
        return;
    const Point point = toContentPoint(event->position());
    // A right press opens the menu only while no gesture is running, and not in the status bar. It
    // starts no touch, so its release is ignored.
    if (event->button() == Qt::RightButton && !m_touching && point.y >= 0) {
        m_window.contextMenu(point);
        return;
    }
    if (event->button() != Qt::LeftButton || m_touching)
        return;
    // A press in the status bar leaves m_touching unset, and with it the moves and the release
    // that follow are dropped.
    if (point.y < 0)
        return;
    m_touching = true;
    m_window.touchBegan(point);
    updateInputMethod();
}

void QtWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_touching && (event->buttons() & Qt::LeftButton))
        m_window.touchMoved(toContentPoint(event->position()));
}

void QtWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_touching || event->button() != Qt::LeftButton)
        return;
    m_touching = false;
    // The end is reported wherever the pointer is, even outside the content, so that each touch
    // begun by the mouse is also ended.
    m_window.touchEnded(toContentPoint(event->position()));
    updateInputMethod();
}

void QtWindow::touchEvent(QTouchEvent* event)
{
    // Accepted in every case, even when no finger is used below, so that Qt regards the touch as
    // handled.
    event->accept();
    // A cancelled sequence must not end as a touch would, or it could act as a tap.
    if (event->type() == QEvent::TouchCancel) {
        if (m_touching)
            m_window.touchCancelled();
        m_touching = false;
        return;
    }
    if (event->points().isEmpty())
        return;
    // The model follows one finger: the first of the sequence.
    const QEventPoint& point = event->points().first();
    // For a window the scene is the window: this is the point in its own coordinates.
    const Point location = toContentPoint(point.scenePosition());
    switch (point.state()) {
    case QEventPoint::Pressed:
        if (!m_touching && location.y >= 0) {
            m_touching = true;
            m_window.touchBegan(location);
        }
        break;
    case QEventPoint::Updated:
        if (m_touching)
            m_window.touchMoved(location);
        break;
    case QEventPoint::Released:
        if (m_touching) {
            m_touching = false;
            m_window.touchEnded(location);
        }
        break;
    default:
        break;
    }
    updateInputMethod();
}

void QtWindow::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd)
        m_window.wheelEnded();
    // A touchpad's momentum after its gesture would page on and on.
    if (event->phase() == Qt::ScrollMomentum)
        return;
    // Qt's deltas are positive away from the user and to the left; the model's as the content
    // moves on: down and to the right.
    QPointF delta;
    // Touchpads give pixels, which are window units and become points by division: 30 units at 1.5
    // units per point are 20 points. Plain wheels give only angles, converted by the notch.
    if (!event->pixelDelta().isNull())
        delta = -QPointF(event->pixelDelta()) / fit().unitsPerPoint;
    else
        delta = -QPointF(event->angleDelta()) / wheelStep * wheelNotchPoints;
    // A device that reports phases sends a stream of small moves with an end; one without them
    // sends separate steps.
    const bool continuous = event->phase() != Qt::NoScrollPhase;
    const bool shifted = event->modifiers() & Qt::ShiftModifier;
    m_window.wheel(toContentPoint(event->position()), { static_cast<float>(delta.x()), static_cast<float>(delta.y()) },
        continuous, shifted);
}

// The order decides who gets a key: quitting, then edit shortcuts, the menu, named keys, and text
// last.
void QtWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Quit)
        || (event->key() == Qt::Key_Q && (event->modifiers() & Qt::ControlModifier))) {
        // Closing leads through the Close event to terminateApplication(), so quitting and closing
        // end the same way.
        close();
        return;
    }
    static const std::pair<QKeySequence::StandardKey, EditCommand> commands[] = {
        { QKeySequence::SelectAll, EditCommand::SelectAll },
        { QKeySequence::Copy, EditCommand::Copy },
        { QKeySequence::Cut, EditCommand::Cut },
        { QKeySequence::Paste, EditCommand::Paste },
    };
    for (auto [sequence, command] : commands)
        if (event->matches(sequence)) {
            m_window.editCommand(command);
            return;
        }
    // The Menu key and Shift+F10 open the shown screen's menu, as a right click in its middle.
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier))) {
        m_window.contextMenu({ m_window.frame().width / 2, m_window.frame().height / 2 });
        return;
    }
    // With a text input focused, Space is left without a key so that it falls through to
    // insertText() as a typed character.
    const bool typing = m_window.firstResponder() != nullptr;
    std::optional<Key> key;
    switch (event->key()) {
    case Qt::Key_Tab: key = event->modifiers() & Qt::ShiftModifier ? Key::Backtab : Key::Tab; break;
    case Qt::Key_Backtab: key = Key::Backtab; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = Key::Return; break;
    case Qt::Key_Space: if (!typing) key = Key::Space; break;
    case Qt::Key_Escape: key = Key::Escape; break;
    case Qt::Key_Left: key = Key::Left; break;
    case Qt::Key_Right: key = Key::Right; break;
    // Alt turns the arrows from moving the focus or caret into the separate MoveUp and MoveDown
    // keys.
    case Qt::Key_Up: key = event->modifiers() & Qt::AltModifier ? Key::MoveUp : Key::Up; break;
    case Qt::Key_Down: key = event->modifiers() & Qt::AltModifier ? Key::MoveDown : Key::Down; break;
    case Qt::Key_Home: key = Key::Home; break;
    case Qt::Key_End: key = Key::End; break;
    case Qt::Key_Backspace: key = Key::Backspace; break;
    case Qt::Key_Delete: key = Key::Delete; break;
    case Qt::Key_PageUp: key = Key::PageUp; break;
    case Qt::Key_PageDown: key = Key::PageDown; break;
    default: break;
    }
    if (key) {
        m_window.keyPressed(*key);
        updateInputMethod();
        return;
    }
    // Shortcuts that nothing above took must not type their letter.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return;
    if (isPrintable(event->text()))
        m_window.insertText(event->text().toStdString());
}

void QtWindow::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    TextInput* responder = m_window.firstResponder();
    if (!responder)
        return;
    if (!event->commitString().isEmpty())
        m_window.insertText(event->commitString().toStdString());
    // Set after the committed text is inserted, since the composition continues behind it. An
    // empty string clears the marked text when composing ends.
    responder->setMarkedText(event->preeditString().toStdString());
}

// Only the values asked for are set. Without a first responder the method reports itself disabled
// and leaves out the caret and text.
void QtWindow::inputMethodQuery(QInputMethodQueryEvent* event)
{
    TextInput* responder = m_window.firstResponder();
    const Qt::InputMethodQueries queries = event->queries();
    if (queries & Qt::ImEnabled)
        event->setValue(Qt::ImEnabled, responder != nullptr);
    // The caret goes from the input's own coordinates to the content's points, then to window
    // units, which is where the input method places its candidate list.
    if (responder && (queries & Qt::ImCursorRectangle)) {
        const Rect caret = responder->caretRect();
        const Point origin = responder->convertToWindow(caret.origin());
        const qreal units = fit().unitsPerPoint;
        const QPointF topLeft = fromContentPoint(origin);
        event->setValue(Qt::ImCursorRectangle, QRectF(topLeft.x(), topLeft.y(), caret.width * units, caret.height * units));
    }
    if (responder && (queries & Qt::ImSurroundingText))
        event->setValue(Qt::ImSurroundingText, QString::fromStdString(responder->text()));
    if (responder && (queries & (Qt::ImCursorPosition | Qt::ImAnchorPosition))) {
        const std::string& text = responder->text();
        // The editor counts bytes of UTF-8, Qt counts UTF-16 units, so the text up to the offset
        // is converted and measured. In a Persian word with two bytes to a letter, byte offset 4
        // becomes position 2.
        const auto utf16 = [&text](std::size_t at) { return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(at)).size()); };
        event->setValue(Qt::ImCursorPosition, utf16(responder->editor().caret()));
        event->setValue(Qt::ImAnchorPosition, utf16(responder->editor().anchor()));
    }
    if (queries & Qt::ImHints)
        event->setValue(Qt::ImHints, static_cast<int>(Qt::ImhNone));
    event->accept();
}

// Does nothing while the responder stays the same, so it is cheap to call after every press, key
// and paint. The stored pointer is only compared, never followed.
void QtWindow::updateInputMethod()
{
    TextInput* responder = m_window.firstResponder();
    if (responder == m_inputMethodResponder)
        return;
    m_inputMethodResponder = responder;
    // The input method serves the focused window; another window must not make it query anew.
    if (QGuiApplication::focusWindow() == this)
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

}
