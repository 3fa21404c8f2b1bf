/*
 * Exercises a table view through its data source and delegate: data, cells, selection, keyboard,
 * accessibility, editing and look. One object plays both roles, holding the rows as text and
 * noting what the table asks and tells. The screens only connect it to a table. A test changes the
 * rows first and then reloads, inserts or deletes, because the table answers from the counts it
 * took before. Touches and keys go in through the driver, and the results are read from the cells
 * in the table, the notes and the scroll offsets. Rows are 44 points high.
 */
#include "ToolkitScreen.h"

#include "ui/accessibility/AccessibleTree.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"
#include "ui/views/TableView.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

// A list the way the screens keep theirs: rows of text per section, cells made anew each time.
struct Rows : TableViewDataSource, TableViewDelegate {
    // The text of the rows by section. Tests change it directly, and the table does not notice
    // until it is told.
    std::vector<std::vector<std::string>> sections { { "a", "b", "c", "d" } };
    std::vector<std::string> headers;
    // The paths cells were asked for, in order. Tests empty it before a step to see which cells
    // that step needed.
    std::vector<IndexPath> made;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> committed;
    std::vector<std::pair<IndexPath, IndexPath>> moves;
    // Counts the questions for a section's row count, so a test can show that the table answered
    // without asking.
    int countQueries = 0;
    bool movable = false;
    bool editOnCount = false;
    bool withSwitch = false;
    CellSelectionStyle selection = CellSelectionStyle::Blue;
    std::vector<IndexPath> withoutSelection; // rows that only hold controls
    int switchChanges = 0;
    // When set, a dragged row goes here, whatever place was proposed.
    std::optional<IndexPath> redirectMove;
    // A move then reloads the table, and a delete also takes the row out of the data, all before
    // the callback returns to the table.
    bool reloadInCallbacks = false; // the list editor's way

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView& table, int section) override
    {
        ++countQueries;
        // The list editor does this: editing is switched on from inside the count.
        if (editOnCount)
            table.setEditing(true, true);
        return static_cast<int>(sections[static_cast<size_t>(section)].size());
    }
    std::string titleForHeaderInSection(TableView&, int section) override
    {
        // Sections beyond the headers given have an empty title.
        return static_cast<size_t>(section) < headers.size() ? headers[static_cast<size_t>(section)] : "";
    }
    std::unique_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath path) override
    {
        made.push_back(path);
        // Nothing is reused, so a cell made again is a different object with none of the old one's
        // state.
        auto cell = std::make_unique<TableViewCell>(CellStyle::Value1, "cell");
        cell->textLabel().setText(sections[static_cast<size_t>(path.section)][static_cast<size_t>(path.row)]);
        const bool plain = std::find(withoutSelection.begin(), withoutSelection.end(), path) != withoutSelection.end();
        cell->setSelectionStyle(plain ? CellSelectionStyle::None : selection);
        if (withSwitch) {
            // Covers x 200 to 294 of the row; the tests tap inside and outside that span.
            auto& toggle = cell->add(std::make_unique<Switch>(Rect { 200, 9, 94, 27 }));
            toggle.addTarget([this](Control&) { ++switchChanges; }, ControlEvent::ValueChanged);
        }
        return cell;
    }
    bool canMoveRowAtIndexPath(TableView&, IndexPath) override { return movable; }
    void moveRowAtIndexPath(TableView& tableView, IndexPath from, IndexPath to) override
    {
        moves.emplace_back(from, to);
        auto& rows = sections[static_cast<size_t>(from.section)];
        std::string moved = rows[static_cast<size_t>(from.row)];
        // to is the place after the row has been taken out, so the erase comes before the insert.
        // Moving 0 to 2 in a, b, c, d leaves b, c, d and then gives b, c, a, d.
        rows.erase(rows.begin() + from.row);
        rows.insert(rows.begin() + to.row, moved);
        if (reloadInCallbacks)
            tableView.reloadData();
    }
    void commitEditingStyle(TableView& table, EditingStyle style, IndexPath path) override
    {
        if (style != EditingStyle::Delete)
            return;
        // Without reloadInCallbacks the path is just noted and the data keeps the row, so a test
        // can check the call alone.
        committed.push_back(path);
        if (reloadInCallbacks) {
            auto& rows = sections[static_cast<size_t>(path.section)];
            // The text goes first, so that the data already fits when the table deletes the row
            // and then reads everything again.
            rows.erase(rows.begin() + path.row);
            table.deleteRowsAtIndexPaths({ path }, RowAnimation::Fade);
            table.reloadData();
        }
    }
    void didSelectRowAtIndexPath(TableView& table, IndexPath path) override
    {
        selected.push_back(path);
        // Deselects from inside the callback, so after a tap no row is left selected.
        table.deselectRowAtIndexPath(path, true);
    }
    IndexPath targetIndexPathForMove(TableView&, IndexPath, IndexPath proposed) override
    {
        return redirectMove ? *redirectMove : proposed;
    }
};

