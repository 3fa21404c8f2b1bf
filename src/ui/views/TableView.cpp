/*
 * Keeps row counts, heights and positions per section, makes cells for rows as they come into
 * view, and turns touches into selection, deletion or moving. Changes to the rows update the kept
 * numbers first and then run layoutRows, which places everything, sets the content size and asks
 * the data source for the cells still lacking. m_cells pairs each path with a bare pointer to a
 * cell owned as a subview, so paths there and in the selection have to shift together with the
 * rows. Row animations are finished before a further change begins. Touches pass through m_press,
 * which is set on touch down and decides what the release does.
 */
#include "ui/views/TableView.h"
#include "base/Assert.h"
#include "ui/graphics/Style.h"
#include "ui/platform/RunLoop.h"

#include <algorithm>
#include <memory>

namespace tamril::ui {

namespace {

const Style& look() { return Style::current(); }
constexpr float pressSlop = 10;
constexpr std::int64_t rowAnimationMs = 250;

// Orders by section first and by row within it, as a strict ordering fit for std::sort.
bool before(IndexPath a, IndexPath b) { return a.section != b.section ? a.section < b.section : a.row < b.row; }

}

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
{
    setBackgroundColor(Color::of(style == TableViewStyle::Grouped ? StyleColor::GroupedBackground : StyleColor::ScreenBackground));
}

TableView::~TableView()
{
    // The animation and timer callbacks point back to the table or its cells, so they are
    // cancelled here and not run to their end.
    for (auto id : m_rowAnimations)
        RunLoop::main().cancel(id);
    if (m_edit.autoScroll)
        RunLoop::main().cancelTimer(m_edit.autoScroll);
}

void TableView::setTableDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    // The screen hears of the scrolling too (will-begin-dragging).
    setDelegate(delegate);
}

// The space from a section's top to its first row. A grouped table adds a margin of 10 before the
// first section and 20 before later ones, so a titled section takes 38 or 48 and an untitled one
// 10 or 20. The section must exist; it is not checked.
float TableView::headerHeight(int section) const
{
    bool titled = !m_sections[static_cast<size_t>(section)].header.empty();
    if (m_style == TableViewStyle::Plain)
        return titled ? look().plainHeaderHeight : 0;
    return (section == 0 ? 10.f : 20.f) + (titled ? 28.f : 0.f);
}

float TableView::measureRow(IndexPath path)
{
    // The delegate's default answer, 44, leaves the table's own row height in force.
    float height = m_delegate ? m_delegate->heightForRowAtIndexPath(*this, path) : m_rowHeight;
    // With m_rowHeight at 60, an answer of 44, 0 or less gives 60, while 45 is taken as it is.
    if (height == 44 || height <= 0)
        height = m_rowHeight;
    return height;
}

void TableView::reloadData()
{
    // Comes before m_retired is cleared, since the end of a vanishing animation retires its cell
    // into that list.
    finishRowAnimations();
    if (m_edit.reordering)
        endReorder(false);
    // Frees what the previous reload and later deletions gave up; the present cells then take
    // their place in the list.
    m_retired.clear();
    for (auto& [path, cell] : m_cells)
        retire(*cell);
    m_cells.clear();
    m_sections.clear();
    m_selected.reset();
    m_focusedRow.reset();
    m_pressed.reset();
    m_edit.confirmingDelete.reset();
    m_press = Press::None;
    m_loaded = true;

    // Until the counts and heights are complete, makeCells must not run, even if a data source or
    // delegate call leads to it.
    m_reloading = true;
    if (m_dataSource) {
        int sections = std::max(0, m_dataSource->numberOfSectionsInTableView(*this));
        for (int s = 0; s < sections; ++s) {
            Section section;
            // A negative count is taken as an empty section.
            section.rows = std::max(0, m_dataSource->numberOfRowsInSection(*this, s));
            section.header = m_dataSource->titleForHeaderInSection(*this, s);
            m_sections.push_back(std::move(section));
        }
    }
    // Heights are measured in a second pass, so a delegate that asks for the number of rows
    // meanwhile finds the counts of all sections in place.
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
        auto& section = m_sections[static_cast<size_t>(s)];
        for (int r = 0; r < section.rows; ++r)
            section.rowHeights.push_back(measureRow({ s, r }));
    }
    m_reloading = false;
    layoutRows();
    setNeedsDisplay();
}

