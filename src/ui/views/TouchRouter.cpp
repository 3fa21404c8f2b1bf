#include "ui/views/TouchRouter.h"

#include "base/Assert.h"
#include "ui/platform/Clock.h"
#include "ui/views/ScrollView.h"
#include "ui/views/Window.h"

#include <cmath>

namespace tamril::ui {

namespace {

// How far a wheel or touchpad must turn before the pages move by one: a notch of most wheels.
constexpr float wheelPagePoints = 40;

}

View* TouchRouter::touchTarget() const
{
    // viewWillLeave() let go of it before it could leave the tree.
    TAMRIL_ASSERT(!m_touchTarget || m_window.contains(m_touchTarget));
    return m_touchTarget;
}

void TouchRouter::viewWillLeave(const View& view)
{
    if (m_offered && m_offered->isDescendantOf(view))
        m_offered = nullptr;
    if (m_touchTarget && m_touchTarget->isDescendantOf(view)) {
        m_touchTarget->touchCancelled();
        m_touchTarget = nullptr;
    }
}

void TouchRouter::touchBegan(Point point)
{
    if (View* old = touchTarget())
        old->touchCancelled();
    m_touchTarget = nullptr;
    m_touchStart = point;
    m_touchStartTime = Clock::now();
    for (View* view = m_window.hitTest(point); view; view = view->superview()) {
        if (view == &m_window.rootView())
            break;
        const Touch touch { view->convertFromWindow(point), point, m_touchStartTime };
        // The view may be removed by its own handling: then viewWillLeave() forgets it.
        m_offered = view;
        const bool taken = view->touchBegan(touch);
        View* stayed = m_offered;
        m_offered = nullptr;
        if (taken) {
            m_touchTarget = stayed;
            break;
        }
    }
}

void TouchRouter::touchMoved(Point point)
{
    if (!touchTarget())
        return;
    const std::int64_t now = Clock::now();
    auto* scroll = dynamic_cast<ScrollView*>(m_touchTarget);
    if (scroll) {
        // A scroll view has the first say about a touch it holds.
        scroll->touchMoved({ scroll->convertFromWindow(point), point, now });
        if (!m_touchTarget || scroll->isDragging())
            return;
    }
    // A view that holds its touch (a slider's thumb, a row being moved) keeps it.
    if (!m_touchTarget->holdsTouch()) {
        for (View* ancestor = m_touchTarget->superview(); ancestor && ancestor != &m_window.rootView();
             ancestor = ancestor->superview()) {
            auto* candidate = dynamic_cast<ScrollView*>(ancestor);
            if (!candidate || !candidate->wantsDrag(point - m_touchStart))
                continue;
            m_touchTarget->touchCancelled();
            m_touchTarget = candidate;
            candidate->touchBegan({ candidate->convertFromWindow(m_touchStart), m_touchStart, m_touchStartTime });
            candidate->touchMoved({ candidate->convertFromWindow(point), point, now });
            return;
        }
    }
    if (!scroll)
        m_touchTarget->touchMoved({ m_touchTarget->convertFromWindow(point), point, now });
}

void TouchRouter::touchEnded(Point point)
{
    View* target = touchTarget();
    m_touchTarget = nullptr;
    if (target)
        target->touchEnded({ target->convertFromWindow(point), point, Clock::now() });
}

void TouchRouter::touchCancelled()
{
    View* target = touchTarget();
    m_touchTarget = nullptr;
    if (target)
        target->touchCancelled();
}

void TouchRouter::wheel(Point point, Point delta, bool continuous, bool shifted)
{
    if (delta.x == 0 && delta.y == 0)
        return;
    if (shifted) {
        // Some desktops turn a shifted wheel sideways; either way, down and right page on.
        const bool sideways = std::fabs(delta.x) > std::fabs(delta.y);
        const float down = sideways ? delta.x : delta.y;
        if (int pages = wheelPages({ 0, -down }, continuous))
            m_window.screenKey(pages > 0 ? Key::PageDown : Key::PageUp);
        return;
    }
    View* hit = m_window.hitTest(point);
    for (View* view = hit; view && view != &m_window.rootView(); view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        if (scroll->isPagingEnabled()) {
            pageByWheel(*scroll, delta, continuous);
            return;
        }
        if (scroll->scrollByWheel(delta))
            return;
    }
    // The pointer rests on no list: the pages of the shown screen turn, as the arrow keys do.
    if (ScrollView* pages = m_window.visiblePagingScrollView())
        pageByWheel(*pages, delta, continuous);
}

void TouchRouter::wheelEnded()
{
    m_wheelAccumulated = 0;
    m_wheelPaged = false;
}

void TouchRouter::pageByWheel(ScrollView& scroll, Point delta, bool continuous)
{
    // The pages run right to left: down (the way one reads on) goes to the next page, which
    // lies to the left; a sideways turn goes the way it points.
    if (int pages = wheelPages(delta, continuous))
        scroll.scrollByPage(pages, true);
}

int TouchRouter::wheelPages(Point delta, bool continuous)
{
    if (m_wheelPaged)
        return 0;
    const bool sideways = std::fabs(delta.x) > std::fabs(delta.y);
    m_wheelAccumulated += sideways ? delta.x : -delta.y;
    if (std::fabs(m_wheelAccumulated) < wheelPagePoints)
        return 0;
    const int pages = m_wheelAccumulated > 0 ? 1 : -1;
    m_wheelAccumulated = 0;
    m_wheelPaged = continuous;
    return pages;
}

}
