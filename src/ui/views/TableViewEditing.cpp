/*
 * Carries the table's editing state, kept in m_edit, from the first touch on a row's controls to
 * the changed order of rows. A drag starts in beginReorder, is followed by moveReorderedRow, and
 * finishes in endReorder, which either puts the rows back or hands over to commitMove. A timer
 * scrolls the list between touches and moves the lifted row along. The keyboard and accessibility
 * actions call commitMove directly, so it does not rely on a drag having taken place.
 */
#include "ui/graphics/Style.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/TableView.h"

#include <algorithm>

// The table's editing: the delete control and its confirmation, and moving a row by its grip,
// lifted above the others and scrolling the list while it is held at an edge.
namespace tamril::ui {

namespace {

constexpr float shadowRadius = 4;
constexpr float autoScrollEdge = 30;      // points from the visible top or bottom
constexpr float autoScrollMaxStep = 7;    // points a step, at the very edge
constexpr std::int64_t autoScrollStepMs = 16;

// One point wider than the row on each side and shifted down: a row from y 44 to 88 has its shadow
// from 46 to 92, showing 4 points below it.
Rect shadowFrame(const Rect& row) { return { row.x - 1, row.y + 2, row.width + 2, row.height + 2 }; }

}

void TableView::setEditing(bool editing, bool)
{
    if (m_editing == editing)
        return;
    // Stored before the check for a reload, so a switch made during one is kept even though no
    // cell is touched here.
    m_editing = editing;
    // The data source may switch editing on while it is asked for its counts.
    if (m_reloading)
        return;
    // The confirmation and a drag under way end before the cells change. The dragged row goes back
    // without the data source being told of a move.
    hideDeleteConfirmation();
    if (m_edit.reordering)
        endReorder(false);
    for (auto& [path, cell] : m_cells)
        configureEditing(*cell, path);
    setNeedsDisplay();
}

void TableView::configureEditing(TableViewCell& cell, IndexPath path)
{
    if (!m_editing) {
        cell.setEditing(false, EditingStyle::None, false);
        return;
    }
    // Without a delegate rows can be deleted, and without a data source they cannot be moved. The
    // keyboard and accessibility actions use the same defaults, so what a row shows and what it
    // accepts agree.
    EditingStyle style = m_delegate ? m_delegate->editingStyleForRowAtIndexPath(*this, path) : EditingStyle::Delete;
    bool movable = m_dataSource && m_dataSource->canMoveRowAtIndexPath(*this, path);
    cell.setEditing(true, style, movable);
}

// Where a row stands while another of its section is dragged. With row 1 held over row 3, rows 2
// and 3 show at 1 and 2; with row 3 held over row 1, rows 1 and 2 show at 2 and 3. The dragged row
// keeps its own path.
IndexPath TableView::displayedPath(IndexPath path) const
{
    if (!m_edit.reordering || !m_edit.target || path.section != m_edit.reordering->section)
        return path;
    int from = m_edit.reordering->row;
    int to = m_edit.target->row;
    if (from < to && path.row > from && path.row <= to)
        --path.row;
    else if (to < from && path.row >= to && path.row < from)
        ++path.row;
    return path;
}

void TableView::hideDeleteConfirmation()
{
    if (!m_edit.confirmingDelete)
        return;
    // The row may have no cell by now; the path is forgotten all the same.
    if (TableViewCell* cell = cellForRowAtIndexPath(*m_edit.confirmingDelete))
        cell->setShowsDeleteConfirmation(false);
    m_edit.confirmingDelete.reset();
}

Rect TableView::confirmationFrame() const
{
    TableViewCell* cell = m_edit.confirmingDelete ? cellForRowAtIndexPath(*m_edit.confirmingDelete) : nullptr;
    // The cell gives the frame in its own coordinates; adding the cell's origin puts it in those
    // of the rows. With nothing to confirm the result is an empty Rect.
    return cell ? cell->deleteConfirmationFrame().translated(cell->frame().x, cell->frame().y) : Rect {};
}

void TableView::beginReorder(IndexPath path, Point contentPoint)
{
    TableViewCell* cell = cellForRowAtIndexPath(path);
    if (!cell)
        return;
    m_edit.reordering = path;
    m_edit.target = path;
    // How far below the row's top the finger holds it. A touch at y 100 on a row starting at 88
    // gives 12, and keeping that distance stops the row from jumping to the finger.
    m_edit.touchOffset = contentPoint.y - cell->frame().y;
    // Kept in window coordinates, because the content slides under a finger that stays still while
    // the list scrolls.
    m_edit.lastTouch = convertToWindow(contentPoint - contentOffset());
    // Lifted above the other rows with a shadow under it, and opaque so that they do not show
    // through it.
    auto shadow = std::make_unique<View>(shadowFrame(cell->frame()));
    shadow->setBackgroundColor(Color::of(StyleColor::LiftedRowShadow));
    shadow->setCornerRadius(shadowRadius);
    shadow->setUserInteractionEnabled(false);
    m_edit.shadow = &addSubview(std::move(shadow));
    raiseLiftedRow();
    // The old background must be read before it is replaced; endReorder restores it.
    m_edit.savedBackground = cell->backgroundColor();
    cell->setBackgroundColor(Color::of(StyleColor::LiftedRow));
}

void TableView::raiseLiftedRow()
{
    TableViewCell* cell = m_edit.reordering ? cellForRowAtIndexPath(*m_edit.reordering) : nullptr;
    if (!cell)
        return;
    const auto& views = subviews();
    // The wanted order is the cell last and its shadow just before it. When that holds already,
    // nothing is taken out and added again.
    const bool onTop = views.back().get() == cell && (!m_edit.shadow || (views.size() >= 2 && views[views.size() - 2].get() == m_edit.shadow));
    if (onTop)
        return;
    // Adding a view again puts it on top, so the shadow goes first and the cell ends above it.
    for (View* lifted : { static_cast<View*>(m_edit.shadow), static_cast<View*>(cell) })
        if (lifted)
            if (auto owned = lifted->removeFromSuperview())
                addSubview(std::move(owned));
}

// Picks the table itself if it has anything to scroll, otherwise the nearest scrolling view around
// it that does. With none, the drag goes on without scrolling.
ScrollView* TableView::reorderScroller()
{
    if (isScrollEnabled() && maximumOffset().y > 0)
        return this;
    for (View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v); scroll && scroll->isScrollEnabled() && scroll->maximumOffset().y > 0)
            return scroll;
    return nullptr;
}

