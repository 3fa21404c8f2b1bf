#include "ui/views/TableView.h"

#include <algorithm>

// What a reader is told of the table and its rows, and what it may do to a row: the cells it
// reads and the actions (delete, the moves) a row of a list being edited offers.
namespace tamril::ui {

AccessibleInfo TableView::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Table;
    info.name = accessibilityLabel();
    info.frame = bounds();
    return info;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (auto& [path, made] : m_cells)
        if (made == &cell)
            return path;
    return std::nullopt;
}

// A reader's walk must not make a table of a whole gazetteer's results: past this many rows the
// rest come as they scroll into view.
constexpr int mostCellsForReaders = 300;

void TableView::makeAllCells()
{
    int rows = 0;
    for (auto& section : m_sections)
        rows += section.rows;
    // Asked on every walk of a reader: nothing to do once every row has its cell.
    if (static_cast<int>(m_cells.size()) < rows && rows <= mostCellsForReaders)
        makeCells(true);
}

std::vector<AccessibleAction> TableView::rowActions(IndexPath path)
{
    std::vector<AccessibleAction> actions;
    if (!m_editing || path.section < 0 || path.section >= numberOfSections() || path.row < 0
        || path.row >= numberOfRowsInSection(path.section))
        return actions;
    const EditingStyle style = m_delegate ? m_delegate->editingStyleForRowAtIndexPath(*this, path) : EditingStyle::Delete;
    if (style == EditingStyle::Delete)
        actions.push_back(AccessibleAction::Delete);
    if (m_dataSource && m_dataSource->canMoveRowAtIndexPath(*this, path)) {
        if (path.row > 0)
            actions.push_back(AccessibleAction::MoveUp);
        if (path.row + 1 < numberOfRowsInSection(path.section))
            actions.push_back(AccessibleAction::MoveDown);
    }
    return actions;
}

bool TableView::performRowAction(IndexPath path, AccessibleAction action)
{
    auto offered = rowActions(path);
    if (m_edit.reordering || std::find(offered.begin(), offered.end(), action) == offered.end())
        return false;
    hideDeleteConfirmation();
    if (action == AccessibleAction::Delete) {
        if (m_dataSource)
            m_dataSource->commitEditingStyle(*this, EditingStyle::Delete, path);
        keepFocusNear(path);
    } else {
        keepFocusNear(commitMove(path, { path.section, path.row + (action == AccessibleAction::MoveUp ? -1 : 1) }));
    }
    return true;
}

}
