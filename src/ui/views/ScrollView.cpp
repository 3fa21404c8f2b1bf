/*
 * Moves content within a frame by finger, wheel or call, and brings it back inside its limits.
 * touchBegan records where the finger and the content stood, touchMoved works out each new offset
 * from that record, and touchEnded or touchCancelled hands over to settle, which glides to the
 * point restingOffset picks. Whatever the source, the offset changes only in moveContent, which
 * also tells the subclass and the delegate. m_animation is the id of the one running animation,
 * zero when there is none; while it runs, page, rectangle and wheel requests build on
 * m_animationTarget instead of the passing offset.
 */
#include "ui/views/ScrollView.h"
#include "ui/graphics/Style.h"
#include "ui/platform/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tamril::ui {

namespace {

// A finger that went this far across the content's axis meant to swipe, not to tremble.
constexpr float swipeAcrossPoints = 40;
constexpr float dragSlop = 5;          // a touch on the scroll view itself may tremble this much
constexpr float transferSlop = 10;     // a touch on a subview must move this far to become a drag
constexpr float flickVelocity = 300;   // points per second that turn a short drag into a page turn
constexpr std::int64_t settleMs = 300;
constexpr std::int64_t staleMoveMs = 100; // a finger resting this long before lifting has no speed

// Past an edge the content follows the finger less and less, up to a fraction of the frame.
float rubberBand(float excess, float dimension)
{
    // A frame without size would put a zero under the division below.
    if (dimension <= 0)
        return 0;
    float sign = excess < 0 ? -1.f : 1.f;
    float x = std::fabs(excess);
    // The result nears the dimension but grows ever more slowly: in a frame of 320, an excess of
    // 100 shows as about 47 points.
    return sign * (1 - 1 / (x * 0.55f / dimension + 1)) * dimension;
}

// Takes the offset the finger asks for; inside 0 to maximum it passes unchanged, so resistance
// begins smoothly at the edge. With a maximum of 640 and a frame of 320, 740 becomes about 687.
float withResistance(float raw, float maximum, float dimension)
{
    if (raw < 0)
        return rubberBand(raw, dimension);
    if (raw > maximum)
        return maximum + rubberBand(raw - maximum, dimension);
    return raw;
}

// Picks the page one axis rests on after a drag. With pages of 320, a drag begun at 320 and
// released at 400 stands at 1.25: a fast forward flick gives page 2 (640), while a slow release or
// a fast backward flick gives page 1 (320).
float pageAxis(float offset, float start, float page, float maximum, float contentVelocity)
{
    if (page <= 0)
        return std::clamp(offset, 0.f, maximum);
    float position = offset / page;
    float startPage = std::round(start / page);
    float chosen = contentVelocity > flickVelocity ? std::floor(position) + 1
        : contentVelocity < -flickVelocity         ? std::ceil(position) - 1
                                                   : std::round(position);
    // One drag turns one page at most, as a finger's flick does.
    chosen = std::clamp(chosen, startPage - 1, startPage + 1);
    // The last page may be a partial one: content 800 wide in a frame of 320 ends at 480, not at
    // 640.
    return std::clamp(chosen * page, 0.f, maximum);
}

}

ScrollView::ScrollView(Rect frame)
    : View(frame)
{
    setClipsToBounds(true);
}

ScrollView::~ScrollView()
{
    // The animation's callbacks hold this view's bare pointer, so none may run after it is gone.
    if (m_animation)
        RunLoop::main().cancel(m_animation);
}

// The offset stays as it is; limits are worked out from the new size whenever they are next
// needed.
void ScrollView::setContentSize(Size size)
{
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    setNeedsDisplay();
}

// Takes the offset as given, without clamping; scrollRectToVisible and scrollByPage clamp before
// they call it.
void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (animated) {
        animateTo(offset, settleMs, true);
        return;
    }
    // A running animation would overwrite this offset at its next frame.
    if (m_animation) {
        RunLoop::main().cancel(m_animation);
        m_animation = 0;
    }
    moveContent(offset);
}