// A table filling the screen. Nothing is loaded here: a test sets up its rows and then calls
// reloadData.
struct TableScreen : ToolkitScreen {
    explicit TableScreen(TableViewStyle style = TableViewStyle::Plain)
    {
        table = &add(std::make_unique<TableView>(Rect { 0, 0, 320, 460 }, style));
        table->setDataSource(&rows);
        table->setTableDelegate(&rows);
    }
    std::vector<std::string> shownTexts()
    {
        // Top to bottom, as the user sees them.
        std::vector<std::pair<float, std::string>> shown;
        // The table also holds views that are not cells, such as a held row's shadow, and cells
        // that have faded out; both are left out.
        for (auto& child : table->subviews())
            if (auto* cell = dynamic_cast<TableViewCell*>(child.get()); cell && cell->alpha() > 0)
                shown.emplace_back(cell->frame().y, cell->textLabel().text());
        // The order of the subviews is not that of the rows, so the cells are sorted by their y.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (auto& [y, text] : shown)
            texts.push_back(text);
        return texts;
    }
    Point rowPoint(IndexPath path, float x)
    {
        // The row's middle, with x counted from the table's left edge. The table's own offset is
        // not taken off, so the point is right while the table is at offset 0.
        Rect r = table->rectForRowAtIndexPath(path);
        return table->convertToWindow({ x, r.y + r.height / 2 });
    }
    TableView* table;
    Rows rows;
};

// The city list: ten rows in a fixed table, in a scroll view 308 points high.
struct FixedListScreen : ToolkitScreen {
    FixedListScreen()
    {
        rows.sections = { { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" } };
        rows.movable = true;
        outer = &add(std::make_unique<ScrollView>(Rect { 4, 5, 312, 308 }));
        // 441 points of content in 308 leave 133 to scroll.
        outer->setContentSize({ 300, 441 });
        // Ten rows of 44 fit exactly, so the table never needs to scroll by itself.
        table = &outer->add(std::make_unique<TableView>(Rect { 0, 0, 312, 440 }));
        table->setScrollEnabled(false);
        table->setDataSource(&rows);
        table->setTableDelegate(&rows);
        table->reloadData();
        table->setEditing(true, false);
    }
    Rows rows;
    ScrollView* outer;
    TableView* table;
};

TEST(TableViewData, KeepsItsRowCountsUntilReloadInsertOrDelete)
{
    TableScreen screen;
    screen.table->reloadData();
    EXPECT_EQ(screen.table->numberOfRowsInSection(0), 4);
    int queries = screen.rows.countQueries;

    // The data source changes; the table still answers from what it holds.
    screen.rows.sections[0].push_back("e");
    EXPECT_EQ(screen.table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(screen.rows.countQueries, queries);

    // The cells of the first load are forgotten, so the list then holds just what the insertion
    // asks for.
    screen.rows.made.clear();
    screen.table->insertRowsAtIndexPaths({ { 0, 4 } }, RowAnimation::Top);
    EXPECT_EQ(screen.table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(screen.rows.countQueries, queries);
    // Only the new row's cell is asked for.
    EXPECT_EQ(screen.rows.made, (std::vector<IndexPath> { { 0, 4 } }));
    screen.driver->settle();
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "a", "b", "c", "d", "e" }));

    // As with the insertion, the data changes before the table is told.
    screen.rows.sections[0].erase(screen.rows.sections[0].begin() + 1);
    screen.table->deleteRowsAtIndexPaths({ { 0, 1 } }, RowAnimation::Fade);
    EXPECT_EQ(screen.table->numberOfRowsInSection(0), 4);
    screen.driver->settle();
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "a", "c", "d", "e" }));
    // The last of four rows now starts at 3 * 44 = 132.
    EXPECT_EQ(screen.table->rectForRowAtIndexPath({ 0, 3 }).y, 132);
    EXPECT_EQ(screen.table->contentSize().height, 4 * 44);
    // A section that does not exist has no rows; asking is allowed.
    EXPECT_EQ(screen.table->numberOfRowsInSection(1), 0);
}

TEST(TableViewData, ReloadAsksForANewCellForEveryVisibleRow)
{
    TableScreen screen;
    screen.rows.sections = { std::vector<std::string>(30, "x") };
    screen.table->reloadData();
    // 460 points show rows 0 to 10.
    EXPECT_EQ(screen.rows.made.size(), 11u);
    // A row out of view has no cell, and the answer is null.
    EXPECT_EQ(screen.table->cellForRowAtIndexPath({ 0, 11 }), nullptr);
    TableViewCell* first = screen.table->cellForRowAtIndexPath({ 0, 0 });
    screen.rows.made.clear();
    screen.table->reloadData();
    EXPECT_EQ(screen.rows.made.size(), 11u);
    EXPECT_NE(screen.table->cellForRowAtIndexPath({ 0, 0 }), first);

    // Scrolling brings the rows below into view and asks for their cells.
    screen.rows.made.clear();
    screen.driver->drag({ 160, 400 }, { 160, 150 }, 1000, 10);
    screen.driver->settle();
    EXPECT_EQ(screen.table->contentOffset().y, 250);
    ASSERT_FALSE(screen.rows.made.empty());
    // Rows 0 to 10 had their cells already, so the first one asked for is 11. At offset 250 the
    // view ends at 710, inside row 16, which starts at 704.
    EXPECT_EQ(screen.rows.made.front(), (IndexPath { 0, 11 }));
    EXPECT_NE(screen.table->cellForRowAtIndexPath({ 0, 16 }), nullptr);
}