int TableView::numberOfSections() const { return static_cast<int>(m_sections.size()); }

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return m_sections[static_cast<size_t>(section)].rows;
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation)
{
    finishRowAnimations();
    hideDeleteConfirmation();
    std::vector<IndexPath> sorted = paths;
    std::sort(sorted.begin(), sorted.end(), before);
    std::vector<IndexPath> inserted;
    // Ascending, so that every path names the row's place after the whole update.
    for (IndexPath path : sorted) {
        if (path.section < 0 || path.section >= numberOfSections())
            continue;
        auto& section = m_sections[static_cast<size_t>(path.section)];
        // A row past the end is appended: row 9 in a section of three becomes row 3.
        path.row = std::clamp(path.row, 0, section.rows);
        // Existing cells are not made anew; they only take the number of their new place.
        // Inserting rows 1 and 2 into A, B, C moves B from 1 to 2 and then to 3.
        for (auto& [cellPath, cell] : m_cells)
            if (cellPath.section == path.section && cellPath.row >= path.row)
                ++cellPath.row;
        if (m_selected && m_selected->section == path.section && m_selected->row >= path.row)
            ++m_selected->row;
        // The count grows before the delegate is asked for the height, so the path it receives
        // already lies within the section.
        ++section.rows;
        section.rowHeights.insert(section.rowHeights.begin() + path.row, measureRow(path));
        inserted.push_back(path);
    }
    // This makes the cells for new rows in view, so the data source must already hold the new
    // rows. Only afterwards can the loop below find cells to fade in; a new row out of view has
    // none and is not animated.
    layoutRows();
    for (IndexPath path : inserted)
        if (TableViewCell* cell = cellForRowAtIndexPath(path))
            appear(*cell, animation);
    setNeedsDisplay();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation)
{
    finishRowAnimations();
    hideDeleteConfirmation();
    std::vector<IndexPath> sorted = paths;
    std::sort(sorted.begin(), sorted.end(), before);
    // Descending, so that every path names the row's place before the update.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        // Deleting rows 1 and 3 of five takes 3 first, which leaves row 1 where the caller meant
        // it.
        IndexPath path = *it;
        if (path.section < 0 || path.section >= numberOfSections())
            continue;
        auto& section = m_sections[static_cast<size_t>(path.section)];
        if (path.row < 0 || path.row >= section.rows)
            continue;
        auto gone = std::find_if(m_cells.begin(), m_cells.end(), [path](auto& entry) { return entry.first == path; });
        // The cell leaves m_cells at once but may remain a subview while it fades. That way
        // layoutRows neither moves it nor expects a row for it.
        if (gone != m_cells.end()) {
            TableViewCell* cell = gone->second;
            m_cells.erase(gone);
            vanish(*cell, animation);
        }
        for (auto& [cellPath, cell] : m_cells)
            if (cellPath.section == path.section && cellPath.row > path.row)
                --cellPath.row;
        // The selection goes with its row, or moves up one place when a row above it in the
        // section goes.
        if (m_selected && m_selected->section == path.section) {
            if (m_selected->row == path.row)
                m_selected.reset();
            else if (m_selected->row > path.row)
                --m_selected->row;
        }
        --section.rows;
        section.rowHeights.erase(section.rowHeights.begin() + path.row);
    }
    layoutRows();
    setNeedsDisplay();
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath path) const
{
    for (auto& [cellPath, cell] : m_cells)
        if (cellPath == path)
            return cell;
    return nullptr;
}