void TableView::scheduleAutoScroll()
{
    // A nonzero autoScroll is a timer still waiting, so repeated calls do not pile up steps.
    if (m_edit.autoScroll || !m_edit.reordering)
        return;
    m_edit.autoScroll = RunLoop::main().after(autoScrollStepMs, [this] {
        // Cleared before the step, which asks for the next timer itself; left set, it would end
        // the scrolling after one step.
        m_edit.autoScroll = 0;
        autoScrollStep();
    });
}

void TableView::autoScrollStep()
{
    ScrollView* scroller = m_edit.reordering ? reorderScroller() : nullptr;
    if (!scroller)
        return;
    // Faster the nearer the finger is to the edge, up to a row's height in a tenth of a second.
    const Rect visible = scroller->frameInWindow();
    const float y = m_edit.lastTouch.y;
    // Runs from -1 (up) to 1 (down), and 0 away from the edges. With the visible top at 100, a
    // finger at 115 is halfway into the edge: -(130 - 115) / 30 = -0.5, a step of 3.5 points up.
    // Beyond the edge the speed is held at full.
    float speed = 0;
    if (y < visible.y + autoScrollEdge)
        speed = -(visible.y + autoScrollEdge - y) / autoScrollEdge;
    else if (y > visible.maxY() - autoScrollEdge)
        speed = (y - (visible.maxY() - autoScrollEdge)) / autoScrollEdge;
    speed = std::clamp(speed, -1.f, 1.f);
    const Point offset = scroller->contentOffset();
    const float next = std::clamp(offset.y + speed * autoScrollMaxStep, 0.f, scroller->maximumOffset().y);
    // Away from the edges, or at the end of the content, the chain of timers stops here until
    // scheduleAutoScroll is called again.
    if (speed == 0 || next == offset.y)
        return;
    scroller->setContentOffset({ offset.x, next }, false);
    // The finger has not moved but the content under it has, so its place among the rows is worked
    // out anew from the window point.
    moveReorderedRow(convertFromWindow(m_edit.lastTouch) + contentOffset());
    scheduleAutoScroll();
}

