// A view tree read right to left: the toolkit's controls mirror, the frames a screen gives stay
// its own, and a row's controls stand mirrored about the row.
#include "ToolkitScreen.h"

#include "ui/controllers/NavigationBar.h"
#include "ui/controllers/TabBar.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"
#include "ui/views/TableViewCell.h"
#include "ui/views/TextField.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

TEST(LayoutDirection, IsInheritedFromTheNearestViewThatSetsIt)
{
    View root({ 0, 0, 320, 460 });
    auto& screen = root.add(std::make_unique<View>(Rect { 0, 0, 320, 460 }));
    auto& inner = screen.add(std::make_unique<View>(Rect { 10, 0, 100, 40 }));
    EXPECT_EQ(inner.layoutDirection(), LayoutDirection::LeftToRight) << "left to right at the top";
    screen.setLayoutDirection(LayoutDirection::RightToLeft);
    EXPECT_TRUE(inner.isRightToLeft());
    EXPECT_EQ(inner.mirrored({ 10, 5, 30, 20 }), (Rect { 60, 5, 30, 20 }));
    EXPECT_EQ(inner.frame(), (Rect { 10, 0, 100, 40 })) << "a frame given is kept";
    inner.setLayoutDirection(LayoutDirection::LeftToRight);
    EXPECT_FALSE(inner.isRightToLeft());
    EXPECT_EQ(root.dump(), "View (0,0,320,460)\n  View (0,0,320,460) right-to-left\n    View (10,0,100,40) left-to-right\n");
}

// A row made for a left-to-right reading, then put in a right-to-left table 300 points wide,
// and back: every control at the same distance from the leading edge, its text aligned to the
// other side, and the row's own controls on the sides that reading gives them.
TEST(LayoutDirection, ARowMirrorsItsControlsAndItsOwnLabelsAndComesBack)
{
    View list({ 0, 0, 300, 400 });
    auto made = std::make_unique<TableViewCell>(CellStyle::Value1);
    made->textLabel().setText("نام");
    auto& toggle = made->add(std::make_unique<Switch>(Rect { 200, 9, 94, 27 }));
    auto& unit = made->add(std::make_unique<Label>(Rect { 120, 11, 75, 20 }, "دقیقه قبل"));
    unit.setTextAlignment(TextAlignment::Right);
    auto& field = made->add(std::make_unique<TextField>(Rect { 110, 10, 185, 30 }));
    auto& cell = list.add(std::move(made));
    cell.setFrame({ 0, 0, 300, 44 });
    EXPECT_EQ(toggle.frame(), (Rect { 200, 9, 94, 27 })) << "left to right, as given";
    const Rect textLeftToRight = cell.textLabel().frame();

    list.setLayoutDirection(LayoutDirection::RightToLeft);
    EXPECT_EQ(toggle.frame(), (Rect { 6, 9, 94, 27 }));
    EXPECT_EQ(unit.frame(), (Rect { 105, 11, 75, 20 }));
    EXPECT_EQ(unit.textAlignment(), TextAlignment::Left);
    EXPECT_EQ(field.textAlignment(), TextAlignment::Left) << "a field's text was at its end, the right";
    EXPECT_EQ(cell.textLabel().frame().maxX(), 300 - textLeftToRight.x) << "the label at the right";
    EXPECT_EQ(cell.textLabel().textAlignment(), TextAlignment::Right);
    EXPECT_LT(cell.detailTextLabel().frame().x, cell.textLabel().frame().x) << "the value at the left";

    // A wider row keeps the controls' distance from its right edge.
    cell.setFrame({ 0, 0, 320, 44 });
    EXPECT_EQ(toggle.frame(), (Rect { 26, 9, 94, 27 }));

    cell.setEditing(true, EditingStyle::Delete, true);
    EXPECT_EQ(cell.deleteControlFrame(), (Rect { 286, 7, 30, 30 })) << "the delete control at the right";
    EXPECT_EQ(cell.reorderControlFrame(), (Rect { 0, 0, 40, 44 })) << "the grip at the left";
    EXPECT_LT(cell.textLabel().frame().maxX(), cell.deleteControlFrame().x);
    cell.setShowsDeleteConfirmation(true);
    EXPECT_EQ(cell.deleteConfirmationFrame(), (Rect { 8, 7, 64, 30 }));
    EXPECT_GT(cell.textLabel().frame().width, 0) << "the name stays while the row asks";
    EXPECT_GT(cell.textLabel().frame().x, cell.deleteConfirmationFrame().maxX());

    list.setLayoutDirection(LayoutDirection::LeftToRight);
    EXPECT_EQ(toggle.frame(), (Rect { 200, 9, 94, 27 })) << "back where the screen put it";
}