// Gives an empty rectangle for a row that does not exist or has not been laid out yet.
Rect TableView::rectForRowAtIndexPath(IndexPath path) const
{
    if (path.section < 0 || path.section >= numberOfSections())
        return {};
    auto& section = m_sections[static_cast<size_t>(path.section)];
    if (path.row < 0 || path.row >= section.rows || static_cast<size_t>(path.row) >= section.rowTops.size())
        return {};
    float x = m_style == TableViewStyle::Grouped ? look().groupInset : 0;
    float width = frame().width - 2 * x;
    return { x, section.rowTops[static_cast<size_t>(path.row)], width, section.rowHeights[static_cast<size_t>(path.row)] };
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const
{
    // The margins beside the groups belong to no row.
    if (m_style == TableViewStyle::Grouped && (p.x < look().groupInset || p.x >= frame().width - look().groupInset))
        return std::nullopt;
    for (int s = 0; s < numberOfSections(); ++s) {
        auto& section = m_sections[static_cast<size_t>(s)];
        // Skips empty sections and those whose tops have not been computed since their count
        // changed.
        if (section.rows == 0 || section.rowTops.size() != static_cast<size_t>(section.rows))
            continue;
        float top = section.rowTops.front();
        float bottom = section.rowTops.back() + section.rowHeights.back();
        if (p.y < top || p.y >= bottom)
            continue;
        // Finds the first row that starts below the point and steps back one. With tops 0, 44 and
        // 88, y = 44 finds index 2 and gives row 1, so a shared edge belongs to the lower row.
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), p.y);
        return IndexPath { s, static_cast<int>(it - section.rowTops.begin()) - 1 };
    }
    return std::nullopt;
}

// Does not tell the delegate; touchEnded does that for a tap. The path must name an existing row,
// as the next layout asserts it. A row without a cell may be selected too: makeCells marks the
// cell when it is made.
void TableView::selectRowAtIndexPath(IndexPath path, bool animated)
{
    if (m_selected && !(*m_selected == path))
        deselectRowAtIndexPath(*m_selected, animated);
    m_selected = path;
    if (TableViewCell* cell = cellForRowAtIndexPath(path))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated)
{
    // For a row other than the selected one, m_selected stays and only the cell's look is cleared.
    if (m_selected && *m_selected == path)
        m_selected.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(path))
        cell->setSelected(false, animated);
}

// Stacks headers and rows from the top down: two untitled plain rows of 44 get tops 0 and 44 and a
// content height of 88. Must run after every change to counts or heights, because hit testing,
// painting and making cells read rowTops.
void TableView::layoutRows()
{
    float y = 0;
    for (int s = 0; s < numberOfSections(); ++s) {
        auto& section = m_sections[static_cast<size_t>(s)];
        section.top = y;
        y += headerHeight(s);
        // Every change of the rows changes their heights with them.
        TAMRIL_ASSERT(section.rowHeights.size() == static_cast<size_t>(section.rows));
        section.rowTops.resize(static_cast<size_t>(section.rows));
        section.rowHeights.resize(static_cast<size_t>(section.rows), m_rowHeight);
        for (size_t r = 0; r < section.rowTops.size(); ++r) {
            section.rowTops[r] = y;
            y += section.rowHeights[r];
        }
    }
    // A margin below the last group, like the one above the first.
    if (m_style == TableViewStyle::Grouped && !m_sections.empty())
        y += 10;
    setContentSize({ frame().width, y });
    // Fewer rows than before (a search narrowed down): none may stay scrolled out of sight.
    if (!isDragging() && !isAnimating() && contentOffset().y > maximumOffset().y)
        setContentOffset({ contentOffset().x, maximumOffset().y });

    checkKeptRows();
    for (auto& [path, cell] : m_cells) {
        if (m_edit.reordering && path == *m_edit.reordering)
            continue; // it follows the finger
        // The cell keeps its own path in m_cells; while another row is being moved, only its frame
        // goes to the place where it is shown.
        cell->setFrame(rectForRowAtIndexPath(displayedPath(path)));
        cell->layoutSubviews();
    }
    makeVisibleCells();
}

bool TableView::holdsRow(IndexPath path) const
{
    return path.section >= 0 && path.section < numberOfSections() && path.row >= 0
        && path.row < m_sections[static_cast<size_t>(path.section)].rows;
}