TEST(TableViewData, AReloadWithFewerRowsBringsThemIntoSight)
{
    // The search: the list scrolled down, then the typed text leaves two rows.
    TableScreen screen;
    screen.rows.sections = { {} };
    for (int i = 0; i < 30; ++i)
        screen.rows.sections[0].push_back(std::to_string(i));
    screen.table->reloadData();
    // 30 rows are 1320 points and can scroll by 860, so the full 600 is taken.
    screen.driver->wheel({ 160, 200 }, { 0, 600 });
    ASSERT_EQ(screen.table->contentOffset().y, 600);
    screen.rows.sections = { { "a", "b" } };
    screen.table->reloadData();
    // Two rows take 88 points, less than the view is high, so the offset has to return to 0 or
    // they would be out of sight.
    EXPECT_EQ(screen.table->contentOffset().y, 0);
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "a", "b" }));

    screen.rows.sections = { {} };
    for (int i = 0; i < 12; ++i)
        screen.rows.sections[0].push_back(std::to_string(i));
    screen.table->reloadData();
    screen.driver->wheel({ 160, 200 }, { 0, 600 });
    // 12 rows are 528 points, so the wheel stops at 68. With one row fewer the largest offset is
    // 24, and the table moves back to that, not to 0.
    ASSERT_EQ(screen.table->contentOffset().y, 12 * 44 - 460);
    screen.rows.sections[0].pop_back();
    screen.table->reloadData();
    EXPECT_EQ(screen.table->contentOffset().y, 11 * 44 - 460) << "the end stays at the bottom";
}

TEST(TableViewData, LoadsItselfWhenShownWithoutAReload)
{
    ToolkitScreen screen;
    Rows rows;
    auto table = std::make_unique<TableView>(Rect { 0, 0, 320, 200 });
    table->setDataSource(&rows);
    // Being put on a screen is enough to load the rows; no reload is called here.
    auto& shown = screen.add(std::move(table));
    EXPECT_EQ(shown.numberOfRowsInSection(0), 4);
    EXPECT_NE(shown.cellForRowAtIndexPath({ 0, 3 }), nullptr);
}

TEST(TableViewCells, OwnLabelsComeFirstThenTheAddedControls)
{
    TableViewCell cell(CellStyle::Value1, "cell");
    auto& slider = cell.add(std::make_unique<Slider>(Rect { 20, 13, 170, 23 }));
    auto& value = cell.add(std::make_unique<Label>(Rect { 280, 13, 22, 15 }, "۵"));
    // The two labels every such cell brings, then the slider and the value. That makes the value
    // subview 3.
    ASSERT_EQ(cell.subviews().size(), 4u);
    EXPECT_EQ(cell.subview(0), &cell.textLabel());
    EXPECT_EQ(cell.subview(1), &cell.detailTextLabel());
    // How the settings screen finds a slider's value label.
    EXPECT_EQ(slider.superview()->subview(3), &value);

    cell.textLabel().setText("استان");
    cell.detailTextLabel().setText("تهران");
    cell.setAccessoryType(CellAccessory::DisclosureIndicator);
    // The cell is in no table here, so the layout is asked for by hand.
    cell.layoutSubviews();
    EXPECT_EQ(cell.textLabel().frame().x, 10);
    EXPECT_EQ(cell.textLabel().textAlignment(), TextAlignment::Left);
    EXPECT_EQ(cell.detailTextLabel().textAlignment(), TextAlignment::Right);
    // The detail text ends 30 points before the right edge, clear of the disclosure arrow.
    EXPECT_EQ(cell.detailTextLabel().frame().maxX(), 320 - 30);
    cell.setEditing(true, EditingStyle::Delete, true);
    // Editing moves the text 32 points in, from 10 to 42, to make room for the delete control.
    EXPECT_EQ(cell.textLabel().frame().x, 42);
}

