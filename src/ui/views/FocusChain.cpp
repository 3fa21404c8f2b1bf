#include "ui/views/FocusChain.h"

#include "base/Assert.h"
#include "ui/graphics/Painter.h"
#include "ui/graphics/Style.h"
#include "ui/views/AlertView.h"
#include "ui/views/ScrollView.h"
#include "ui/views/TableView.h"
#include "ui/views/TextInput.h"
#include "ui/views/Window.h"
#include "ui/views/WindowLayer.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace tamril::ui {

namespace {

constexpr float ringOutset = 2;
// Stops whose tops lie this close stand on one line.
constexpr float lineTolerance = 8;

bool shown(const View& view)
{
    return !view.isHidden() && view.alpha() > 0.01f && view.isUserInteractionEnabled();
}

void collect(View& view, std::vector<FocusChain::Stop>& out)
{
    if (!shown(view))
        return;
    for (int i = 0; i < view.focusStops(); ++i)
        out.push_back({ &view, i });
    for (auto& child : view.subviews())
        collect(*child, out);
}

Rect inWindow(const FocusChain::Stop& stop)
{
    Rect rect = stop.view->focusRect(stop.index);
    Point origin = stop.view->convertToWindow(rect.origin());
    return { origin.x, origin.y, rect.width, rect.height };
}

}

std::vector<FocusChain::Stop> FocusChain::stops() const
{
    std::vector<Stop> out;
    if (AlertView* alert = m_window.visibleAlert())
        collect(*alert, out);
    else if (WindowLayer* layer = m_window.topLayer())
        collect(*layer, out);
    struct Placed {
        Rect rect;
        float shownY; // a stop scrolled out of sight stands at the edge it went past
        Stop stop;
    };
    std::vector<Placed> placed;
    for (auto& stop : out) {
        const Rect rect = inWindow(stop);
        float shownY = rect.y;
        auto* own = dynamic_cast<ScrollView*>(stop.view); // a table's stop is one of its rows
        if (ScrollView* scroll = own && own->isScrollEnabled() && !own->isPagingEnabled() ? own : scrollerOf(stop)) {
            const Rect seen = scroll->frameInWindow();
            shownY = std::clamp(rect.y, seen.y, std::max(seen.y, seen.maxY() - 1));
        }
        placed.push_back({ rect, shownY, stop });
    }
    std::stable_sort(placed.begin(), placed.end(), [](auto& a, auto& b) {
        return a.shownY != b.shownY ? a.shownY < b.shownY : a.rect.y < b.rect.y;
    });
    // Within a line, right to left.
    for (size_t start = 0; start < placed.size();) {
        size_t end = start + 1;
        while (end < placed.size() && placed[end].shownY - placed[start].shownY < lineTolerance
            && std::abs(placed[end].rect.y - placed[start].rect.y) < lineTolerance)
            ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start), placed.begin() + static_cast<std::ptrdiff_t>(end),
            [](auto& a, auto& b) { return a.rect.maxX() > b.rect.maxX(); });
        start = end;
    }
    out.clear();
    for (auto& p : placed)
        out.push_back(p.stop);
    return out;
}

const FocusChain::Stop* FocusChain::focused() const
{
    if (!m_focused.view)
        return nullptr;
    // viewWillLeave() let go of it before it could leave the tree.
    TAMRIL_ASSERT(m_window.contains(m_focused.view));
    if (m_focused.index >= m_focused.view->focusStops())
        return nullptr;
    for (const View* v = m_focused.view; v; v = v->superview())
        if (!shown(*v))
            return nullptr;
    // Only on the shown screen; a focus below an alert comes back once it closes.
    const View* scope = m_window.visibleAlert();
    if (!scope)
        scope = m_window.topLayer();
    if (!scope || !m_focused.view->isDescendantOf(*scope))
        return nullptr;
    return &m_focused;
}

View* FocusChain::focusedView() const
{
    const Stop* stop = focused();
    return stop ? stop->view : nullptr;
}

void FocusChain::focus(Stop stop, bool showRing)
{
    const Stop* old = focused();
    const bool changed = !old || !(*old == stop);
    m_focused = stop;
    m_ringVisible = showRing;
    if (!changed) {
        stop.view->setNeedsDisplay();
        return;
    }
    stop.view->didGainFocus(stop.index);
    // Typing goes where the focus is.
    auto* input = dynamic_cast<TextInput*>(stop.view);
    if (input)
        input->becomeFirstResponder();
    else if (m_window.firstResponder())
        m_window.setFirstResponder(nullptr);
    // A stop scrolled out of sight comes into view.
    Rect rect = stop.view->focusRect(stop.index);
    for (View* v = stop.view; v && v->superview(); v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v->superview());
        if (!scroll || scroll->isPagingEnabled() || !scroll->isScrollEnabled())
            continue;
        Point origin = v == stop.view ? rect.origin() : Point {};
        Point inContent = stop.view->convertToWindow(origin) - scroll->convertToWindow({}) - scroll->contentOrigin();
        scroll->scrollRectToVisible({ inContent.x, inContent.y, rect.width, rect.height }, false);
        break;
    }
    m_window.focusDidChange();
    stop.view->setNeedsDisplay();
}

void FocusChain::focusFirst(const View* content)
{
    std::vector<Stop> chain = stops();
    auto first = std::find_if(chain.begin(), chain.end(), [&](const Stop& stop) {
        return content && stop.view->isDescendantOf(*content);
    });
    if (first == chain.end())
        first = chain.begin();
    if (first != chain.end())
        focus(*first, m_ringVisible);
}