// The rows kept across changes (a cell's, the selection, the one pressed, the one being deleted
// or moved) were moved with every insertion and deletion.
void TableView::checkKeptRows() const
{
    for (auto& [path, cell] : m_cells) {
        TAMRIL_ASSERT(holdsRow(path));
        TAMRIL_ASSERT(cell && cell->superview() == this);
    }
    TAMRIL_ASSERT(!m_selected || holdsRow(*m_selected));
    TAMRIL_ASSERT(!m_pressed || holdsRow(*m_pressed));
    TAMRIL_ASSERT(!m_edit.confirmingDelete || holdsRow(*m_edit.confirmingDelete));
    TAMRIL_ASSERT(!m_edit.reordering || holdsRow(*m_edit.reordering));
}

void TableView::makeVisibleCells() { makeCells(false); }

void TableView::makeCells(bool all)
{
    // Does nothing before the first load, during a reload, or when called again from within
    // itself.
    if (!m_dataSource || m_reloading || m_makingCells || !m_loaded)
        return;
    // Asking the data source or adding a subview may lead back here; a nested run could make a
    // second cell for the same row.
    m_makingCells = true;
    Point offset = contentOffset();
    Rect visible { offset.x, offset.y, frame().width, frame().height };
    // A height beyond any practical content lets every row pass the tests below.
    if (all)
        visible = { offset.x, 0, frame().width, 1e9f };
    for (int s = 0; s < numberOfSections(); ++s) {
        auto& section = m_sections[static_cast<size_t>(s)];
        for (int r = 0; r < section.rows; ++r) {
            IndexPath path { s, r };
            Rect rect = rectForRowAtIndexPath(path);
            // At offset 100 and height 400 with plain untitled rows of 44, row 1 ends at 88 and is
            // skipped, rows 2 to 11 get cells, and row 12 at 528 ends the loop.
            if (rect.maxY() <= visible.y)
                continue;
            // Tops only grow within a section, so the rows after this one are out of view as well.
            if (rect.y >= visible.maxY())
                break;
            if (cellForRowAtIndexPath(path))
                continue;
            TAMRIL_ASSERT(section.rowTops.size() == static_cast<size_t>(section.rows));
            // When the data source returns null, a blank cell stands in, so the row has an entry
            // in m_cells and is not asked for again on the next scroll.
            std::unique_ptr<TableViewCell> made = m_dataSource->cellForRowAtIndexPath(*this, path);
            if (!made)
                made = std::make_unique<TableViewCell>();
            // The view tree takes ownership here; m_cells keeps only the address.
            TableViewCell& cell = add(std::move(made));
            m_cells.emplace_back(path, &cell);
            cell.setFrame(rect);
            configureEditing(cell, path);
            if (m_selected && *m_selected == path)
                cell.setSelected(true);
            cell.layoutSubviews();
        }
    }
    m_makingCells = false;
    // Cells added just now would otherwise lie above the row held by the finger.
    raiseLiftedRow();
}

void TableView::didScroll() { makeVisibleCells(); }

void TableView::didMoveToWindow()
{
    // As on the platform: a table shown before anyone reloaded it loads itself.
    if (window() && !m_loaded && m_dataSource)
        reloadData();
}

void TableView::layoutSubviews()
{
    // The row widths and the content size come from the frame, so a new frame needs the whole
    // layout again.
    if (m_loaded)
        layoutRows();
}

// Moves the cell from the view tree to m_retired, which keeps it alive until a reload. The caller
// has to take it out of m_cells itself, or a dangling pointer would remain there later.
void TableView::retire(TableViewCell& cell)
{
    if (auto owned = cell.removeFromSuperview())
        m_retired.push_back(std::move(owned));
}

// Fades the cell in. Only None is told apart; other kinds of animation all look the same here.
void TableView::appear(TableViewCell& cell, RowAnimation animation)
{
    if (animation == RowAnimation::None)
        return;
    cell.setAlpha(0);
    TableViewCell* target = &cell;
    // The completion handler needs the id that animate has yet to return, so both share a place
    // that is filled in after the call.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = RunLoop::main().animate(rowAnimationMs, [target](float t) { target->setAlpha(t); }, [this, id] {
        std::erase(m_rowAnimations, *id);
    });
    m_rowAnimations.push_back(*id);
}