TEST(TableViewSelection, ATapSelectsTheRowAndTheScreenDeselectsIt)
{
    TableScreen screen;
    screen.table->reloadData();
    screen.driver->tap(screen.rowPoint({ 0, 2 }, 100));
    EXPECT_EQ(screen.rows.selected, (std::vector<IndexPath> { { 0, 2 } }));
    // The delegate has deselected the row by now, so the table names none.
    EXPECT_FALSE(screen.table->indexPathForSelectedRow());
    EXPECT_FALSE(screen.table->cellForRowAtIndexPath({ 0, 2 })->isSelected());

    // Without the deselect the row stays highlighted.
    screen.table->selectRowAtIndexPath({ 0, 1 }, false);
    EXPECT_TRUE(screen.table->cellForRowAtIndexPath({ 0, 1 })->isSelected());
    EXPECT_TRUE(screen.table->cellForRowAtIndexPath({ 0, 1 })->textLabel().isHighlighted());
    screen.table->deselectRowAtIndexPath({ 0, 1 }, false);
    EXPECT_FALSE(screen.table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    // A tap below the last row selects nothing; a drag selects nothing.
    screen.driver->tap({ 160, 300 });
    screen.driver->drag(screen.rowPoint({ 0, 0 }, 100), { 100, 120 }, 300, 10);
    // Still the one tap from the start. Selecting row 1 by call was not reported to the delegate
    // either.
    EXPECT_EQ(screen.rows.selected.size(), 1u);
}

TEST(TableViewSelection, RowsWithoutHighlightStillReportTheSelection)
{
    TableScreen screen;
    screen.rows.selection = CellSelectionStyle::None;
    screen.table->reloadData();
    screen.table->selectRowAtIndexPath({ 0, 0 }, false);
    // The row is selected, but this style keeps the label from being highlighted.
    EXPECT_FALSE(screen.table->cellForRowAtIndexPath({ 0, 0 })->textLabel().isHighlighted());
    screen.driver->tap(screen.rowPoint({ 0, 3 }, 100));
    EXPECT_EQ(screen.rows.selected, (std::vector<IndexPath> { { 0, 3 } }));
}

TEST(TableViewSelection, AControlInsideACellTakesTheTapNotTheRow)
{
    TableScreen screen;
    screen.rows.withSwitch = true;
    screen.table->reloadData();
    // x 240 is on the switch, x 60 further down on the row's text.
    screen.driver->tap(screen.rowPoint({ 0, 1 }, 240));
    screen.driver->settle();
    EXPECT_EQ(screen.rows.switchChanges, 1);
    EXPECT_TRUE(screen.rows.selected.empty());
    screen.driver->tap(screen.rowPoint({ 0, 1 }, 60));
    EXPECT_EQ(screen.rows.selected.size(), 1u);
}

TEST(TableViewKeyboard, ArrowsWalkTheRowsThatCanBeChosenAndReturnChoosesOne)
{
    // The new-city form's way: a name row and rows of sliders hold controls; the province row
    // is chosen.
    TableScreen screen(TableViewStyle::Grouped);
    screen.rows.sections = { { "name", "province" }, { "x", "y", "z" } };
    // Leaves row 1 of the first section and row 2 of the second as the ones that can be chosen.
    screen.rows.withoutSelection = { { 0, 0 }, { 1, 0 }, { 1, 1 } };
    screen.table->reloadData();
    screen.driver->press(Key::Tab);
    ASSERT_EQ(screen.window->focusChain().focusedView(), screen.table);
    struct Step {
        Key key;
        IndexPath row;
        const char* what;
    };
    const Step steps[] = {
        { Key::Tab, { 0, 1 }, "the focus comes to the first row that can be chosen" },
        { Key::Down, { 1, 2 }, "over the rows of controls" },
        { Key::Down, { 1, 2 }, "stays on the last" },
        { Key::Up, { 0, 1 }, "and back" },
        { Key::Up, { 0, 1 }, "stays on the first" },
    };
    for (const Step& step : steps) {
        // Tab was pressed before the loop, so the first step just checks where the focus landed.
        if (step.key != Key::Tab)
            screen.driver->press(step.key);
        EXPECT_EQ(screen.table->focusedRow(), std::optional<IndexPath>(step.row)) << step.what;
    }
    // Return does what a tap does: the delegate hears of the row under the focus.
    screen.driver->press(Key::Return);
    EXPECT_EQ(screen.rows.selected, (std::vector<IndexPath> { { 0, 1 } }));

    // Rows not made yet are looked at as they come into view.
    TableScreen tall;
    tall.rows.sections = { {} };
    for (int i = 0; i < 20; ++i) {
        tall.rows.sections[0].push_back(std::to_string(i));
        // Rows 10 to 18 cannot be chosen, which makes 19 the next one after 9.
        if (i >= 10 && i < 19)
            tall.rows.withoutSelection.push_back({ 0, i });
    }
    tall.table->reloadData();
    // Whether a row can be chosen is known from its cell, and this one has none yet. The table has
    // to make the cells on its way down.
    ASSERT_EQ(tall.table->cellForRowAtIndexPath({ 0, 15 }), nullptr);
    tall.driver->press(Key::Tab);
    // The focus starts on row 0, so nine presses lead to row 9.
    for (int i = 0; i < 9; ++i)
        tall.driver->press(Key::Down);
    EXPECT_EQ(tall.table->focusedRow(), std::optional<IndexPath>({ 0, 9 }));
    tall.driver->press(Key::Down);
    EXPECT_EQ(tall.table->focusedRow(), std::optional<IndexPath>({ 0, 19 }));
    EXPECT_EQ(tall.table->contentOffset().y, 20 * 44 - 460) << "scrolled to it";
}

TEST(TableViewKeyboard, ATableOfControlsOnlyIsNoStop)
{
    // The reminder settings: each row a switch, no row to choose.
    TableScreen screen(TableViewStyle::Grouped);
    screen.rows.sections = { { "a", "b" } };
    screen.rows.withoutSelection = { { 0, 0 }, { 0, 1 } };
    screen.rows.withSwitch = true;
    screen.table->reloadData();
    const auto stops = screen.window->focusChain().stops();
    // Two rows with a switch each give two stops, so the table itself is not among them.
    ASSERT_EQ(stops.size(), 2u);
    for (auto& stop : stops)
        EXPECT_STREQ(stop.view->className(), "Switch");
}

TEST(TableViewKeyboard, WhileEditingDeleteAsksReturnConfirmsAndAltArrowsMoveTheRow)
{
    // The city list: rows deleted and moved, the list reloaded from inside the callbacks.
    TableScreen screen;
    screen.rows.movable = true;
    screen.rows.reloadInCallbacks = true;
    screen.table->reloadData();
    screen.table->setEditing(true, false);
    // The text of the row under the focus, read from its cell; empty when there is no focus or no
    // cell.
    auto focusedText = [&] {
        auto row = screen.table->focusedRow();
        TableViewCell* cell = row ? screen.table->cellForRowAtIndexPath(*row) : nullptr;
        return cell ? cell->textLabel().text() : "";
    };
    // Looks the cell up on every call, because the reloads in the callbacks replace the cells.
    auto confirming = [&](IndexPath path) { return screen.table->cellForRowAtIndexPath(path)->showsDeleteConfirmation(); };

    screen.driver->press(Key::Tab);
    ASSERT_EQ(screen.window->focusChain().focusedView(), screen.table) << "a list being edited is a stop";
    screen.driver->press(Key::Down);
    EXPECT_EQ(focusedText(), "b");
    screen.driver->press(Key::Return);
    EXPECT_TRUE(screen.rows.selected.empty()) << "no row is chosen while the list is edited";
    screen.driver->press(Key::Delete);
    EXPECT_TRUE(confirming({ 0, 1 })) << "Delete asks, as the red control does";
    screen.driver->press(Key::Escape);
    EXPECT_FALSE(confirming({ 0, 1 })) << "Escape takes the question back";
    EXPECT_TRUE(screen.rows.committed.empty());
    // Backspace asks just as Delete does, and Return now answers the question instead of choosing
    // a row.
    screen.driver->press(Key::Backspace);
    screen.driver->press(Key::Return);
    EXPECT_EQ(screen.rows.committed, (std::vector<IndexPath> { { 0, 1 } }));
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "a", "c", "d" }));
    EXPECT_EQ(focusedText(), "c") << "the focus stays where the row was";

    struct Step {
        Key key;
        std::vector<std::string> texts;
        const char* focused;
    };
    // The moves carry on from one another, starting with a, c, d and the focus on c. The focus
    // goes along with the moved row.
    const Step steps[] = {
        { Key::MoveDown, { "a", "d", "c" }, "c" },
        { Key::MoveDown, { "a", "d", "c" }, "c" }, // already last
        { Key::MoveUp, { "a", "c", "d" }, "c" },
        { Key::MoveUp, { "c", "a", "d" }, "c" },
        { Key::MoveUp, { "c", "a", "d" }, "c" }, // already first
    };
    for (const Step& step : steps) {
        screen.driver->press(step.key);
        screen.driver->settle();
        EXPECT_EQ(screen.shownTexts(), step.texts);
        EXPECT_EQ(focusedText(), step.focused);
    }
    // Three of the five presses moved something; those at either end did not reach the data
    // source.
    EXPECT_EQ(screen.rows.moves.size(), 3u);
    EXPECT_EQ(screen.rows.moves.back(), (std::pair<IndexPath, IndexPath> { { 0, 1 }, { 0, 0 } }));
}