void FocusChain::clear()
{
    if (!m_focused.view)
        return;
    m_focused = {};
    m_ringVisible = false;
    m_window.rootView().setNeedsDisplay();
}

// The scroll view that moves the stop: its rows out of sight are not made yet, so their stops
// come only as it scrolls on.
ScrollView* FocusChain::scrollerOf(const Stop& stop)
{
    for (View* v = stop.view->superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v); scroll && scroll->isScrollEnabled() && !scroll->isPagingEnabled())
            return scroll;
    return nullptr;
}

// Before the focus leaves a scroll view, it scrolls on a row at a time toward the content not
// yet seen; the first stop that comes into sight is the next one.
bool FocusChain::advanceWithin(ScrollView& scroll, const Stop& current, int direction)
{
    // Only a table makes its rows as they come into view.
    if (!dynamic_cast<TableView*>(&scroll))
        return false;
    constexpr float step = 44;
    const Point start = scroll.contentOffset();
    for (int i = 0; i < 100; ++i) {
        const Point offset = scroll.contentOffset();
        const float target = std::clamp(offset.y + static_cast<float>(direction) * step, 0.f, scroll.maximumOffset().y);
        if (target == offset.y)
            break;
        scroll.setContentOffset({ offset.x, target });
        std::vector<Stop> chain = stops();
        auto at = std::find(chain.begin(), chain.end(), current);
        if (at == chain.end())
            break;
        if (direction > 0 ? at + 1 == chain.end() : at == chain.begin())
            continue;
        const Stop& next = direction > 0 ? *(at + 1) : *(at - 1);
        if (next.view->isDescendantOf(scroll)) {
            focus(next, true);
            return true;
        }
    }
    // Nothing more in it: it stays as it was while the focus leaves.
    scroll.setContentOffset(start);
    return false;
}

void FocusChain::advance(int direction)
{
    std::vector<Stop> chain = stops();
    if (chain.empty())
        return;
    const Stop* current = focused();
    if (current) {
        const Stop here = *current;
        auto at = std::find(chain.begin(), chain.end(), here);
        ScrollView* scroll = scrollerOf(here);
        if (at != chain.end() && scroll) {
            const bool edge = direction > 0 ? at + 1 == chain.end() : at == chain.begin();
            const bool leaves = edge || !(direction > 0 ? *(at + 1) : *(at - 1)).view->isDescendantOf(*scroll);
            if (leaves && advanceWithin(*scroll, here, direction))
                return;
            chain = stops();
            current = focused();
        }
    }
    auto at = current ? std::find(chain.begin(), chain.end(), *current) : chain.end();
    size_t next;
    const size_t count = chain.size();
    if (at == chain.end())
        next = direction > 0 ? 0 : count - 1;
    else
        next = (static_cast<size_t>(at - chain.begin()) + count + static_cast<size_t>(direction > 0 ? 1 : count - 1)) % count;
    // Coming into a scroll view from outside: from its start going on, from its end going back,
    // whose rows may not be made yet.
    if (ScrollView* scroll = scrollerOf(chain[next]); scroll && !(current && current->view->isDescendantOf(*scroll))) {
        const Point offset = scroll->contentOffset();
        const float edge = direction > 0 ? 0 : scroll->maximumOffset().y;
        if (edge != offset.y) {
            scroll->setContentOffset({ offset.x, edge });
            chain = stops();
            std::vector<Stop> inside;
            for (auto& stop : stops())
                if (stop.view->isDescendantOf(*scroll))
                    inside.push_back(stop);
            if (!inside.empty()) {
                focus(direction > 0 ? inside.front() : inside.back(), true);
                return;
            }
        }
    }
    focus(chain[next], true);
}

bool FocusChain::key(Key key)
{
    const Stop* stop = focused();
    if (!stop)
        return false;
    Stop target = *stop;
    const bool used = target.view->focusKey(target.index, key);
    // The key may have taken the view out of the window, which asked for its repaint then.
    if (used)
        m_window.rootView().setNeedsDisplay();
    return used;
}

void FocusChain::hideRing()
{
    if (!m_ringVisible)
        return;
    m_ringVisible = false;
    m_window.rootView().setNeedsDisplay();
}

void FocusChain::paintRing(Painter& painter) const
{
    if (!isRingVisible())
        return;
    Rect rect = inWindow(m_focused).inset(-ringOutset, -ringOutset);
    painter.strokeRoundedRect(rect, Style::current().focusRingRadius, Color::of(StyleColor::FocusRing), Style::current().focusRingWidth);
}

void FocusChain::focusAlert(Stop stop)
{
    const bool inAlert = m_focused.view && dynamic_cast<AlertView*>(m_focused.view);
    if (!inAlert) {
        m_underAlert = m_focused;
        m_ringUnderAlert = m_ringVisible;
    }
    focus(stop, m_ringVisible);
}

void FocusChain::viewWillLeave(const View& view)
{
    if (m_underAlert.view && m_underAlert.view->isDescendantOf(view))
        m_underAlert = {};
    if (!m_focused.view || !m_focused.view->isDescendantOf(view))
        return;
    m_focused = {};
    // The last alert closing gives the focus back to where it was before the first.
    if (dynamic_cast<const AlertView*>(&view) && m_underAlert.view) {
        const Stop back = std::exchange(m_underAlert, {});
        m_focused = back;
        m_ringVisible = m_ringUnderAlert;
        if (auto* input = dynamic_cast<TextInput*>(back.view))
            input->becomeFirstResponder();
    }
}

}
