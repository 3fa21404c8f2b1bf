#include "ui/views/TableView.h"
#include "ui/views/Window.h"

#include <algorithm>

// The table's keyboard: one focus stop over the rows that can be chosen, Up and Down moving over
// them, Return and Space choosing; while editing, the keys that delete and move the focused row.
namespace tamril::ui {

bool TableView::canChoose(IndexPath path) const
{
    const TableViewCell* cell = cellForRowAtIndexPath(path);
    return !cell || cell->selectionStyle() != CellSelectionStyle::None;
}

std::vector<IndexPath> TableView::choosableRows() const
{
    std::vector<IndexPath> rows;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < numberOfRowsInSection(s); ++r)
            if (canChoose({ s, r }))
                rows.push_back({ s, r });
    return rows;
}

// A table that does not scroll (the city list) is scrolled by the view around it.
void TableView::revealRow(IndexPath path)
{
    const Rect row = rectForRowAtIndexPath(path);
    if (isScrollEnabled()) {
        scrollRectToVisible(row, false);
        return;
    }
    for (View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v); scroll && scroll->isScrollEnabled() && !scroll->isPagingEnabled()) {
            const Point offset = contentOffset();
            const Point inContent = convertToWindow({ row.x - offset.x, row.y - offset.y }) - scroll->convertToWindow({}) - scroll->contentOrigin();
            scroll->scrollRectToVisible({ inContent.x, inContent.y, row.width, row.height }, false);
            return;
        }
}

int TableView::focusStops() const { return choosableRows().empty() ? 0 : 1; }

Rect TableView::focusRect(int) const
{
    // Before the focus comes, where it will come: the stop takes its place in reading order
    // there, not at the table's top, above the controls in the rows before it.
    std::optional<IndexPath> at = m_focusedRow;
    if (!at) {
        const auto rows = choosableRows();
        if (rows.empty())
            return bounds();
        at = rows.front();
    }
    Rect row = rectForRowAtIndexPath(*at);
    Point offset = contentOffset();
    return row.translated(-offset.x, -offset.y);
}

bool TableView::focusKey(int, Key key)
{
    if (m_editing && editKey(key))
        return true;
    if (m_editing && key != Key::Up && key != Key::Down)
        return false;
    if (key == Key::Return || key == Key::Space) {
        if (!m_focusedRow)
            return false;
        IndexPath path = *m_focusedRow;
        selectRowAtIndexPath(path, false);
        if (m_delegate)
            m_delegate->didSelectRowAtIndexPath(*this, path);
        return true;
    }
    if (key != Key::Up && key != Key::Down)
        return false;
    hideDeleteConfirmation();
    // The rows that can be chosen in one run, section after section. A row not made yet counts
    // until it is brought into view and says otherwise.
    std::optional<IndexPath> next;
    for (size_t tries = 0; tries <= choosableRows().size() && !next; ++tries) {
        const std::vector<IndexPath> rows = choosableRows();
        if (rows.empty())
            return false;
        std::optional<IndexPath> to;
        if (!m_focusedRow) {
            to = key == Key::Down ? rows.front() : rows.back();
        } else if (key == Key::Down) {
            auto after = std::upper_bound(rows.begin(), rows.end(), *m_focusedRow);
            to = after != rows.end() ? *after : rows.back();
        } else {
            auto before = std::lower_bound(rows.begin(), rows.end(), *m_focusedRow);
            to = before != rows.begin() ? *(before - 1) : rows.front();
        }
        revealRow(*to);
        if (canChoose(*to))
            next = to;
    }
    if (!next)
        return true;
    m_focusedRow = *next;
    setNeedsDisplay();
    if (Window* shown = window(); shown && shown->observer())
        shown->observer()->focusChanged();
    return true;
}

void TableView::didGainFocus(int)
{
    const bool kept = m_focusedRow && m_focusedRow->section < numberOfSections()
        && m_focusedRow->row < numberOfRowsInSection(m_focusedRow->section) && canChoose(*m_focusedRow);
    if (!kept) {
        m_focusedRow.reset();
        if (auto rows = choosableRows(); !rows.empty())
            m_focusedRow = rows.front();
    }
    if (m_focusedRow)
        revealRow(*m_focusedRow);
}

bool TableView::editKey(Key key)
{
    if (!m_focusedRow || m_edit.reordering)
        return false;
    const IndexPath path = *m_focusedRow;
    TableViewCell* cell = cellForRowAtIndexPath(path);
    switch (key) {
    case Key::Delete:
    case Key::Backspace: {
        // As a tap on the red control: the confirmation shows, and Return confirms.
        const EditingStyle style = m_delegate ? m_delegate->editingStyleForRowAtIndexPath(*this, path) : EditingStyle::Delete;
        if (style != EditingStyle::Delete || !cell)
            return false;
        hideDeleteConfirmation();
        m_edit.confirmingDelete = path;
        cell->setShowsDeleteConfirmation(true);
        return true;
    }
    case Key::Return:
    case Key::Space:
        if (m_edit.confirmingDelete != path)
            return false;
        hideDeleteConfirmation();
        if (m_dataSource)
            m_dataSource->commitEditingStyle(*this, EditingStyle::Delete, path);
        keepFocusNear(path);
        return true;
    case Key::Escape:
        if (!m_edit.confirmingDelete)
            return false;
        hideDeleteConfirmation();
        return true;
    case Key::MoveUp:
    case Key::MoveDown: {
        hideDeleteConfirmation();
        if (!m_dataSource || !m_dataSource->canMoveRowAtIndexPath(*this, path))
            return true;
        const int row = path.row + (key == Key::MoveUp ? -1 : 1);
        if (row < 0 || row >= numberOfRowsInSection(path.section))
            return true;
        keepFocusNear(commitMove(path, { path.section, row }));
        return true;
    }
    default:
        return false;
    }
}

void TableView::keepFocusNear(IndexPath path)
{
    if (path.section >= numberOfSections() || numberOfRowsInSection(path.section) == 0) {
        m_focusedRow.reset();
        didGainFocus(0);
    } else {
        m_focusedRow = IndexPath { path.section, std::min(path.row, numberOfRowsInSection(path.section) - 1) };
        revealRow(*m_focusedRow);
    }
    setNeedsDisplay();
    if (Window* shown = window(); shown && shown->observer())
        shown->observer()->focusChanged();
}

}