// A number and its unit: mirrored as a block, each keeping its side of the other and its text's
// alignment, so the phrase reads on in its order.
TEST(LayoutDirection, APhraseMovesAsOneBlock)
{
    View list({ 0, 0, 300, 400 });
    auto made = std::make_unique<TableViewCell>();
    auto& slider = made->add(std::make_unique<Slider>(Rect { 20, 13, 170, 23 }));
    auto& value = made->add(std::make_unique<Label>(Rect { 280, 13, 22, 15 }, "۵"));
    auto& unit = made->add(std::make_unique<Label>(Rect { 200, 11, 75, 20 }, "دقیقه قبل"));
    unit.setTextAlignment(TextAlignment::Right);
    made->readAsOne(unit, value);
    auto& cell = list.add(std::move(made));
    cell.setFrame({ 0, 0, 300, 44 });
    list.setLayoutDirection(LayoutDirection::RightToLeft);
    EXPECT_EQ(slider.frame(), (Rect { 110, 13, 170, 23 }));
    EXPECT_EQ(unit.frame(), (Rect { -2, 11, 75, 20 }));
    EXPECT_EQ(value.frame(), (Rect { 78, 13, 22, 15 }));
    EXPECT_EQ(unit.textAlignment(), TextAlignment::Right) << "still hugging its number";
    list.setLayoutDirection(LayoutDirection::LeftToRight);
    EXPECT_EQ(value.frame(), (Rect { 280, 13, 22, 15 }));
    EXPECT_EQ(unit.frame(), (Rect { 200, 11, 75, 20 }));
    EXPECT_EQ(unit.textAlignment(), TextAlignment::Right);
    EXPECT_EQ(cell.deleteControlFrame(), (Rect { 4, 7, 30, 30 }));
}

TEST(LayoutDirection, BarsTabsSlidersAndSwitchesMirror)
{
    ToolkitScreen screen;
    screen.root().setLayoutDirection(LayoutDirection::RightToLeft);

    auto& bar = screen.add(std::make_unique<NavigationBar>());
    NavigationItem item;
    item.setTitle("شهر جدید");
    item.setRightBarButtonItem(std::make_unique<BarButtonItem>("ذخیره", BarButtonStyle::Done));
    bar.show(&item, "شهرها");
    EXPECT_GT(bar.leftButtonFrame().x, 160) << "back on the right";
    EXPECT_LT(bar.rightButtonFrame().maxX(), 160) << "the other button on the left";
    int backs = 0;
    bar.onBack = [&backs] { ++backs; };
    screen.driver->tap(bar.convertToWindow(bar.leftButtonFrame().center()));
    EXPECT_EQ(backs, 1);
    EXPECT_NE(bar.describe().find("pointing right"), std::string::npos) << bar.describe();

    auto& tabs = screen.add(std::make_unique<TabBar>(Rect { 0, 411, 320, 49 }));
    TabBarItem first { "شهرها", {}, true };
    TabBarItem second { "یادآوری", {}, true };
    tabs.setItems({ &first, &second });
    EXPECT_GT(tabs.itemFrame(0).x, tabs.itemFrame(1).x) << "the first tab rightmost";

    auto& slider = screen.add(std::make_unique<Slider>(Rect { 20, 100, 200, 23 }));
    slider.setMinimumValue(0);
    slider.setMaximumValue(10);
    slider.setValue(0);
    const float emptyAt = slider.thumbX();
    slider.setValue(10);
    EXPECT_GT(emptyAt, slider.thumbX()) << "it grows from the right";
    screen.driver->tap(slider.convertToWindow({ 190, 11 }));
    EXPECT_LT(slider.value(), 2) << "a tap near the right end is near the least";
    slider.setValue(5);
    EXPECT_TRUE(slider.focusKey(0, Key::Left));
    EXPECT_EQ(slider.value(), 6) << "the left arrow adds, the way it grows";

    auto& toggle = screen.add(std::make_unique<Switch>(Rect { 20, 200, 94, 27 }));
    toggle.setOn(true, false);
    RecordingPainter painter;
    toggle.paint(painter);
    // On, the blue stands on the right, the knob on the left.
    ASSERT_FALSE(painter.operations().empty());
    bool blueOnTheRight = false;
    for (const auto& op : painter.operations())
        blueOnTheRight = blueOnTheRight || (op.find(toString(Color::of(StyleColor::SwitchOn))) != std::string::npos && op.find("fill (20") != std::string::npos);
    EXPECT_TRUE(blueOnTheRight);
}

}
}
