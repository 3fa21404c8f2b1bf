#pragma once

#include "ui/views/ScrollView.h"
#include "ui/views/TableViewCell.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tamril::ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    // A new cell for every request; the table owns it.
    virtual std::unique_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) = 0;
    virtual std::string titleForHeaderInSection(TableView&, int) { return {}; }
    virtual bool canMoveRowAtIndexPath(TableView&, IndexPath) { return false; }
    virtual void moveRowAtIndexPath(TableView&, IndexPath, IndexPath) {}
    virtual void commitEditingStyle(TableView&, EditingStyle, IndexPath) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual EditingStyle editingStyleForRowAtIndexPath(TableView&, IndexPath) { return EditingStyle::Delete; }
    virtual IndexPath targetIndexPathForMove(TableView&, IndexPath, IndexPath proposed) { return proposed; }
    virtual float heightForRowAtIndexPath(TableView&, IndexPath) { return 44; }
};

// Sections of 44-point rows, plain or grouped. The table asks its data source for counts only
// on reload and keeps them; inserting and deleting rows adjust the kept counts, and the data
// source must agree with them afterwards, as the platform demands.
class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    const char* className() const override { return "TableView"; }

    TableViewStyle style() const { return m_style; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDelegate* tableDelegate() const { return m_delegate; }
    void setTableDelegate(TableViewDelegate* delegate);
    float rowHeight() const { return m_rowHeight; }
    void setRowHeight(float height) { m_rowHeight = height; }

    void reloadData();
    int numberOfSections() const;
    // The kept count: since the last reload, insert or delete.
    int numberOfRowsInSection(int section) const;
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);

    // The cell on screen for a row, or nullptr when it is not made.
    TableViewCell* cellForRowAtIndexPath(IndexPath path) const;
    Rect rectForRowAtIndexPath(IndexPath path) const; // content coordinates
    std::optional<IndexPath> indexPathForRowAtPoint(Point contentPoint) const;
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(IndexPath path, bool animated);
    void deselectRowAtIndexPath(IndexPath path, bool animated);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated);

    bool touchBegan(const Touch&) override;
    void touchMoved(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override;
    bool wantsDrag(Point delta) const override;
    void layoutSubviews() override;
    void paint(Painter&) const override;
    std::string describe() const override;

    // The keyboard (TableViewKeyboard.cpp): one stop while rows can be chosen; Up and Down move
    // over those rows (a row whose cell has no selection style only holds controls, which are
    // stops of their own), Return and Space choose the row as a tap does. While editing, Delete
    // asks to delete the row as its red control does, Return confirms and Escape takes the
    // question back; MoveUp and MoveDown move a movable row a place.
    std::optional<IndexPath> focusedRow() const { return m_focusedRow; }
    int focusStops() const override;
    Rect focusRect(int) const override;
    bool focusKey(int, Key key) override;
    void didGainFocus(int) override; // on the first row, when no row had it

    // Readers (TableViewAccessibility.cpp): the row a cell shows; what can be done to a row
    // besides choosing it (delete and the moves, while editing), and doing it at once, without
    // the confirmation a tap asks for.
    AccessibleInfo accessibleInfo() const override;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<AccessibleAction> rowActions(IndexPath path);
    bool performRowAction(IndexPath path, AccessibleAction action);
    // Cells for rows not scrolled to yet, so that a reader reaches every row.
    void makeAllCells();

private:
    // Rows and cells (TableView.cpp).
    struct Section {
        std::string header;
        int rows { 0 };
        float top { 0 }; // content y of the section's header
        std::vector<float> rowTops;
        std::vector<float> rowHeights;
    };
    void didScroll() override;
    void didMoveToWindow() override;
    void layoutRows();       // positions, content size, and new cells for rows come into view
    bool holdsRow(IndexPath path) const;
    void checkKeptRows() const;
    void makeVisibleCells();
    void makeCells(bool all);
    float headerHeight(int section) const;
    float measureRow(IndexPath path);
    void retire(TableViewCell& cell);
    void vanish(TableViewCell& cell, RowAnimation animation);
    void appear(TableViewCell& cell, RowAnimation animation);
    void finishRowAnimations();

    TableViewStyle m_style;
    TableViewDataSource* m_dataSource { nullptr };
    TableViewDelegate* m_delegate { nullptr };
    float m_rowHeight { Style::current().rowHeight };
    std::vector<Section> m_sections;
    std::vector<std::pair<IndexPath, TableViewCell*>> m_cells;
    // Cells given up by a reload live on until the next one: the control whose action caused
    // the reload may still be on the stack.
    std::vector<std::unique_ptr<View>> m_retired;
    std::vector<std::uint64_t> m_rowAnimations;
    bool m_loaded { false };
    bool m_reloading { false };
    bool m_makingCells { false };
    std::optional<IndexPath> m_selected;

    // Touches (TableView.cpp).
    enum class Press { None, Row, DeleteControl, Confirm, Swallowed };
    bool holdsTouch() const override;

    Press m_press { Press::None };
    Point m_pressStart; // window point
    std::optional<IndexPath> m_pressed;

    // The keyboard (TableViewKeyboard.cpp).
    bool canChoose(IndexPath path) const;
    std::vector<IndexPath> choosableRows() const;
    void revealRow(IndexPath path);
    bool editKey(Key key);
    void keepFocusNear(IndexPath path); // after the rows changed under the focus

    std::optional<IndexPath> m_focusedRow;

    // Deleting and moving rows (TableViewEditing.cpp).
    void configureEditing(TableViewCell& cell, IndexPath path);
    IndexPath displayedPath(IndexPath path) const; // where a row stands while another is moved
    void hideDeleteConfirmation();
    Rect confirmationFrame() const; // the shown delete confirmation's button, in content coordinates
    void beginReorder(IndexPath path, Point contentPoint);
    void moveReorderedRow(Point contentPoint);
    void endReorder(bool commit);
    IndexPath commitMove(IndexPath from, IndexPath proposed); // where the row went
    void raiseLiftedRow();            // the lifted row and its shadow above every other row
    ScrollView* reorderScroller();    // what scrolls while a row is held at an edge
    void scheduleAutoScroll();
    void autoScrollStep();

    bool m_editing { false };
    struct Editing {
        std::optional<IndexPath> confirmingDelete;
        std::optional<IndexPath> reordering; // the row lifted by its grip
        std::optional<IndexPath> target;     // where it would go now
        float touchOffset { 0 };             // from the row's top to the finger
        Color savedBackground;
        View* shadow { nullptr };            // under the lifted row, owned by the table
        Point lastTouch;                     // window point, for scrolling at the edges
        std::uint64_t autoScroll { 0 };      // the timer of the next step
    };
    Editing m_edit;
};

}