// A reader reaches every row, those scrolled away (marked offscreen) and those not made yet,
// and edits a list through each row's own actions, at once, as the keys do after confirming.
TEST(TableViewAccessibility, EveryRowIsReachableAndAnEditedListsRowsOfferDeleteAndMoves)
{
    FixedListScreen screen;
    AccessibleTree tree(*screen.window);
    // Reads the rows afresh on every call, as edits change their order and their actions.
    auto rows = [&] {
        std::vector<std::pair<std::string, AccessibleInfo>> out;
        for (auto& element : tree.children(AccessibleTree::Element { screen.table, -1 }))
            out.emplace_back(tree.info(element).name, tree.info(element));
        return out;
    };
    auto listed = rows();
    ASSERT_EQ(listed.size(), 10u) << "the three rows below the scroll view's edge too";
    // The scroll view shows 308 points, exactly seven rows. Row 6 is the last inside, and row 7
    // begins at the edge.
    EXPECT_FALSE(listed[6].second.offscreen);
    EXPECT_TRUE(listed[7].second.offscreen);
    using A = AccessibleAction;
    // The first row has no place above and the last none below, so that move is missing from their
    // actions.
    EXPECT_EQ(listed[0].second.actions, (std::vector<A> { A::Delete, A::MoveDown }));
    EXPECT_EQ(listed[5].second.actions, (std::vector<A> { A::Delete, A::MoveUp, A::MoveDown }));
    EXPECT_EQ(listed[9].second.actions, (std::vector<A> { A::Delete, A::MoveUp }));

    // Looked up by text, because a row's place shifts with every move while its text does not.
    auto elementNamed = [&](const std::string& name) {
        for (auto& element : tree.children(AccessibleTree::Element { screen.table, -1 }))
            if (tree.info(element).name == name)
                return element;
        return AccessibleTree::Element {};
    };
    EXPECT_TRUE(tree.perform(elementNamed("9"), A::MoveUp));
    EXPECT_EQ(screen.rows.moves.back(), (std::pair<IndexPath, IndexPath> { { 0, 9 }, { 0, 8 } }));
    EXPECT_FALSE(tree.perform(elementNamed("0"), A::MoveUp)) << "the first row goes no higher";
    EXPECT_TRUE(tree.perform(elementNamed("0"), A::Delete));
    // The path is noted but the data stays as it was, so the rows below are still ten.
    EXPECT_EQ(screen.rows.committed, (std::vector<IndexPath> { { 0, 0 } })) << "no confirmation asked";

    screen.table->setEditing(false, false);
    EXPECT_TRUE(rows()[0].second.actions.empty()) << "a list not being edited offers only choosing";

    // A scrolling list of 40 rows shows ten; the rest are made for the reader who asks.
    TableScreen scrolling;
    scrolling.rows.sections = { std::vector<std::string>(40, "row") };
    scrolling.table->reloadData();
    AccessibleTree longTree(*scrolling.window);
    const auto all = longTree.children(AccessibleTree::Element { scrolling.table, -1 });
    ASSERT_EQ(all.size(), 40u);
    EXPECT_TRUE(longTree.info(all.back()).offscreen);
    // Offscreen and shown are different things: the last row is scrolled away, yet it counts as
    // shown and stays reachable.
    EXPECT_TRUE(longTree.isShown(all.back()));
}