// Zero on an axis means the content fits there, and the other methods read that as "cannot scroll
// this way". Content of 960 by 480 in a frame of 320 by 480 gives 640 and 0: sideways only.
Point ScrollView::maximumOffset() const
{
    return { std::max(0.f, m_contentSize.width - frame().width), std::max(0.f, m_contentSize.height - frame().height) };
}

int ScrollView::currentHorizontalPage() const
{
    float width = frame().width;
    // The nearest page counts: at offset 500 with a width of 320 this is page 2.
    return width > 0 ? static_cast<int>(std::lround(m_contentOffset.x / width)) : 0;
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Point target = m_animation ? m_animationTarget : m_contentOffset;
    float width = frame().width;
    float height = frame().height;
    // A rectangle wider than the frame cannot fit, so its left edge wins. One that reaches past
    // the right moves just enough: from offset 0 in a width of 320, x 300 and width 100 give 80.
    // The vertical axis works alike.
    if (rect.x < target.x || rect.width > width)
        target.x = rect.x;
    else if (rect.maxX() > target.x + width)
        target.x = rect.maxX() - width;
    if (rect.y < target.y || rect.height > height)
        target.y = rect.y;
    else if (rect.maxY() > target.y + height)
        target.y = rect.maxY() - height;
    Point maximum = maximumOffset();
    target = { std::clamp(target.x, 0.f, maximum.x), std::clamp(target.y, 0.f, maximum.y) };
    setContentOffset(target, animated);
}

void ScrollView::scrollByPage(int pages, bool animated)
{
    // Starting from the target lets quick presses add up: two steps forward from page 0 lead to
    // page 2, even if the first is still gliding.
    Point base = m_animation ? m_animationTarget : m_contentOffset;
    Point maximum = maximumOffset();
    Point target = base;
    // Sideways paging comes first; pages turn vertically only where the content cannot move
    // sideways.
    if (maximum.x > 0 && frame().width > 0) {
        float page = std::round(base.x / frame().width) + static_cast<float>(pages);
        target.x = std::clamp(page * frame().width, 0.f, maximum.x);
    } else if (maximum.y > 0 && frame().height > 0) {
        float page = std::round(base.y / frame().height) + static_cast<float>(pages);
        target.y = std::clamp(page * frame().height, 0.f, maximum.y);
    }
    setContentOffset(target, animated);
}

bool ScrollView::scrollByWheel(Point delta)
{
    Point maximum = maximumOffset();
    if (!m_scrollEnabled || (maximum.x <= 0 && maximum.y <= 0))
        return false;
    if (m_tracking)
        return true; // the finger has it
    if (maximum.y <= 0 && delta.x == 0)
        delta = { delta.y, 0 };
    // A wheel turn during an animation ends it and counts from its target: on the way to 320, a
    // turn of 30 lands on 350 at once, if the content reaches that far.
    Point base = m_animation ? m_animationTarget : m_contentOffset;
    if (m_animation) {
        RunLoop::main().cancel(m_animation);
        m_animation = 0;
    }
    moveContent({ std::clamp(base.x + delta.x, 0.f, maximum.x), std::clamp(base.y + delta.y, 0.f, maximum.y) });
    return true;
}

// The offset is stored before anyone hears of it, so didScroll and the delegate both read the new
// one. An equal offset returns early, which also ends the recursion when a delegate sets the same
// offset again.
void ScrollView::moveContent(Point offset)
{
    if (m_contentOffset == offset)
        return;
    m_contentOffset = offset;
    didScroll();
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
}

// Without paging the velocity is not used: released content stays where it is unless it lies past
// an edge. With paging, the page at the drag's start limits how far it may turn.
Point ScrollView::restingOffset(Point offset, Point velocity) const
{
    Point maximum = maximumOffset();
    if (!m_pagingEnabled)
        return { std::clamp(offset.x, 0.f, maximum.x), std::clamp(offset.y, 0.f, maximum.y) };
    // The content moves against the finger.
    return { pageAxis(offset.x, m_offsetAtDragStart.x, frame().width, maximum.x, -velocity.x),
        pageAxis(offset.y, m_offsetAtDragStart.y, frame().height, maximum.y, -velocity.y) };
}

