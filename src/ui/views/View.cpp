/*
 * Keeps the tree of views and walks it for painting, hit testing, coordinates and inherited
 * settings. A view owns its subviews and points back to its superview without owning it; only the
 * root stores the window, so window() climbs to find it. The order in m_subviews is the drawing
 * order, and hit testing runs through it backwards. Whatever the window holds of a view must be
 * released while the view is still linked, since that release finds the window by the same climb.
 */
#include "ui/views/View.h"
#include "base/Assert.h"
#include "ui/graphics/Style.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/TextInput.h"
#include "ui/views/Window.h"

#include <algorithm>

namespace tamril::ui {

namespace {

// A view that hides gives up the keyboard and the focus; a touch on it goes on to its end.
void resignInside(View& view)
{
    Window* window = view.window();
    if (!window)
        return;
    window->focusChain().viewWillLeave(view);
    // isDescendantOf() counts the view itself, so this covers both a hidden input and one nested
    // deep inside a hidden view.
    if (window->firstResponder() && window->firstResponder()->isDescendantOf(view))
        window->setFirstResponder(nullptr);
}

// Whatever the window keeps of a view leaving it (the keyboard, the touch, the focus) goes now,
// while the view is still there: nothing the window holds can outlive its place in the tree.
void willLeave(View& view)
{
    if (Window* window = view.window())
        window->viewWillLeave(view);
}

}

View::View(Rect frame)
    : m_frame(frame)
{
}

View::~View() = default;

void View::setFrame(const Rect& frame)
{
    if (m_frame == frame)
        return;
    // Compared before m_frame is overwritten, while layoutSubviews() runs after it and sees the
    // new size. A mere move needs no layout, as subviews are placed relative to this view.
    bool resized = m_frame.size() != frame.size();
    m_frame = frame;
    if (resized)
        layoutSubviews();
    setNeedsDisplay();
}

void View::setBackgroundColor(Color color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    setNeedsDisplay();
}

void View::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    // Done while m_hidden is still false, so the resign hooks run before the view counts as
    // hidden.
    if (hidden)
        resignInside(*this);
    m_hidden = hidden;
    setNeedsDisplay();
}

void View::setAlpha(float alpha)
{
    // Clamped before the comparison, so setting 1.5 on an opaque view is no change.
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (m_alpha == alpha)
        return;
    m_alpha = alpha;
    setNeedsDisplay();
}

void View::setCornerRadius(float radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    setNeedsDisplay();
}

View& View::addSubview(std::unique_ptr<View> view)
{
    return insertSubview(std::move(view), m_subviews.size());
}

View& View::insertSubview(std::unique_ptr<View> view, size_t index)
{
    TAMRIL_ASSERT(view);
    // Taken before the pointer is moved into the list; the view itself stays at its address, so
    // the reference remains good.
    View& added = *view;
    // One superview each, and no view inside itself: the tree stays a tree.
    TAMRIL_ASSERT(!added.m_superview && !added.m_window);
    TAMRIL_ASSERT(!isDescendantOf(added));
    // Read before linking, since afterwards the view may inherit another answer. A view with no
    // direction of its own goes from left-to-right to right-to-left under such a parent and must
    // be told.
    const LayoutDirection before = added.layoutDirection();
    added.setSuperview(this);
    // An index past the end appends: 9 among 3 subviews becomes 3.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    if (added.layoutDirection() != before)
        added.propagateDirectionChange();
    // Comes after the direction notice, so didMoveToWindow() already finds the inherited direction
    // settled.
    if (window())
        added.propagateWindowChange();
    setNeedsDisplay();
    return added;
}

// Hands ownership to the caller; dropping the result destroys the view. A view without a superview
// gives nullptr and stays with its present owner.
std::unique_ptr<View> View::removeFromSuperview()
{
    if (!m_superview)
        return nullptr;
    // Must come before the link is cut: window() would find nothing afterwards.
    willLeave(*this);
    auto& siblings = m_superview->m_subviews;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& v) { return v.get() == this; });
    TAMRIL_ASSERT(it != siblings.end()); // a view is among its superview's subviews
    if (it == siblings.end())
        return nullptr;
    // Taken out of the slot before erase(), which would otherwise destroy the view this method is
    // running on.
    std::unique_ptr<View> self = std::move(*it);
    siblings.erase(it);
    m_superview->setNeedsDisplay();
    // Asked of the superview while the link still exists. The notice goes out after the cut, so
    // didMoveToWindow() sees no window.
    bool wasInWindow = m_superview->window() != nullptr;
    m_superview = nullptr;
    if (wasInWindow)
        propagateWindowChange();
    return self;
}