TEST(TableViewKeyboard, ATableThatDoesNotScrollIsScrolledByTheViewAroundIt)
{
    FixedListScreen screen;
    auto& outer = *screen.outer;
    auto& table = *screen.table;
    auto& rows = screen.rows;
    screen.driver->press(Key::Tab);
    for (int i = 0; i < 9; ++i)
        screen.driver->press(Key::Down);
    // The last row ends at 440, so the outer view scrolls by 132 of its 133 points: no further
    // than needed.
    EXPECT_EQ(outer.contentOffset().y, 440 - 308) << "the last row in sight";
    EXPECT_EQ(table.contentOffset().y, 0);
    screen.driver->press(Key::MoveUp);
    EXPECT_EQ(rows.moves.size(), 1u);
    // The moved row took the focus to row 8, so the first row is reached after eight presses and
    // the ninth changes nothing.
    for (int i = 0; i < 9; ++i)
        screen.driver->press(Key::Up);
    EXPECT_EQ(outer.contentOffset().y, 0) << "and back to the first";
}

TEST(TableViewEditing, DeleteControlThenConfirmCommitsThatRow)
{
    TableScreen screen;
    // Editing is switched on while the reload is still counting rows; the cells made afterwards
    // must come out in editing mode.
    screen.rows.editOnCount = true;
    screen.table->reloadData();
    ASSERT_TRUE(screen.table->isEditing());
    TableViewCell* cell = screen.table->cellForRowAtIndexPath({ 0, 2 });
    ASSERT_TRUE(cell->isEditing());
    EXPECT_EQ(cell->editingStyle(), EditingStyle::Delete);

    // In editing mode a row is not selectable.
    screen.driver->tap(screen.rowPoint({ 0, 1 }, 160));
    EXPECT_TRUE(screen.rows.selected.empty());

    // x 19 is the middle of the delete control, a circle from 8 to 30. A tap on it asks and does
    // not yet delete.
    screen.driver->tap(screen.rowPoint({ 0, 2 }, 19));
    EXPECT_TRUE(cell->showsDeleteConfirmation());
    EXPECT_TRUE(screen.rows.committed.empty());

    // A tap elsewhere only takes the confirmation away.
    screen.driver->tap(screen.rowPoint({ 0, 0 }, 160));
    EXPECT_FALSE(cell->showsDeleteConfirmation());
    EXPECT_TRUE(screen.rows.selected.empty());

    screen.driver->tap(screen.rowPoint({ 0, 2 }, 19));
    // The frame is read while the confirmation is showing, and it is in the cell's coordinates,
    // hence the conversion.
    Rect confirm = cell->deleteConfirmationFrame();
    screen.driver->tap(cell->convertToWindow(confirm.center()));
    EXPECT_EQ(screen.rows.committed, (std::vector<IndexPath> { { 0, 2 } }));
    EXPECT_FALSE(cell->showsDeleteConfirmation());

    RecordingPainter painter;
    screen.table->render(painter);
    auto& ops = painter.operations();
    // The red circle of 22 in a row of 44 starts at (44 - 22) / 2 = 11 from the top.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "ellipse (8,11,22,22) #de2222ff"), ops.end());
}

TEST(TableViewEditing, DraggingTheGripMovesTheRowAndTellsTheDataSource)
{
    TableScreen screen;
    screen.rows.movable = true;
    screen.table->reloadData();
    screen.table->setEditing(true, true);
    int queries = screen.rows.countQueries;
    ASSERT_TRUE(screen.table->cellForRowAtIndexPath({ 0, 0 })->showsReorderControl());

    // Row 0 taken by its grip to below row 2.
    screen.driver->drag(screen.rowPoint({ 0, 0 }, 300), screen.rowPoint({ 0, 2 }, 300), 500, 10);
    ASSERT_EQ(screen.rows.moves.size(), 1u);
    EXPECT_EQ(screen.rows.moves[0].first, (IndexPath { 0, 0 }));
    EXPECT_EQ(screen.rows.moves[0].second, (IndexPath { 0, 2 }));
    // The text was moved in the data and the cell in the table, each by itself; the order on
    // screen shows that they agree.
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "b", "c", "a", "d" }));
    EXPECT_EQ(screen.rows.countQueries, queries); // moved by the table, not reloaded
    EXPECT_EQ(screen.table->cellForRowAtIndexPath({ 0, 2 })->textLabel().text(), "a");
    EXPECT_EQ(screen.table->contentOffset().y, 0);

    // The delegate may redirect the move.
    screen.rows.redirectMove = IndexPath { 0, 1 };
    // d is dropped on row 0, but the delegate answers row 1. Both the data source and the screen
    // follow the answer: b, d, c, a.
    screen.driver->drag(screen.rowPoint({ 0, 3 }, 300), screen.rowPoint({ 0, 0 }, 300), 500, 10);
    ASSERT_EQ(screen.rows.moves.size(), 2u);
    EXPECT_EQ(screen.rows.moves[1].first, (IndexPath { 0, 3 }));
    EXPECT_EQ(screen.rows.moves[1].second, (IndexPath { 0, 1 }));
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "b", "d", "c", "a" }));
}