void ScrollView::animateTo(Point target, std::int64_t durationMs, bool programmatic)
{
    auto& loop = RunLoop::main();
    if (m_animation) {
        loop.cancel(m_animation);
        m_animation = 0;
    }
    if (target == m_contentOffset)
        return;
    Point from = m_contentOffset;
    // Has a meaning only while m_animation is not zero; readers check that first.
    m_animationTarget = target;
    // The id is known only once the animation exists; its end must not clear a later one.
    auto self = std::make_shared<RunLoop::AnimationId>(0);
    m_animation = loop.animate(durationMs, [this, from, target](float t) {
        // The last frame lands exactly on the target, never a rounding error beside it.
        moveContent(t >= 1 ? target : Point { from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t });
    }, [this, self, programmatic] {
        if (m_animation == *self)
            m_animation = 0;
        if (programmatic && m_delegate)
            m_delegate->scrollViewDidEndScrollingAnimation(*this);
    }, programmatic ? Curve::EaseInOut : Curve::EaseOut);
    *self = m_animation;
}

// Ends a touch. The animation is not marked programmatic, so scrollViewDidEndScrollingAnimation is
// not sent for it.
void ScrollView::settle(Point velocity)
{
    Point target = restingOffset(m_contentOffset, velocity);
    if (target != m_contentOffset)
        animateTo(target, settleMs, false);
}

// Works with touchBegan: the touch lands on this view instead of a subview, and touchBegan then
// stops the animation.
View* ScrollView::hitTest(Point point)
{
    View* hit = View::hitTest(point);
    // Moving content is caught by the finger, not by what happens to pass under it.
    if (hit && m_animation && m_scrollEnabled)
        return this;
    return hit;
}

bool ScrollView::touchBegan(const Touch& touch)
{
    if (!m_scrollEnabled)
        return false;
    if (m_animation) {
        RunLoop::main().cancel(m_animation);
        m_animation = 0;
    }
    m_tracking = true;
    m_dragging = false;
    // The finger's start and the offset's start belong together: touchMoved subtracts the finger's
    // whole path from this offset, so both stay fixed until the next touch.
    m_dragStart = touch.windowLocation;
    m_offsetAtDragStart = m_contentOffset;
    m_lastTouch = touch.windowLocation;
    m_lastTouchTime = touch.time;
    m_velocity = {};
    return true;
}

void ScrollView::touchMoved(const Touch& touch)
{
    if (!m_tracking)
        return;
    Point p = touch.windowLocation;
    Point delta = p - m_dragStart;
    Point maximum = maximumOffset();
    bool canX = maximum.x > 0;
    bool canY = maximum.y > 0;

    // Speed is smoothed, four fifths from the newest move: 10 points in 16 ms are 625 points per
    // second, so from rest it reads 500, then 600 after another such move. Moves with the same
    // time are skipped, as they would divide by zero.
    std::int64_t dt = touch.time - m_lastTouchTime;
    if (dt > 0) {
        Point instant { (p.x - m_lastTouch.x) * 1000.f / static_cast<float>(dt), (p.y - m_lastTouch.y) * 1000.f / static_cast<float>(dt) };
        m_velocity = { instant.x * 0.8f + m_velocity.x * 0.2f, instant.y * 0.8f + m_velocity.y * 0.2f };
        m_lastTouchTime = touch.time;
    }
    m_lastTouch = p;

    if (!m_dragging) {
        if (!(canX && std::fabs(delta.x) > dragSlop) && !(canY && std::fabs(delta.y) > dragSlop))
            return;
        m_dragging = true;
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(*this);
    }
    // Counted from the drag's start, not from the last offset; otherwise the resistance past an
    // edge would be applied again at each move.
    Point offset = m_contentOffset;
    if (canX)
        offset.x = withResistance(m_offsetAtDragStart.x - delta.x, maximum.x, frame().width);
    if (canY)
        offset.y = withResistance(m_offsetAtDragStart.y - delta.y, maximum.y, frame().height);
    moveContent(offset);
}

