#include "ui/testing/TestDriver.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/View.h"
#include "ui/views/Window.h"

#include <algorithm>

namespace tamril::ui {

namespace {

// 2026-03-21T12:00Z: a fixed, ordinary instant for every headless test.
constexpr std::int64_t startInstant = 1774094400000;
constexpr std::int64_t frameMs = 16;
constexpr std::int64_t tapMs = 50;
constexpr std::int64_t settleLimitMs = 5000;

Rect intersection(const Rect& a, const Rect& b)
{
    float x = std::max(a.x, b.x);
    float y = std::max(a.y, b.y);
    return { x, y, std::max(0.f, std::min(a.maxX(), b.maxX()) - x), std::max(0.f, std::min(a.maxY(), b.maxY()) - y) };
}

}

TestDriver::TestDriver(Window& window)
    : m_window(window)
{
    if (!Clock::isManual())
        Clock::setManual(startInstant);
}

void TestDriver::tap(Point windowPoint)
{
    m_window.touchBegan(windowPoint);
    step(tapMs);
    m_window.touchEnded(windowPoint);
    step(0);
}

void TestDriver::tap(const View& view)
{
    Rect visible = view.frameInWindow();
    for (const View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        if (ancestor->clipsToBounds())
            visible = intersection(visible, ancestor->frameInWindow());
    Rect screen { 0, 0, m_window.frame().width, m_window.frame().height };
    visible = intersection(visible, screen);
    tap(visible.center());
}

void TestDriver::drag(Point from, Point to, std::int64_t durationMs, int steps)
{
    steps = std::max(1, steps);
    m_window.touchBegan(from);
    std::int64_t elapsed = 0;
    for (int i = 1; i <= steps; ++i) {
        std::int64_t next = durationMs * i / steps;
        step(next - elapsed);
        elapsed = next;
        float t = static_cast<float>(i) / static_cast<float>(steps);
        m_window.touchMoved({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    // Lifted while still moving: the release keeps the drag's speed.
    m_window.touchEnded(to);
    step(0);
}

void TestDriver::type(std::string_view text)
{
    m_window.insertText(text);
    step(0);
}

void TestDriver::backspace()
{
    m_window.deleteBackward();
    step(0);
}

void TestDriver::pressReturn()
{
    m_window.returnKey();
    step(0);
}

void TestDriver::press(Key key)
{
    m_window.keyPressed(key);
    step(0);
}

void TestDriver::command(EditCommand command)
{
    m_window.editCommand(command);
    step(0);
}

void TestDriver::wheel(Point windowPoint, Point delta, bool continuous, bool shifted)
{
    m_window.wheel(windowPoint, delta, continuous, shifted);
    step(0);
}

void TestDriver::step(std::int64_t milliseconds)
{
    auto& loop = RunLoop::main();
    if (milliseconds <= 0) {
        loop.tick();
        return;
    }
    // Frame by frame, so that animations pass through their intermediate states.
    while (milliseconds > 0) {
        std::int64_t slice = std::min(frameMs, milliseconds);
        Clock::advance(slice);
        loop.tick();
        milliseconds -= slice;
    }
}

void TestDriver::settle()
{
    for (std::int64_t waited = 0; RunLoop::main().hasAnimations() && waited < settleLimitMs; waited += frameMs)
        step(frameMs);
}

std::string TestDriver::dump() const { return m_window.dump(); }

}