TEST(TableViewEditing, CallbacksThatDeleteAndReloadAtOnceAreSafe)
{
    TableScreen screen;
    screen.rows.editOnCount = true;
    screen.rows.movable = true;
    screen.rows.reloadInCallbacks = true;
    screen.table->reloadData();
    screen.driver->tap(screen.rowPoint({ 0, 1 }, 19));
    TableViewCell* cell = screen.table->cellForRowAtIndexPath({ 0, 1 });
    // This tap deletes the row and reloads the table from inside the callback, so cell must not be
    // used after it.
    screen.driver->tap(cell->convertToWindow(cell->deleteConfirmationFrame().center()));
    screen.driver->settle();
    EXPECT_EQ(screen.rows.committed, (std::vector<IndexPath> { { 0, 1 } }));
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "a", "c", "d" }));
    // The cells are new after the reload and have to take over the editing mode.
    EXPECT_TRUE(screen.table->cellForRowAtIndexPath({ 0, 0 })->isEditing());

    // From a, c, d the last row goes to the top, and the data source reloads during the drop.
    screen.driver->drag(screen.rowPoint({ 0, 2 }, 300), screen.rowPoint({ 0, 0 }, 300), 400, 8);
    screen.driver->settle();
    EXPECT_EQ(screen.shownTexts(), (std::vector<std::string> { "d", "a", "c" }));
    EXPECT_EQ(screen.table->numberOfRowsInSection(0), 3);
}

TEST(TableViewEditing, AGripInsideAnOuterScrollViewKeepsItsTouch)
{
    // The list editor: a table that does not scroll, inside a scroll view that does.
    ToolkitScreen screen;
    Rows rows;
    rows.movable = true;
    auto& outer = screen.add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 300 }));
    outer.setContentSize({ 320, 600 });
    auto& table = outer.add(std::make_unique<TableView>(Rect { 0, 0, 320, 4 * 44 }));
    // With its own scrolling off, the table leaves drags to the view around it, except those that
    // begin on a grip.
    table.setScrollEnabled(false);
    table.setDataSource(&rows);
    table.reloadData();
    table.setEditing(true, false);
    // 88 points are two rows, so the row is moved while the outer view stays still.
    screen.driver->drag(table.convertToWindow({ 300, 22 }), table.convertToWindow({ 300, 22 + 88 }), 400, 10);
    EXPECT_EQ(rows.moves.size(), 1u);
    EXPECT_EQ(outer.contentOffset().y, 0);

    // A drag on a row's text scrolls the outer view instead.
    screen.driver->drag(table.convertToWindow({ 150, 120 }), table.convertToWindow({ 150, 20 }), 1000, 10);
    screen.driver->settle();
    // A slow drag of 100 points scrolls by just as much, and no further row has moved.
    EXPECT_EQ(outer.contentOffset().y, 100);
    EXPECT_EQ(rows.moves.size(), 1u);
}

TEST(TableViewEditing, TheHeldRowIsLiftedAboveTheOthersWithAShadow)
{
    TableScreen screen;
    screen.rows.movable = true;
    screen.table->reloadData();
    screen.table->setEditing(true, false);
    TableViewCell* held = screen.table->cellForRowAtIndexPath({ 0, 0 });
    const size_t before = screen.table->subviews().size();

    // The touches are sent one by one, because the driver's drag would also let go, and the row
    // has to be looked at while held.
    screen.window->touchBegan(screen.rowPoint({ 0, 0 }, 300));
    screen.driver->step(16);
    screen.window->touchMoved(screen.rowPoint({ 0, 1 }, 300));
    screen.driver->step(16);
    auto& views = screen.table->subviews();
    // The shadow is the one view more. It lies right below the held cell, which has to be last to
    // be drawn on top.
    ASSERT_EQ(views.size(), before + 1);
    EXPECT_EQ(views.back().get(), held) << "drawn above every other row";
    View* shadow = views[views.size() - 2].get();
    EXPECT_EQ(std::string(shadow->className()), "View");
    EXPECT_EQ(shadow->backgroundColor().resolved().a, 60);
    EXPECT_GT(shadow->frame().maxY(), held->frame().maxY()) << "the shadow shows below the row";
    // Set 2 points lower than the row, which is why it shows beneath it.
    EXPECT_EQ(shadow->frame().y, held->frame().y + 2);

    screen.window->touchEnded(screen.rowPoint({ 0, 1 }, 300));
    screen.driver->settle();
    EXPECT_EQ(screen.table->subviews().size(), before) << "the shadow goes with the lift";
    EXPECT_EQ(screen.rows.moves.size(), 1u);
}

