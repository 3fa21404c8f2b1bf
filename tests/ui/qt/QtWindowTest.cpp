/*
 * Sends Qt events to a QtWindow and checks what the toolkit's views and the application delegate
 * make of them. The fixture builds a paged scroll view and a text field, wraps their window in a
 * QtWindow of twice the phone's size, and uses a TestDriver to move time on and let animations
 * come to rest. Its helpers turn content points into window positions and deliver mouse and key
 * events directly, so most checks need no event loop. The tests of the lifecycle and the
 * remembered size show real windows and wait on the loop instead.
 */
#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtScreen.h"
#include "ui/qt/QtTestSupport.h"
#include "ui/qt/QtWindow.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/ScrollView.h"
#include "ui/views/TextField.h"
#include "ui/views/Window.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QTemporaryDir>
#include <QTouchEvent>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// A screen of three pages side by side, and a text field on the first page.
class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::freshToolkit();
        auto view = std::make_unique<View>(Rect { 0, 0, 320, 460 });
        view->setBackgroundColor(Color::white());
        // The view tree owns the scroll view and the field; the fixture keeps plain pointers, good
        // for as long as m_window holds this root view.
        m_scroll = &view->add(std::make_unique<ScrollView>(Rect { 0, 100, 320, 360 }));
        m_scroll->setContentSize({ 960, 360 });
        m_scroll->setPagingEnabled(true);
        m_field = &view->add(std::make_unique<TextField>(Rect { 20, 20, 280, 31 }));
        test::showAlone(m_window, std::move(view));
        m_driver = std::make_unique<TestDriver>(m_window);
        m_qtWindow = std::make_unique<QtWindow>(m_window, m_screen, m_scale);
        // A new QtWindow starts fitted to the screen, which is too low for 960 rows. The explicit
        // size makes one point exactly m_scale units, as at() assumes.
        m_qtWindow->resize(640, 960);
    }

    void TearDown() override
    {
        m_qtWindow.reset();
        Application::shared().reset();
        RunLoop::main().reset();
        Clock::reset();
    }

    // Window coordinates of a content point (the status bar lies above the content).
    QPointF at(Point point) const { return { point.x * m_scale, (point.y + QtScreen::statusBarHeight) * m_scale }; }

    // sendEvent() handles the event before it returns, so callers can build it on the stack and
    // check the result on the next line.
    void send(QEvent& event) { QGuiApplication::sendEvent(m_qtWindow.get(), &event); }

    void mouse(QEvent::Type type, Point point, Qt::MouseButtons buttons)
    {
        const QPointF position = at(point);
        QMouseEvent event(type, position, position, Qt::LeftButton, buttons, Qt::NoModifier);
        send(event);
    }

    // A straight stroke in ten equal moves with step(20) before each, so the drag has a speed as
    // well as a length: from x 250 to 90 it covers 16 points a step. Settling after the release
    // lets the page come to rest before offsets are compared.
    void drag(Point from, Point to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            m_driver->step(20);
            const float t = static_cast<float>(i) / steps;
            mouse(QEvent::MouseMove, { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t }, Qt::LeftButton);
        }
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        m_driver->settle();
    }

    void key(int code, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
        send(event);
    }

    float m_scale { 2 };
    QtScreen m_screen { TAMRIL_TEST_RESOURCES_DIR, {} };
    Window m_window;
    ScrollView* m_scroll { nullptr };
    TextField* m_field { nullptr };
    // Declared after m_screen and m_window, which the driver and the Qt window are built on, so
    // that members go in the reverse order and those two go last.
    std::unique_ptr<TestDriver> m_driver;
    std::unique_ptr<QtWindow> m_qtWindow;
};

TEST_F(QtWindowTest, IsThePhonesSizeTimesTheScale)
{
    EXPECT_EQ(m_qtWindow->size(), QSize(640, 960));
    // 100 / 2 = 50 across; 140 / 2 = 70 down, less the 20 points of the status bar, is 50.
    const Point point = m_qtWindow->toContentPoint({ 100, 140 });
    EXPECT_FLOAT_EQ(point.x, 50);
    EXPECT_FLOAT_EQ(point.y, 50);
}

