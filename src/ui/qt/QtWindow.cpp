#include "ui/qt/QtWindow.h"

#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/RunLoop.h"
#include "ui/TextInput.h"
#include "ui/Window.h"
#include "ui/qt/QtAccessibility.h"
#include "ui/qt/QtScreen.h"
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
#include <QTouchEvent>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace tamril::ui::qt {

namespace {

// One notch of a mouse wheel, and how far it moves a list: three lines of text.
constexpr qreal wheelStep = 120;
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

QtWindow::QtWindow(ui::Window& window, QtScreen& screen, float scale)
    : m_window(window)
    , m_screen(screen)
    , m_scale(scale)
{
    setTitle(QStringLiteral("تمریل"));
    Clipboard::install(&m_clipboard);
    m_accessibility = std::make_unique<QtAccessibility>(*this);
    connect(this, &QtWindow::framePainted, this, [this] { m_accessibility->sync(); });
    const auto fitSize = [this] {
        const QSize size(static_cast<int>(std::lround(QtScreen::width * unitsPerPoint())),
            static_cast<int>(std::lround((QtScreen::statusBarHeight + m_window.frame().height) * unitsPerPoint())));
        setMinimumSize(size);
        setMaximumSize(size);
        resize(size);
    };
    fitSize();
    connect(this, &QWindow::screenChanged, this, fitSize);
    connect(this, &QWindow::windowStateChanged, this, &QtWindow::windowStateChanged);
    m_minuteTimer.setSingleShot(true);
    m_minuteTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_minuteTimer, &QTimer::timeout, this, [this] { update(clockArea()); });
}

QtWindow::~QtWindow()
{
    m_accessibility.reset();
    Clipboard::install(nullptr);
}

QAccessibleInterface* QtWindow::accessibleRoot() const
{
    return QAccessible::queryAccessibleInterface(const_cast<QtWindow*>(this));
}

QPointF QtWindow::fromContentPoint(Point point) const
{
    const qreal units = unitsPerPoint();
    return { point.x * units, (point.y + QtScreen::statusBarHeight) * units };
}

qreal QtWindow::unitsPerPoint() const
{
    return m_scale / devicePixelRatio();
}

Point QtWindow::toContentPoint(QPointF position) const
{
    const qreal units = unitsPerPoint();
    return { static_cast<float>(position.x() / units), static_cast<float>(position.y() / units) - QtScreen::statusBarHeight };
}

QRect QtWindow::clockArea() const
{
    const qreal units = unitsPerPoint();
    const Rect& clock = QtScreen::clockArea;
    return QRectF(clock.x * units, clock.y * units, clock.width * units, clock.height * units).toAlignedRect();
}

void QtWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A new minute changes the clock and nothing else: the rest of the window stays as painted.
    if (clockArea().contains(event->region().boundingRect())) {
        painter.setClipRegion(event->region());
        m_screen.paintStatusBar(painter, static_cast<float>(unitsPerPoint()));
        painter.end();
        armMinuteTimer();
        return;
    }
    m_screen.paint(painter, m_window, static_cast<float>(unitsPerPoint()));
    painter.end();
    // Whatever painting itself asked for is already on screen.
    RunLoop::main().clearNeedsDisplay();
    updateInputMethod();
    if (m_launched)
        emit framePainted();
    // The start-up benchmark times the program to its first frame with the launched content: the
    // instant on the monotonic clock goes to standard output, and the program ends.
    if (m_launched && qEnvironmentVariableIsSet("TAMRIL_EXIT_AFTER_FIRST_FRAME")) {
        std::printf("%lld\n", static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    armMinuteTimer();
}

void QtWindow::armMinuteTimer()
{
    if (m_screen.showsTime()) {
        constexpr std::int64_t minute = 60'000;
        m_minuteTimer.start(static_cast<int>(minute - Clock::now() % minute) + 1);
    }
}

void QtWindow::exposeEvent(QExposeEvent* event)
{
    QRasterWindow::exposeEvent(event);
    if (isExposed() && !m_launched) {
        m_launched = true;
        Application::shared().launch();
        update();
    }
}

void QtWindow::terminateApplication()
{
    if (m_launched && !m_terminated) {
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
    if (m_launched && Application::shared().state() == ApplicationState::Inactive)
        Application::shared().becomeActive();
}

void QtWindow::focusOutEvent(QFocusEvent*)
{
    if (m_launched && Application::shared().state() == ApplicationState::Active)
        Application::shared().resignActive();
}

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
    if (event->button() != Qt::LeftButton || m_touching)
        return;
    const Point point = toContentPoint(event->position());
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
    m_window.touchEnded(toContentPoint(event->position()));
    updateInputMethod();
}

void QtWindow::touchEvent(QTouchEvent* event)
{
    event->accept();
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
    if (!event->pixelDelta().isNull())
        delta = -QPointF(event->pixelDelta()) / unitsPerPoint();
    else
        delta = -QPointF(event->angleDelta()) / wheelStep * wheelNotchPoints;
    const bool continuous = event->phase() != Qt::NoScrollPhase;
    const bool shifted = event->modifiers() & Qt::ShiftModifier;
    m_window.wheel(toContentPoint(event->position()), { static_cast<float>(delta.x()), static_cast<float>(delta.y()) },
        continuous, shifted);
}

void QtWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Quit)
        || (event->key() == Qt::Key_Q && (event->modifiers() & Qt::ControlModifier))) {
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
    responder->setMarkedText(event->preeditString().toStdString());
}

void QtWindow::inputMethodQuery(QInputMethodQueryEvent* event)
{
    TextInput* responder = m_window.firstResponder();
    const Qt::InputMethodQueries queries = event->queries();
    if (queries & Qt::ImEnabled)
        event->setValue(Qt::ImEnabled, responder != nullptr);
    if (responder && (queries & Qt::ImCursorRectangle)) {
        const Rect caret = responder->caretRect();
        const Point origin = responder->convertToWindow(caret.origin());
        const qreal units = unitsPerPoint();
        event->setValue(Qt::ImCursorRectangle,
            QRectF(origin.x * units, (origin.y + QtScreen::statusBarHeight) * units, caret.width * units, caret.height * units));
    }
    if (responder && (queries & Qt::ImSurroundingText))
        event->setValue(Qt::ImSurroundingText, QString::fromStdString(responder->text()));
    if (responder && (queries & (Qt::ImCursorPosition | Qt::ImAnchorPosition))) {
        const std::string& text = responder->text();
        const auto utf16 = [&text](std::size_t at) { return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(at)).size()); };
        event->setValue(Qt::ImCursorPosition, utf16(responder->editor().caret()));
        event->setValue(Qt::ImAnchorPosition, utf16(responder->editor().anchor()));
    }
    if (queries & Qt::ImHints)
        event->setValue(Qt::ImHints, static_cast<int>(Qt::ImhNone));
    event->accept();
}

void QtWindow::updateInputMethod()
{
    TextInput* responder = m_window.firstResponder();
    if (responder == m_inputMethodResponder)
        return;
    m_inputMethodResponder = responder;
    if (QGuiApplication::focusWindow() == this)
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

}
