#include "ui/FocusChain.h"

#include "ui/AlertView.h"
#include "ui/Painter.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"
#include "ui/Window.h"
#include "ui/WindowLayer.h"

#include <algorithm>
#include <cmath>

namespace tamril::ui {

namespace {

const Color ringColor { 66, 107, 242, 220 };
constexpr float ringWidth = 3;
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
    std::vector<std::pair<Rect, Stop>> placed;
    for (auto& stop : out)
        placed.emplace_back(inWindow(stop), stop);
    std::stable_sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.first.y < b.first.y; });
    // Within a line, right to left.
    for (size_t start = 0; start < placed.size();) {
        size_t end = start + 1;
        while (end < placed.size() && placed[end].first.y - placed[start].first.y < lineTolerance)
            ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start), placed.begin() + static_cast<std::ptrdiff_t>(end),
            [](auto& a, auto& b) { return a.first.maxX() > b.first.maxX(); });
        start = end;
    }
    out.clear();
    for (auto& [rect, stop] : placed)
        out.push_back(stop);
    return out;
}

const FocusChain::Stop* FocusChain::focused() const
{
    if (!m_focused.view || !m_window.contains(m_focused.view) || m_focused.index >= m_focused.view->focusStops())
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

void FocusChain::clear()
{
    if (!m_focused.view)
        return;
    m_focused = {};
    m_ringVisible = false;
    m_window.rootView().setNeedsDisplay();
}

void FocusChain::advance(int direction)
{
    std::vector<Stop> chain = stops();
    if (chain.empty())
        return;
    const Stop* current = focused();
    auto at = current ? std::find(chain.begin(), chain.end(), *current) : chain.end();
    size_t next;
    const size_t count = chain.size();
    if (at == chain.end())
        next = direction > 0 ? 0 : count - 1;
    else
        next = (static_cast<size_t>(at - chain.begin()) + count + static_cast<size_t>(direction > 0 ? 1 : count - 1)) % count;
    focus(chain[next], true);
}

bool FocusChain::key(Key key)
{
    const Stop* stop = focused();
    if (!stop)
        return false;
    Stop target = *stop;
    const bool used = target.view->focusKey(target.index, key);
    if (used && m_window.contains(target.view))
        target.view->setNeedsDisplay();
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
    painter.strokeRoundedRect(rect, 5, ringColor, ringWidth);
}

void FocusChain::viewWillLeave(const View& view)
{
    if (m_focused.view && m_window.contains(m_focused.view) && m_focused.view->isDescendantOf(view))
        m_focused = {};
}

}