void View::removeAllSubviews()
{
    if (m_subviews.empty())
        return;
    // Every child is released from the window before the first is unlinked or destroyed.
    for (auto& child : m_subviews)
        willLeave(*child);
    // Moved out first so that a destructor finds the list already consistent.
    auto children = std::move(m_subviews);
    m_subviews.clear();
    // The children are destroyed just below; without a superview, a destructor that climbs the
    // tree stops at its own view.
    for (auto& child : children)
        child->m_superview = nullptr;
    children.clear();
    setNeedsDisplay();
}

// Searches depth first, this view before its subviews, so the first match wins when a tag is used
// twice.
View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (auto& child : m_subviews)
        if (View* found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

Window* View::window() const
{
    const View* view = this;
    while (view->m_superview)
        view = view->m_superview;
    return view->m_window;
}

bool View::isDescendantOf(const View& ancestor) const
{
    for (const View* view = this; view; view = view->m_superview)
        if (view == &ancestor)
            return true;
    return false;
}

Point View::convertToWindow(Point local) const
{
    Point p = local;
    for (const View* view = this; view; view = view->m_superview) {
        // Each level adds its frame's origin and then the superview's content origin. A child at y
        // 20 in a view at y 50 whose content origin is -30 lands at 20 - 30 + 50 = 40.
        p = p + view->m_frame.origin();
        if (view->m_superview)
            p = p + view->m_superview->contentOrigin();
    }
    return p;
}

Point View::convertFromWindow(Point windowPoint) const
{
    // Enough because views are only shifted, not scaled or turned: taking away where the local
    // origin lands undoes the conversion.
    return windowPoint - convertToWindow({ 0, 0 });
}

Rect View::frameInWindow() const
{
    Point origin = convertToWindow({ 0, 0 });
    return { origin.x, origin.y, m_frame.width, m_frame.height };
}

View* View::hitTest(Point point)
{
    // `point` is in this view's own coordinates. A view that fails here shuts out its whole
    // subtree, including a subview that reaches outside it.
    if (m_hidden || m_alpha <= 0.01f || !m_userInteractionEnabled || !pointInside(point))
        return nullptr;
    Point origin = contentOrigin();
    // Last drawn is asked first, so the subview on top gets the touch.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View& child = **it;
        // The reverse of the shifts in render(): point 50, content origin -30 and a child at 60
        // give 50 + 30 - 60 = 20.
        Point local = point - origin - child.m_frame.origin();
        if (View* hit = child.hitTest(local))
            return hit;
    }
    return this;
}

void View::render(Painter& painter) const
{
    if (m_hidden || m_alpha <= 0)
        return;
    // Paired with the restore at the end, so that the shift, opacity and clip do not reach this
    // view's siblings.
    painter.save();
    painter.translate(m_frame.x, m_frame.y);
    if (m_alpha < 1)
        painter.setOpacity(m_alpha);
    Rect local = bounds();
    if (clipsToBounds())
        painter.clip(local, m_cornerRadius);
    if (!m_backgroundColor.isClear()) {
        if (m_cornerRadius > 0)
            painter.fillRoundedRect(local, m_cornerRadius, m_backgroundColor);
        else
            painter.fillRect(local, m_backgroundColor);
    }
    paint(painter);
    if (!m_subviews.empty()) {
        Point origin = contentOrigin();
        bool moved = origin.x != 0 || origin.y != 0;
        // A second save, so that paintOverSubviews() draws at the view's own origin and does not
        // move with the content.
        if (moved) {
            painter.save();
            painter.translate(origin.x, origin.y);
        }
        // What a clipping view cannot show is not drawn at all: ten pages, one on screen.
        Rect visible = local.translated(-origin.x, -origin.y);
        for (auto& child : m_subviews) {
            // Only a clipping view may skip, as others show subviews beyond their bounds. With a
            // width of 100 and a content origin of -300, x from 300 to 400 is visible and a page
            // at 0 to 100 is left out.
            if (clipsToBounds() && !child->m_frame.intersects(visible))
                continue;
            child->render(painter);
        }
        if (moved)
            painter.restore();
    }
    paintOverSubviews(painter);
    painter.restore();
}