// Needs a drag under way, since both the dragged path and the target are read. The row stays
// within its own section: its top cannot pass the first row's top, nor its bottom the last row's
// bottom.
void TableView::moveReorderedRow(Point contentPoint)
{
    TableViewCell* cell = cellForRowAtIndexPath(*m_edit.reordering);
    if (!cell)
        return;
    auto& section = m_sections[static_cast<size_t>(m_edit.reordering->section)];
    if (section.rows == 0)
        return;
    float top = section.rowTops.front();
    float bottom = section.rowTops.back() + section.rowHeights.back();
    Rect f = cell->frame();
    float y = std::clamp(contentPoint.y - m_edit.touchOffset, top, std::max(top, bottom - f.height));
    cell->setFrame({ f.x, y, f.width, f.height });
    if (m_edit.shadow)
        m_edit.shadow->setFrame(shadowFrame(cell->frame()));

    float centre = y + f.height / 2;
    // The target is the last row whose top is at or above the dragged row's centre. With tops at
    // 0, 44 and 88, a centre of 72 gives row 1, and one of exactly 88 gives row 2.
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), centre);
    int row = std::clamp(static_cast<int>(it - section.rowTops.begin()) - 1, 0, section.rows - 1);
    // Rows are laid out again just when the target changes, not for each small movement.
    if (m_edit.target->row != row) {
        m_edit.target->row = row;
        layoutRows();
    }
}

void TableView::endReorder(bool commit)
{
    // Both paths and the cell are taken before the drag is cleared. It has to be cleared before
    // the layout below, or displayedPath would still shift the rows around the gap.
    IndexPath from = *m_edit.reordering;
    IndexPath proposed = *m_edit.target;
    TableViewCell* cell = cellForRowAtIndexPath(from);
    m_edit.reordering.reset();
    m_edit.target.reset();
    if (m_edit.autoScroll) {
        RunLoop::main().cancelTimer(m_edit.autoScroll);
        m_edit.autoScroll = 0;
    }
    if (m_edit.shadow) {
        m_edit.shadow->removeFromSuperview();
        m_edit.shadow = nullptr;
    }
    if (cell)
        cell->setBackgroundColor(m_edit.savedBackground);
    if (!commit) {
        layoutRows();
        return;
    }
    commitMove(from, proposed);
}

// Takes a row out and puts it in at its new place; the target row counts positions after the
// removal. From row 0 to row 2, heights A B C D become B C D and then B C A D. Returns where the
// row landed, which may differ from the proposal, so callers should go by the result.
IndexPath TableView::commitMove(IndexPath from, IndexPath proposed)
{
    TableViewCell* cell = cellForRowAtIndexPath(from);
    IndexPath to = m_delegate ? m_delegate->targetIndexPathForMove(*this, from, proposed) : proposed;
    if (to.section < 0 || to.section >= numberOfSections())
        to = proposed;
    // In its own section of 5 rows a row can land at 0 to 4; in another section of 5 it can also
    // go after the last, at 5.
    int limit = numberOfRowsInSection(to.section) - (to.section == from.section ? 1 : 0);
    to.row = std::clamp(to.row, 0, std::max(0, limit));

    // The table moves its own rows; the data source is told, not asked again.
    auto& source = m_sections[static_cast<size_t>(from.section)];
    float height = source.rowHeights[static_cast<size_t>(from.row)];
    source.rowHeights.erase(source.rowHeights.begin() + from.row);
    --source.rows;
    auto& destination = m_sections[static_cast<size_t>(to.section)];
    destination.rowHeights.insert(destination.rowHeights.begin() + to.row, height);
    ++destination.rows;
    for (auto& [path, c] : m_cells) {
        if (c == cell)
            continue;
        // The same two steps as for the heights, in the same order: close the gap, then open the
        // new one. Moving row 0 to 2, row 2 becomes 1 and stays there, while row 3 becomes 2 and
        // then 3 again.
        if (path.section == from.section && path.row > from.row)
            --path.row;
        if (path.section == to.section && path.row >= to.row)
            ++path.row;
    }
    for (auto& [path, c] : m_cells)
        if (c == cell)
            path = to;
    // The selected path could now name a different row, so the selection is dropped.
    m_selected.reset();
    layoutRows();
    // Told last, when the table's counts, heights and cells already show the new order.
    if (m_dataSource)
        m_dataSource->moveRowAtIndexPath(*this, from, to);
    return to;
}

}