// The window starts at a size that fits the screen's available area (the offscreen screen is
// 800 × 600, less than the phone at twice its size), takes any size from there on, and shows
// the whole phone at each, its aspect kept, the rest continuing the screen's edges.
TEST_F(QtWindowTest, StartsFittingTheScreenAndScalesToAnySize)
{
    QtWindow fresh(m_window, m_screen, m_scale);
    const QRect available = fresh.screen()->availableGeometry();
    EXPECT_LE(fresh.height(), available.height());
    EXPECT_LE(fresh.width(), available.width());
    // The phone is 320 by 480 points, so a window 600 high should be 400 wide: 400 × 480 / 600 =
    // 320. The slack of 1 is for sizes rounded to whole pixels.
    EXPECT_NEAR(fresh.width() * 480.0 / fresh.height(), 320, 1);
    EXPECT_LT(fresh.minimumSize().width(), fresh.maximumSize().width());

    struct Case {
        QSize size;
        QPointF contentOrigin; // where the content's point 0, 0 lies in the window
        qreal unitsPerPoint;
    };
    // The scale is the smaller of width / 320 and height / 480, and the space left over is halved
    // between the two sides. For 480 × 480 that is 1, with 160 columns over, so the content starts
    // at x 80; for 320 × 720 it is also 1, with 240 rows over, so the content starts at 120 plus
    // the bar's 20. At 200 × 300 the bar itself shrinks to 20 × 0.625 = 12.5.
    const Case cases[] = {
        { { 320, 480 }, { 0, 20 }, 1 },
        { { 480, 480 }, { 80, 20 }, 1 },
        { { 320, 720 }, { 0, 140 }, 1 },
        { { 960, 1440 }, { 0, 60 }, 3 },
        { { 200, 300 }, { 0, 12.5 }, 0.625 },
    };
    for (const auto& c : cases) {
        m_qtWindow->resize(c.size);
        SCOPED_TRACE(testing::Message() << c.size.width() << "×" << c.size.height());
        const QPointF origin = m_qtWindow->fromContentPoint({ 0, 0 });
        EXPECT_NEAR(origin.x(), c.contentOrigin.x(), 1e-3);
        EXPECT_NEAR(origin.y(), c.contentOrigin.y(), 1e-3);
        const Point middle = m_qtWindow->toContentPoint(m_qtWindow->fromContentPoint({ 160, 230 }));
        EXPECT_NEAR(middle.x, 160, 1e-3);
        EXPECT_NEAR(middle.y, 230, 1e-3);
        EXPECT_NEAR(m_qtWindow->fit().unitsPerPoint, c.unitsPerPoint, 1e-4);

        // A click over the field, wherever it lies now, gives it the focus.
        m_field->resignFirstResponder();
        // The field spans x 20 to 300 and y 20 to 51, so this point is near its middle. The focus
        // was given up just before, as the previous size left it set.
        const QPointF at = m_qtWindow->fromContentPoint({ 160, 35 });
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        send(press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        send(release);
        m_driver->settle();
        EXPECT_TRUE(m_field->isFirstResponder());

        // The bars carry the colours of the screen's edges: the status bar's black at the top,
        // the white content at its sides and below.
        const QImage frame = m_qtWindow->grabFrame();
        EXPECT_EQ(frame.size(), c.size);
        const int x0 = static_cast<int>(origin.x());
        // Only the 480 × 480 case has side bars. Its content starts at row 20, so row 17 is beside
        // the status bar and must be black, while the middle row is beside the page and must be
        // white.
        if (x0 >= 2) {
            EXPECT_EQ(frame.pixelColor(0, frame.height() / 2), QColor(Qt::white));
            EXPECT_EQ(frame.pixelColor(0, static_cast<int>(origin.y()) - 3), QColor(Qt::black));
            EXPECT_EQ(frame.pixelColor(frame.width() - 1, frame.height() / 2), QColor(Qt::white));
        }
        // Taking the status bar's height off the content's origin leaves the bar above the phone:
        // 140 - 20 = 120 rows for 320 × 720, and 0 where the height is filled.
        const int top = static_cast<int>(origin.y() - 20 * c.unitsPerPoint);
        if (top >= 2) {
            EXPECT_EQ(frame.pixelColor(frame.width() / 2, 0), QColor(Qt::black));
            EXPECT_EQ(frame.pixelColor(frame.width() / 2, frame.height() - 1), QColor(Qt::white));
        }
    }
}

TEST_F(QtWindowTest, MouseDragPagesTheScrollViewToAWholePage)
{
    // The drags build on each other. Moving 160 points to the left takes the offset from page 0 to
    // 320, the next starts there and ends at 640, and the last, to the right, comes back one page.
    drag({ 250, 300 }, { 90, 300 });
    EXPECT_EQ(m_scroll->contentOffset(), (Point { 320, 0 }));
    drag({ 250, 300 }, { 170, 302 });
    EXPECT_EQ(m_scroll->contentOffset().x, 640) << "a quick short flick goes on to the next page";
    drag({ 60, 300 }, { 300, 300 });
    EXPECT_EQ(m_scroll->contentOffset().x, 320);
}

TEST_F(QtWindowTest, TouchscreenSwipePagesTheScrollView)
{
    // Touch events need a device that describes itself as a touchscreen. The events below share it
    // and the point id 1, which makes them one finger's stroke.
    QPointingDevice touchscreen(QStringLiteral("test touchscreen"), 4242, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    const auto touch = [&](QEvent::Type type, QEventPoint::State state, Point point) {
        const QPointF position = at(point);
        QTouchEvent event(type, &touchscreen, Qt::NoModifier, { QEventPoint(1, state, position, position) });
        send(event);
    };
    touch(QEvent::TouchBegin, QEventPoint::Pressed, { 250, 300 });
    for (int i = 1; i <= 10; ++i) {
        m_driver->step(20);
        // Ten moves of 16 points end at 250 - 160 = 90, the same stroke as the first mouse drag.
        touch(QEvent::TouchUpdate, QEventPoint::Updated, { 250 - 16.f * static_cast<float>(i), 300 });
    }
    touch(QEvent::TouchEnd, QEventPoint::Released, { 90, 300 });
    m_driver->settle();
    EXPECT_EQ(m_scroll->contentOffset().x, 320);
}

TEST_F(QtWindowTest, PressInTheStatusBarIsNoTouch)
{
    // Content y -10 is window row (-10 + 20) × 2 = 20, within the 40 rows of the status bar. The
    // move then goes 200 points to the left over the scroll view, enough to turn a page had the
    // press counted.
    mouse(QEvent::MouseButtonPress, { 250, -10 }, Qt::LeftButton);
    mouse(QEvent::MouseMove, { 50, 300 }, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, { 50, 300 }, Qt::NoButton);
    m_driver->settle();
    EXPECT_EQ(m_scroll->contentOffset().x, 0);
}

TEST_F(QtWindowTest, ArrowKeysAndTheWheelPage)
{
    key(Qt::Key_Right);
    m_driver->settle();
    EXPECT_EQ(m_scroll->contentOffset().x, 320) << "the right arrow shows the page to the right";
    key(Qt::Key_Left);
    m_driver->settle();
    EXPECT_EQ(m_scroll->contentOffset().x, 0);

    // A plain wheel: no pixel delta and no scroll phase, only an angle, where 120 is one notch.
    const auto wheel = [this](QPoint angle) {
        const QPointF position = at({ 160, 300 });
        QWheelEvent event(position, position, {}, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        send(event);
        m_driver->settle();
    };
    m_scroll->setContentOffset({ 640, 0 }); // the first page, on the right
    // The two halves must add up across the settling between them: -60 and -60 make the one notch
    // that turns the page.
    wheel({ 0, -60 });
    EXPECT_EQ(m_scroll->contentOffset().x, 640) << "half a notch is not yet a page";
    wheel({ 0, -60 });
    EXPECT_EQ(m_scroll->contentOffset().x, 320) << "down goes to the next page, on the left";
    // Sideways turns follow the direction on the screen, while up and down follow the order of the
    // pages, which runs from right to left. So left goes from 320 to 0, and up, back towards the
    // first page, goes from 0 to 320.
    wheel({ 120, 0 });
    EXPECT_EQ(m_scroll->contentOffset().x, 0) << "a turn to the left goes left";
    wheel({ 0, 120 });
    EXPECT_EQ(m_scroll->contentOffset().x, 320) << "up goes back";
}

TEST_F(QtWindowTest, TouchpadPixelsScrollAListAndAGesturePagesOnce)
{
    // Placed at y 60 to 100, just above the paged view, so a swipe at y 80 meets only the list.
    // Its content is 400 high in a frame of 40 and paging is not turned on, so it can rest at 15.
    auto& list = m_scroll->superview()->add(std::make_unique<ScrollView>(Rect { 0, 60, 320, 40 }));
    list.setContentSize({ 320, 400 });
    const auto swipe = [this](Point point, QPoint pixels, Qt::ScrollPhase phase) {
        const QPointF position = at(point);
        // Both deltas are given, as a touchpad may do. Here 30 pixels come with an angle of 120, a
        // full notch, and the offset of 15 shows that the pixels decide.
        QWheelEvent event(position, position, pixels, pixels * 4, Qt::NoButton, Qt::NoModifier, phase, false);
        send(event);
    };
    swipe({ 160, 80 }, { 0, -30 }, Qt::ScrollUpdate);
    EXPECT_EQ(list.contentOffset().y, 15) << "30 pixels at 2 pixels a point";

    m_scroll->setContentOffset({ 640, 0 });
    swipe({ 160, 300 }, {}, Qt::ScrollBegin);
    // Ten updates of 40 pixels are 400 pixels, or 200 points, with momentum on top; without the
    // limit of one page a gesture this would run past 320.
    for (int i = 0; i < 10; ++i)
        swipe({ 160, 300 }, { 0, -40 }, Qt::ScrollUpdate);
    swipe({ 160, 300 }, { 0, -40 }, Qt::ScrollMomentum);
    m_driver->settle();
    EXPECT_EQ(m_scroll->contentOffset().x, 320) << "one gesture, one page";
    // The end and the new beginning allow another page, so the 100 pixels upwards take the offset
    // back to 640.
    swipe({ 160, 300 }, {}, Qt::ScrollEnd);
    swipe({ 160, 300 }, {}, Qt::ScrollBegin);
    swipe({ 160, 300 }, { 0, 100 }, Qt::ScrollUpdate);
    m_driver->settle();
    EXPECT_EQ(m_scroll->contentOffset().x, 640);
}

TEST_F(QtWindowTest, KeysTypeIntoTheFocusedTextField)
{
    // The letters come in the event's text; the key code is left unknown, as it may be for letters
    // outside Latin.
    key(Qt::Key_unknown, QStringLiteral("س"));
    EXPECT_EQ(m_field->text(), "") << "no field has the focus yet";

    mouse(QEvent::MouseButtonPress, { 160, 35 }, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, { 160, 35 }, Qt::NoButton);
    ASSERT_TRUE(m_field->isFirstResponder());
    key(Qt::Key_unknown, QStringLiteral("س"));
    key(Qt::Key_unknown, QStringLiteral("ا"));
    key(Qt::Key_A, QStringLiteral("\x01")); // Ctrl+A's text is a control character
    EXPECT_EQ(m_field->text(), "سا");
    // Backspace carries a control character as its text too, yet it must act as a deletion. It
    // takes off a whole letter, which is two bytes in UTF-8.
    key(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(m_field->text(), "س");
}

TEST_F(QtWindowTest, InputMethodCommitsTypeWhileAFieldHasTheFocus)
{
    const auto enabled = [this] {
        // Input methods ask a window this before composing in it. The answer has to follow the
        // focus: false at first, true once the field is first responder.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        send(query);
        return query.value(Qt::ImEnabled).toBool();
    };
    EXPECT_FALSE(enabled());
    ASSERT_TRUE(m_field->becomeFirstResponder());
    EXPECT_TRUE(enabled());

    QInputMethodEvent preedit(QStringLiteral("ش"), {});
    send(preedit);
    EXPECT_EQ(m_field->text(), "") << "text being composed is not typed yet";
    QInputMethodEvent commit;
    // A commit brings a whole word in one event, unlike key presses, and all of it must reach the
    // field.
    commit.setCommitString(QStringLiteral("شیراز"));
    send(commit);
    EXPECT_EQ(m_field->text(), "شیراز");
}

// The lifecycle as a desktop window lives it, in the order the delegate is told.
class RecordingDelegate : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application&) override { calls.push_back("launch"); return true; }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didEnterBackground(Application&) override { calls.push_back("background"); }
    void willTerminate(Application&) override { calls.push_back("terminate"); }
    // One word for each call, in order, so a comparison with the whole list catches a missing,
    // repeated or misplaced call.
    std::vector<std::string> calls;
};

TEST_F(QtWindowTest, ShowingMinimisingRestoringAndClosingDriveTheLifecycle)
{
    RecordingDelegate delegate;
    Application::shared().setDelegate(&delegate);
    m_qtWindow->show();
    ASSERT_TRUE(test::waitUntil([&] { return !delegate.calls.empty(); }));
    // The first showing goes straight from launch to active; "foreground" is expected only on the
    // return from being minimised.
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "launch", "active" }));

    delegate.calls.clear();
    m_qtWindow->showMinimized();
    ASSERT_TRUE(test::waitUntil([&] { return delegate.calls.size() >= 2; }));
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "resign", "background" }));

    delegate.calls.clear();
    m_qtWindow->showNormal();
    ASSERT_TRUE(test::waitUntil([&] { return delegate.calls.size() >= 2; }));
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "foreground", "active" }));

    delegate.calls.clear();
    m_qtWindow->close();
    // No wait here: the delegate must have been told by the time close() returns.
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "terminate" }));
    // The delegate is a local of this test and the application is shared, so the pointer is taken
    // back before the test returns and TearDown resets the application.
    Application::shared().setDelegate(nullptr);
}