void TableView::vanish(TableViewCell& cell, RowAnimation animation)
{
    // The row is already gone from the table's numbers, so its fading cell must not take touches.
    cell.setUserInteractionEnabled(false);
    if (animation == RowAnimation::None) {
        retire(cell);
        return;
    }
    TableViewCell* target = &cell;
    auto id = std::make_shared<std::uint64_t>(0);
    *id = RunLoop::main().animate(rowAnimationMs, [target](float t) { target->setAlpha(1 - t); }, [this, target, id] {
        std::erase(m_rowAnimations, *id);
        retire(*target);
    });
    m_rowAnimations.push_back(*id);
}

void TableView::finishRowAnimations()
{
    // The completion handlers erase their ids from m_rowAnimations, which would upset a loop over
    // the list itself, so this walks a copy.
    auto running = m_rowAnimations;
    for (auto id : running)
        RunLoop::main().finish(id);
    m_rowAnimations.clear();
}

bool TableView::touchBegan(const Touch& touch)
{
    // Adding the scroll offset gives content coordinates, in which rows are kept: a touch at y =
    // 20 with the table scrolled by 300 falls on y = 320.
    Point offset = contentOffset();
    Point p { touch.location.x + offset.x, touch.location.y + offset.y };
    m_press = Press::None;
    m_pressed.reset();
    // Kept in window coordinates, so that scrolling content does not count as movement of the
    // finger.
    m_pressStart = touch.windowLocation;
    if (m_editing) {
        // An open confirmation comes before everything else: a touch on its button may confirm,
        // and one elsewhere does nothing but close it.
        if (m_edit.confirmingDelete) {
            if (confirmationFrame().contains(p)) {
                m_press = Press::Confirm;
                return true;
            }
            // A touch anywhere else only takes the confirmation away.
            hideDeleteConfirmation();
            m_press = Press::Swallowed;
            return true;
        }
        if (auto path = indexPathForRowAtPoint(p)) {
            if (TableViewCell* cell = cellForRowAtIndexPath(*path)) {
                Point local = p - cell->frame().origin();
                // The control's frame is relative to the cell, hence the local point. It takes
                // touches up to 6 points outside its edge, and a release up to 10.
                if (cell->editingStyle() == EditingStyle::Delete && cell->deleteControlFrame().inset(-6, -6).contains(local)) {
                    m_press = Press::DeleteControl;
                    m_pressed = path;
                    return true;
                }
                if (cell->showsReorderControl() && cell->reorderControlFrame().contains(local)) {
                    beginReorder(*path, p);
                    return true;
                }
            }
        }
        // Rows being edited are not selectable; the table may still scroll.
        ScrollView::touchBegan(touch);
        return true;
    }
    if (auto path = indexPathForRowAtPoint(p)) {
        // The cell looks selected from touch down, but m_selected changes only on release, so a
        // drag or a cancelled touch can restore the old look.
        m_press = Press::Row;
        m_pressed = path;
        if (TableViewCell* cell = cellForRowAtIndexPath(*path))
            cell->setSelected(true);
    }
    // The scroll view follows the touch too, since a press on a row can still turn into a drag.
    ScrollView::touchBegan(touch);
    return true;
}

void TableView::touchMoved(const Touch& touch)
{
    // While a row is lifted the finger moves it, and the scroll view hears nothing of the touch.
    if (m_edit.reordering) {
        Point offset = contentOffset();
        m_edit.lastTouch = touch.windowLocation;
        moveReorderedRow({ touch.location.x + offset.x, touch.location.y + offset.y });
        scheduleAutoScroll();
        return;
    }
    if (m_press == Press::DeleteControl || m_press == Press::Confirm || m_press == Press::Swallowed)
        return;
    ScrollView::touchMoved(touch);
    Point moved = touch.windowLocation - m_pressStart;
    // More than 10 points along either axis, or a drag begun by the scroll view, ends the press.
    // The cell goes back to what m_selected says, so a row that was selected before stays marked.
    if (m_press == Press::Row && (isDragging() || std::fabs(moved.x) > pressSlop || std::fabs(moved.y) > pressSlop)) {
        if (TableViewCell* cell = cellForRowAtIndexPath(*m_pressed))
            cell->setSelected(m_selected && *m_selected == *m_pressed);
        m_press = Press::None;
        m_pressed.reset();
    }
}