AccessibleInfo View::accessibleInfo() const
{
    AccessibleInfo info;
    // Without a group name the info stays as constructed, with no role or name set here.
    if (m_accessibleGroupName.empty())
        return info;
    info.role = AccessibleRole::Group;
    info.name = m_accessibleGroupName;
    info.frame = bounds();
    return info;
}

bool View::accessibleAction(int part, AccessibleAction action)
{
    Key key;
    switch (action) {
    case AccessibleAction::Press: key = Key::Return; break;
    case AccessibleAction::Increment: key = Key::Up; break;
    case AccessibleAction::Decrement: key = Key::Down; break;
    default: return false; // a row's edits are its table's
    }
    // Actions take the same path as keys, so a view that handles focusKey() answers both. A
    // negative part becomes 0.
    return focusKey(std::max(part, 0), key);
}

// No view or area is passed on: the request goes to the main run loop as a whole.
void View::setNeedsDisplay() const { RunLoop::main().setNeedsDisplay(); }

std::string View::dump(int depth) const
{
    // Two spaces for each level, then one line per view with its subviews below it; only settings
    // that differ from the usual are added.
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += className();
    line += " " + toString(m_frame);
    std::string state = describe();
    if (!state.empty())
        line += " " + state;
    if (m_tag != 0)
        line += " tag " + std::to_string(m_tag);
    if (m_directionSet)
        line += m_layoutDirection == LayoutDirection::RightToLeft ? " right-to-left" : " left-to-right";
    if (m_hidden)
        line += " hidden";
    if (m_alpha < 1)
        line += " alpha " + formatPoints(m_alpha);
    line += "\n";
    for (auto& child : m_subviews)
        line += child->dump(depth + 1);
    return line;
}

// Sets the link alone; the list of subviews and the notices are up to the caller.
void View::setSuperview(View* superview) { m_superview = superview; }

void View::setWindow(Badge<Window>, Window* window)
{
    TAMRIL_ASSERT(!m_superview); // only a tree's root knows its window
    m_window = window;
}

LayoutDirection View::layoutDirection() const
{
    // The nearest view with a direction of its own decides, starting with this one.
    for (const View* view = this; view; view = view->m_superview)
        if (view->m_directionSet)
            return view->m_layoutDirection;
    return LayoutDirection::LeftToRight;
}

void View::setLayoutDirection(LayoutDirection direction)
{
    // Compared with the direction in force, inherited or not: setting what is already inherited
    // pins it for this subtree without a notice.
    const LayoutDirection before = layoutDirection();
    m_directionSet = true;
    m_layoutDirection = direction;
    if (before != direction)
        propagateDirectionChange();
}

Rect View::mirrored(const Rect& rect) const
{
    if (!isRightToLeft())
        return rect;
    // Measures from the right edge instead: in a view 100 wide, x 10 with width 30 becomes 60.
    return { m_frame.width - rect.x - rect.width, rect.y, rect.width, rect.height };
}

void View::propagateDirectionChange()
{
    layoutDirectionDidChange();
    // Counted by index, as a hook that adds subviews can move the vector's storage and would break
    // an iterator. A subview with its own direction is skipped along with its subtree, since
    // nothing changes there.
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (!m_subviews[i]->m_directionSet)
            m_subviews[i]->propagateDirectionChange();
    setNeedsDisplay();
}

void View::propagateWindowChange()
{
    // The view hears of the change before its subviews do, and subviews it adds at the end in this
    // hook are still reached by the loop.
    didMoveToWindow();
    for (size_t i = 0; i < m_subviews.size(); ++i)
        m_subviews[i]->propagateWindowChange();
}

}
