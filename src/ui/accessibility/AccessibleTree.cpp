#include "ui/accessibility/AccessibleTree.h"

#include "ui/controllers/NavigationBar.h"
#include "ui/views/AlertView.h"
#include "ui/views/ScrollView.h"
#include "ui/views/TableView.h"
#include "ui/views/TextInput.h"
#include "ui/views/Window.h"
#include "ui/views/WindowLayer.h"

#include <algorithm>

namespace tamril::ui {

namespace {

bool visible(const View& view) { return !view.isHidden() && view.alpha() > 0.01f; }

// A scroll view the user scrolls, which brings what it holds into sight (not a paging one,
// whose other pages are other screens' worth).
bool scrollsIntoSight(const View& view)
{
    auto* scroll = dynamic_cast<const ScrollView*>(&view);
    return scroll && scroll->isScrollEnabled() && !scroll->isPagingEnabled();
}

// Out of sight inside a clipping ancestor: another page of the main screen, a row scrolled away
// (unless `reachable`: then a row that scrolling brings back counts as where its scroller is).
bool clippedAway(const View& view, bool reachable)
{
    Rect frame = view.frameInWindow();
    for (const View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (reachable && scrollsIntoSight(*ancestor)) {
            frame = ancestor->frameInWindow();
            continue;
        }
        if (ancestor->clipsToBounds() && !frame.intersects(ancestor->frameInWindow()))
            return true;
    }
    return false;
}

// A table's cells: the row it shows, in the table that shows it.
std::pair<TableView*, std::optional<IndexPath>> rowOf(const View& view)
{
    auto* cell = dynamic_cast<const TableViewCell*>(&view);
    if (!cell)
        return { nullptr, std::nullopt };
    for (View* v = cell->superview(); v; v = v->superview())
        if (auto* table = dynamic_cast<TableView*>(v))
            return { table, table->indexPathForCell(*cell) };
    return { nullptr, std::nullopt };
}

AccessibleInfo infoOf(const AccessibleTree::Element& element)
{
    return element.part < 0 ? element.view->accessibleInfo() : element.view->accessiblePart(element.part);
}

bool isElement(const View& view) { return view.accessibleInfo().role != AccessibleRole::None; }

// A screen's bar (its name and buttons) reads before what it is over, as a sighted user reads
// top down; it is drawn last, above the content.
std::vector<View*> inReadingOrder(const View& view)
{
    std::vector<View*> out;
    for (auto& child : view.subviews())
        out.push_back(child.get());
    std::stable_partition(out.begin(), out.end(), [](View* v) { return dynamic_cast<NavigationBar*>(v) != nullptr; });
    return out;
}

}

View* AccessibleTree::screen() const { return m_window.topLayer(); }

void AccessibleTree::collect(View& view, std::vector<Element>& out) const
{
    if (!visible(view) || clippedAway(view, true))
        return;
    if (isElement(view)) {
        out.push_back({ &view, -1 });
        return;
    }
    for (int part = 0; part < view.accessibleParts(); ++part)
        out.push_back({ &view, part });
    for (View* child : inReadingOrder(view))
        collect(*child, out);
}

std::vector<AccessibleTree::Element> AccessibleTree::children(std::optional<Element> parent) const
{
    std::vector<Element> out;
    if (!parent) {
        if (View* shown = screen())
            collect(*shown, out);
        if (AlertView* alert = m_window.visibleAlert())
            collect(*alert, out);
        return out;
    }
    if (parent->part >= 0 || !isShown(*parent))
        return out;
    View& view = *parent->view;
    if (auto* table = dynamic_cast<TableView*>(&view))
        table->makeAllCells();
    for (int part = 0; part < view.accessibleParts(); ++part)
        out.push_back({ &view, part });
    const AccessibleRole role = view.accessibleInfo().role;
    for (View* child : inReadingOrder(view)) {
        // A cell reads its labels as its own name.
        if (role == AccessibleRole::Cell && dynamic_cast<const Label*>(child))
            continue;
        collect(*child, out);
    }
    // A table's cells are made in any order; they read top to bottom.
    if (role == AccessibleRole::Table)
        std::stable_sort(out.begin(), out.end(), [](const Element& a, const Element& b) {
            return a.view->frameInWindow().y < b.view->frameInWindow().y;
        });
    return out;
}

std::optional<AccessibleTree::Element> AccessibleTree::parent(const Element& element) const
{
    if (element.part >= 0 && isElement(*element.view))
        return Element { element.view, -1 };
    for (View* ancestor = element.view->superview(); ancestor; ancestor = ancestor->superview())
        if (isElement(*ancestor))
            return Element { ancestor, -1 };
    return std::nullopt;
}

bool AccessibleTree::isShown(const Element& element) const
{
    if (!element.view || !m_window.contains(element.view))
        return false;
    const View* top = screen();
    const View* alert = m_window.visibleAlert();
    if (!(top && element.view->isDescendantOf(*top)) && !(alert && element.view->isDescendantOf(*alert)))
        return false;
    for (const View* v = element.view; v; v = v->superview())
        if (!visible(*v))
            return false;
    if (element.part >= element.view->accessibleParts())
        return false;
    return !clippedAway(*element.view, true);
}

AccessibleInfo AccessibleTree::info(const Element& element) const
{
    AccessibleInfo info = infoOf(element);
    const Point origin = element.view->convertToWindow(info.frame.origin());
    info.frame = { origin.x, origin.y, info.frame.width, info.frame.height };
    info.offscreen = clippedAway(*element.view, false);
    if (element.part < 0)
        if (auto [table, path] = rowOf(*element.view); table && path)
            info.actions = table->rowActions(*path);
    if (info.name.empty() && element.part < 0) {
        for (View* ancestor = element.view->superview(); ancestor; ancestor = ancestor->superview()) {
            AccessibleInfo around = ancestor->accessibleInfo();
            if (around.role == AccessibleRole::Cell) {
                info.name = around.name;
                break;
            }
            if (around.role != AccessibleRole::None)
                break;
        }
        if (info.name.empty() && info.role == AccessibleRole::TextField)
            info.name = info.description; // the search field: its hint is all it has
    }
    return info;
}

std::optional<AccessibleTree::Element> AccessibleTree::focused() const
{
    const FocusChain::Stop* stop = m_window.focusChain().focused();
    if (!stop) {
        if (TextInput* input = m_window.firstResponder())
            return Element { input, -1 };
        return std::nullopt;
    }
    if (auto* table = dynamic_cast<TableView*>(stop->view); table && table->focusedRow()) {
        if (TableViewCell* cell = table->cellForRowAtIndexPath(*table->focusedRow()))
            return Element { cell, -1 };
    }
    // A part where the stop stands for one (a bar's button, the tab of the page shown), else
    // the view itself.
    const int part = stop->view->accessibleParts() > 0 ? stop->view->accessiblePartOfStop(stop->index) : -1;
    if (part >= 0 && part < stop->view->accessibleParts())
        return Element { stop->view, part };
    if (isElement(*stop->view))
        return Element { stop->view, -1 };
    return std::nullopt;
}

bool AccessibleTree::isFocused(const Element& element) const
{
    auto focus = focused();
    return focus && *focus == element;
}

bool AccessibleTree::perform(const Element& element, AccessibleAction action) const
{
    if (!isShown(element))
        return false;
    // A cell is chosen, deleted and moved through its table, as the keyboard does.
    if (auto [table, path] = rowOf(*element.view); table && path && element.part < 0) {
        if (action != AccessibleAction::Press)
            return table->performRowAction(*path, action);
        table->selectRowAtIndexPath(*path, false);
        if (table->tableDelegate())
            table->tableDelegate()->didSelectRowAtIndexPath(*table, *path);
        return true;
    }
    return element.view->accessibleAction(element.part, action);
}

}