void TableView::touchEnded(const Touch& touch)
{
    if (m_edit.reordering) {
        endReorder(true);
        return;
    }
    Point offset = contentOffset();
    Point p { touch.location.x + offset.x, touch.location.y + offset.y };
    // The press is copied and cleared first, because the calls below reach the delegate and the
    // data source, which may reload the table.
    Press press = m_press;
    m_press = Press::None;
    switch (press) {
    case Press::Confirm: {
        // The path is copied before the confirmation is hidden, as the data source needs it
        // afterwards. A release more than 10 points off the button leaves the confirmation open.
        IndexPath path = *m_edit.confirmingDelete;
        if (!confirmationFrame().inset(-10, -10).contains(p))
            return;
        hideDeleteConfirmation();
        // The table removes nothing itself here; the data source is told to delete, and the rows
        // change when it calls back with a deletion or a reload.
        if (m_dataSource)
            m_dataSource->commitEditingStyle(*this, EditingStyle::Delete, path);
        return;
    }
    case Press::DeleteControl: {
        // Press::DeleteControl and Press::Row are set together with m_pressed, so it holds a value
        // in both cases. The first tap on the control only opens the confirmation.
        IndexPath path = *m_pressed;
        m_pressed.reset();
        TableViewCell* cell = cellForRowAtIndexPath(path);
        if (!cell || !cell->deleteControlFrame().inset(-10, -10).contains(p - cell->frame().origin()))
            return;
        m_edit.confirmingDelete = path;
        cell->setShowsDeleteConfirmation(true);
        return;
    }
    case Press::Swallowed:
        return;
    case Press::Row: {
        // The scroll view finishes with the touch before the delegate is called, as the delegate
        // may change the table.
        ScrollView::touchEnded(touch);
        IndexPath path = *m_pressed;
        m_pressed.reset();
        // Selected before the delegate hears of it, so indexPathForSelectedRow already gives the
        // new row.
        selectRowAtIndexPath(path, false);
        if (m_delegate)
            m_delegate->didSelectRowAtIndexPath(*this, path);
        return;
    }
    case Press::None:
        ScrollView::touchEnded(touch);
        return;
    }
}

void TableView::touchCancelled()
{
    // False gives the move up without committing it.
    if (m_edit.reordering)
        endReorder(false);
    if (m_press == Press::Row && m_pressed)
        if (TableViewCell* cell = cellForRowAtIndexPath(*m_pressed))
            cell->setSelected(m_selected && *m_selected == *m_pressed);
    m_press = Press::None;
    m_pressed.reset();
    ScrollView::touchCancelled();
}

// A plain press on a row is not held, because it may still become a scroll.
bool TableView::holdsTouch() const
{
    return m_edit.reordering || m_press == Press::DeleteControl || m_press == Press::Confirm;
}

bool TableView::wantsDrag(Point delta) const
{
    if (holdsTouch())
        return false;
    return ScrollView::wantsDrag(delta);
}