void ScrollView::touchEnded(const Touch& touch)
{
    if (!m_tracking)
        return;
    // Must be read before the touchMoved below, which sets m_lastTouchTime to this touch's time
    // and would make a rested finger look fresh.
    bool stale = touch.time - m_lastTouchTime > staleMoveMs;
    if (touch.windowLocation != m_lastTouch)
        touchMoved(touch);
    // Cleared only after that last move, because touchMoved ignores a touch that is not tracked.
    m_tracking = false;
    Point velocity = stale ? Point {} : m_velocity;
    if (m_dragging) {
        m_dragging = false;
        if (m_delegate)
            m_delegate->scrollViewDidEndDragging(*this);
    }
    // Runs without a drag too: a tap that stopped an animation between two pages must still let
    // the content come to rest.
    settle(velocity);
    noticeSwipeAcross(touch.windowLocation - m_dragStart);
}

void ScrollView::noticeSwipeAcross(Point moved)
{
    if (!m_delegate)
        return;
    Point maximum = maximumOffset();
    // The longer way must be at least 40 points and more than twice the other: 60 against 10
    // counts, 60 against 35 does not.
    auto across = [](float far, float little) { return std::fabs(far) >= swipeAcrossPoints && std::fabs(far) > 2 * std::fabs(little); };
    if ((maximum.y <= 0 && across(moved.y, moved.x)) || (maximum.x <= 0 && across(moved.x, moved.y)))
        m_delegate->scrollViewDidSwipeAcross(*this, moved);
}

// Like an end without speed: the content goes to the nearest resting place, and no swipe across is
// reported.
void ScrollView::touchCancelled()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_dragging) {
        m_dragging = false;
        if (m_delegate)
            m_delegate->scrollViewDidEndDragging(*this);
    }
    settle({});
}

// The limit here lies above dragSlop, so a touch handed over at 12 points starts dragging with its
// first touchMoved.
bool ScrollView::wantsDrag(Point delta) const
{
    if (!m_scrollEnabled)
        return false;
    Point maximum = maximumOffset();
    return (maximum.x > 0 && std::fabs(delta.x) > transferSlop) || (maximum.y > 0 && std::fabs(delta.y) > transferSlop);
}

void ScrollView::paintOverSubviews(Painter& painter) const
{
    // The indicators show only while the content moves.
    if (!m_dragging && !m_animation)
        return;
    const Color ink = Color::of(StyleColor::ScrollIndicator);
    constexpr float thickness = 5;
    constexpr float inset = 2;
    Point maximum = maximumOffset();
    Rect b = bounds();
    // Gives a bar's place and size. A length of 476 for content of 960 makes a bar of about 236,
    // and halfway through it sits at 120. Very long content still gets 20 points, and past an edge
    // the bar stays at its end.
    auto bar = [](float length, float content, float offset, float maximum) {
        float size = std::max(20.f, length * length / std::max(content, length));
        float fraction = maximum > 0 ? std::clamp(offset / maximum, 0.f, 1.f) : 0.f;
        return std::pair { fraction * (length - size), size };
    };
    if (m_showsVertical && maximum.y > 0) {
        float length = b.height - 2 * inset;
        auto [at, size] = bar(length, m_contentSize.height, m_contentOffset.y, maximum.y);
        painter.fillRoundedRect({ b.width - thickness - 1, inset + at, thickness, size }, thickness / 2, ink);
    }
    if (m_showsHorizontal && maximum.x > 0) {
        float length = b.width - 2 * inset;
        auto [at, size] = bar(length, m_contentSize.width, m_contentOffset.x, maximum.x);
        painter.fillRoundedRect({ inset + at, b.height - thickness - 1, size, thickness }, thickness / 2, ink);
    }
}

std::string ScrollView::describe() const
{
    std::string text = "offset " + toString(m_contentOffset) + " content " + toString(m_contentSize);
    // Only departures from the defaults are named: paging on, scrolling off.
    if (m_pagingEnabled)
        text += " paging";
    if (!m_scrollEnabled)
        text += " fixed";
    return text;
}

}