// The size the user left the window at is kept in its file once the resizing rests, and the next
// window starts at it, made smaller (its aspect kept) where it would not fit the screen now;
// a file that holds no size is no size.
TEST_F(QtWindowTest, TheLastSizeIsRememberedAndFitsTheScreenAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath(QStringLiteral("window-size")).toStdString();
    // A file not there yet reads as an empty string, so this can be polled until the size has been
    // written.
    const auto written = [&file] {
        std::ifstream in(file);
        std::string text;
        std::getline(in, text);
        return text;
    };
    {
        QtWindow window(m_window, m_screen, m_scale);
        window.rememberSizeIn(file);
        EXPECT_FALSE(std::filesystem::exists(file)) << "the first size is no choice of the user's";
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
        // Small enough for the offscreen screen, and not quite the phone's shape (500 high would
        // be 333 wide), so the size must be kept as it is, not corrected.
        window.resize(330, 500);
        ASSERT_TRUE(test::waitUntil([&] { return written() == "330 500"; })) << written();
    }
    QtWindow again(m_window, m_screen, m_scale);
    again.rememberSizeIn(file);
    EXPECT_EQ(again.size(), QSize(330, 500));

    std::ofstream(file) << "3300 5000\n";
    // A second call on the same window reads the file afresh and resizes at once, which lets one
    // window serve for both contents below.
    again.rememberSizeIn(file);
    const QRect available = again.screen()->availableGeometry();
    EXPECT_LE(again.height(), available.height());
    // The stored shape is kept: at 600 high the width would be 396, and 396 × 5000 / 600 = 3300.
    // One pixel of width is worth about 8 there, hence the slack of 10.
    EXPECT_NEAR(again.width() * 5000.0 / again.height(), 3300, 10);

    std::ofstream(file) << "wide\n";
    again.rememberSizeIn(file);
    EXPECT_NEAR(again.width() * 480.0 / again.height(), 320, 1) << "the phone's own size, fitted";
}

}