void TableView::paint(Painter& painter) const
{
    Point offset = contentOffset();
    float width = frame().width;
    Rect visible { offset.x, offset.y, width, frame().height };
    // From here on everything is drawn in content coordinates, the same ones rowTops uses.
    painter.save();
    painter.translate(-offset.x, -offset.y);

    // Section titles start at the leading edge.
    const TextAlignment leading = isRightToLeft() ? TextAlignment::Right : TextAlignment::Left;
    if (m_style == TableViewStyle::Grouped) {
        // The stripes, 3 wide in every 7, belong to the standard background only; another colour
        // is left plain. They span just the visible height, whatever the content's length.
        if (backgroundColor() == Color::of(StyleColor::GroupedBackground))
            for (float x = 0; x < width; x += 7)
                painter.fillRect({ x, visible.y, 3, visible.height }, Color::of(StyleColor::GroupedStripe));
        for (int s = 0; s < numberOfSections(); ++s) {
            auto& section = m_sections[static_cast<size_t>(s)];
            if (!section.header.empty()) {
                // The same margins as in headerHeight; the two must change together, or the titles
                // drift away from their rows.
                float margin = s == 0 ? 10.f : 20.f;
                Rect title { look().groupInset + 9, section.top + margin, width - 2 * (look().groupInset + 9), 28 };
                if (title.intersects(visible))
                    painter.drawText(title, section.header, Font::boldSystemFont(17), Color::of(StyleColor::GroupedHeaderText), leading,
                        TextShadow { Color::of(StyleColor::GroupedHeaderShadow), { 0, 1 } });
            }
            if (section.rows == 0 || section.rowTops.empty())
                continue;
            float top = section.rowTops.front();
            float bottom = section.rowTops.back() + section.rowHeights.back();
            Rect group { look().groupInset, top, width - 2 * look().groupInset, bottom - top };
            if (!group.intersects(visible))
                continue;
            painter.fillRoundedRect(group, look().groupRadius, Color::of(StyleColor::GroupedCell));
            painter.strokeRoundedRect(group, look().groupRadius, Color::of(StyleColor::GroupedBorder), 1);
            // Starts at the second row, so lines appear only between rows and the group's border
            // closes the ends.
            for (size_t r = 1; r < section.rowTops.size(); ++r)
                painter.fillRect({ look().groupInset, section.rowTops[r] - 1, group.width, 1 }, Color::of(StyleColor::GroupedBorder));
        }
    } else {
        // Where the filler lines start. With the last row ending at 88, a row height of 44 and an
        // unscrolled view 200 high, lines end at 132, 176 and 220. A row height of zero would
        // never advance that loop, so it is ruled out first.
        float lastBottom = 0;
        for (int s = 0; s < numberOfSections(); ++s) {
            auto& section = m_sections[static_cast<size_t>(s)];
            if (!section.header.empty()) {
                Rect strip { 0, section.top, width, look().plainHeaderHeight };
                if (strip.intersects(visible)) {
                    painter.fillGradient(strip, Color::of(StyleColor::PlainHeaderTop), Color::of(StyleColor::PlainHeaderBottom));
                    painter.drawText(strip.inset(12, 0), section.header, Font::boldSystemFont(18), Color::of(StyleColor::PlainHeaderText),
                        leading, TextShadow { Color::of(StyleColor::PlainHeaderShadow), { 0, 1 } });
                }
            }
            for (size_t r = 0; r < section.rowTops.size(); ++r) {
                float bottom = section.rowTops[r] + section.rowHeights[r];
                lastBottom = bottom;
                // Rows wholly above or below the view need no separator drawn.
                if (bottom < visible.y || section.rowTops[r] > visible.maxY())
                    continue;
                painter.fillRect({ 0, bottom - 1, width, 1 }, Color::of(StyleColor::Separator));
            }
        }
        // The separators go on below the last row, as on an empty part of a plain list.
        if (m_loaded && m_rowHeight > 0)
            for (float bottom = lastBottom + m_rowHeight; bottom - m_rowHeight < visible.maxY(); bottom += m_rowHeight)
                if (bottom >= visible.y)
                    painter.fillRect({ 0, bottom - 1, width, 1 }, Color::of(StyleColor::Separator));
    }
    painter.restore();
}

std::string TableView::describe() const
{
    // Lists the kept row counts by section: a plain table with sections of 3 and 0 rows begins
    // "plain rows [3,0] ".
    std::string text = m_style == TableViewStyle::Grouped ? "grouped rows [" : "plain rows [";
    for (int s = 0; s < numberOfSections(); ++s)
        text += (s ? "," : "") + std::to_string(m_sections[static_cast<size_t>(s)].rows);
    text += "] " + ScrollView::describe();
    if (m_editing)
        text += " editing";
    return text;
}

}