TEST(TableViewEditing, ARowHeldAtAnEdgeScrollsTheListAndGoesPastTheVisibleRows)
{
    TableScreen screen;
    screen.rows.sections = { {} };
    for (int i = 0; i < 20; ++i)
        screen.rows.sections[0].push_back(std::to_string(i)); // 880 points in 460
    screen.rows.movable = true;
    screen.table->reloadData();
    screen.table->setEditing(true, false);

    screen.window->touchBegan(screen.rowPoint({ 0, 0 }, 300));
    screen.driver->step(16);
    // The finger does not move after this. The scrolling goes on with the clock alone.
    screen.window->touchMoved({ 300, 455 }); // held 5 points above the bottom edge
    screen.driver->step(16);
    const float early = screen.table->contentOffset().y;
    EXPECT_GT(early, 0) << "the list starts to scroll";
    screen.driver->step(2000);
    // 20 rows are 880 points, less the 460 in view.
    EXPECT_EQ(screen.table->contentOffset().y, 420) << "and scrolls to its end while the row is held";
    screen.window->touchEnded({ 300, 455 });
    screen.driver->settle();
    ASSERT_EQ(screen.rows.moves.size(), 1u);
    // The place is counted in the content: the finger at 455 plus the offset of 420 is 875, inside
    // row 19.
    EXPECT_EQ(screen.rows.moves[0].second, (IndexPath { 0, 19 })) << "the first row went to the last place";

    // Back up: held at the top edge.
    const Rect last = screen.table->rectForRowAtIndexPath({ 0, 19 });
    // Here the table is scrolled, so the offset is taken off by hand: 836 + 22 - 420 = 438 in the
    // window.
    screen.window->touchBegan(screen.table->convertToWindow({ 300, last.y + 22 - screen.table->contentOffset().y }));
    screen.driver->step(16);
    screen.window->touchMoved({ 300, 3 });
    screen.driver->step(2000);
    screen.window->touchEnded({ 300, 3 });
    screen.driver->settle();
    EXPECT_EQ(screen.table->contentOffset().y, 0);
    ASSERT_EQ(screen.rows.moves.size(), 2u);
    EXPECT_EQ(screen.rows.moves[1].second, (IndexPath { 0, 0 }));
}

TEST(TableViewEditing, ATableThatDoesNotScrollScrollsTheViewAroundIt)
{
    FixedListScreen screen;
    auto& outer = *screen.outer;
    auto& table = *screen.table;
    auto& rows = screen.rows;

    screen.window->touchBegan(table.convertToWindow({ 290, 22 }));
    screen.driver->step(16);
    // In window coordinates. The outer view starts at y 5 and is 308 high, so the finger rests 8
    // points above its bottom edge.
    screen.window->touchMoved({ 294, 5 + 300 });
    screen.driver->step(1000);
    screen.window->touchEnded({ 294, 5 + 300 });
    screen.driver->settle();
    // The end of the outer content, 441 - 308. The finger is then at 300 + 133 = 433 in the table,
    // which is row 9.
    EXPECT_EQ(outer.contentOffset().y, 133);
    ASSERT_EQ(rows.moves.size(), 1u);
    EXPECT_EQ(rows.moves[0].second, (IndexPath { 0, 9 }));
}

TEST(TableViewLook, GroupedSectionsAndPlainHeaders)
{
    TableScreen grouped(TableViewStyle::Grouped);
    grouped.rows.sections = { { "name", "province" }, { "1", "2", "3" } };
    grouped.rows.headers = { "", "اختلاف" };
    grouped.table->reloadData();
    EXPECT_EQ(grouped.table->rectForRowAtIndexPath({ 0, 0 }), (Rect { 10, 10, 300, 44 }));
    // Below the 10 at the top and two rows of 88 come a gap of 20 and a title of 28 points, which
    // puts the row at 146.
    EXPECT_EQ(grouped.table->rectForRowAtIndexPath({ 1, 0 }), (Rect { 10, 10 + 88 + 20 + 28, 300, 44 }));
    RecordingPainter painter;
    grouped.table->paint(painter);
    auto& ops = painter.operations();
    // One rounded background of 88 points lies behind both rows of the section.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "fillRounded (10,10,300,88) radius 10 #ffffffff"), ops.end());
    EXPECT_NE(std::find(ops.begin(), ops.end(),
                  "text (19,118,282,28) \"اختلاف\" Helvetica-Bold 17 #4c566cff left shadow #ffffffff (0,1)"),
        ops.end());

    TableScreen plain;
    plain.rows.sections = { { "a" }, { "b" } };
    plain.rows.headers = { "", "B" };
    plain.table->reloadData();
    // The first section has an empty title and so no header. The second header takes 22 points
    // after one row, from 44 to 66.
    EXPECT_EQ(plain.table->rectForRowAtIndexPath({ 1, 0 }).y, 44 + 22);
    EXPECT_EQ(plain.table->indexPathForRowAtPoint({ 5, 50 }), std::nullopt); // on the header
    EXPECT_EQ(plain.table->indexPathForRowAtPoint({ 5, 70 }), (IndexPath { 1, 0 }));
}

}
}
