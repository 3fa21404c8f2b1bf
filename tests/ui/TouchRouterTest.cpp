/*
 * Turns a simulated mouse wheel over tables, scroll views and paged scroll views, and reads the
 * content offset that results. The fixtures keep their state between turns, so the expectations in
 * a test build on one another and their order matters. Lists move by the points turned, within
 * their content; paged views move by whole pages of 320.
 */
#include "ToolkitScreen.h"

#include "ui/views/ScrollView.h"
#include "ui/views/TableView.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

struct Numbers : TableViewDataSource {
    int rows = 30;
    int numberOfRowsInSection(TableView&, int) override { return rows; }
    std::unique_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath path) override
    {
        auto cell = std::make_unique<TableViewCell>();
        cell->textLabel().setText(std::to_string(path.row));
        return cell;
    }
};

constexpr float notch = 48;

TEST(Wheel, ScrollsTheTableUnderThePointerWithinItsContent)
{
    ToolkitScreen screen;
    Numbers numbers; // 30 rows of 44: 1320 points of content in 416
    auto& table = screen.add(std::make_unique<TableView>(Rect { 0, 44, 320, 416 }));
    table.setDataSource(&numbers);
    table.reloadData();

    struct Case {
        Point delta;
        float offset; // after the turn
        const char* what;
    };
    // Each case starts where the one before stopped: 48 + 96 = 144, then 144 - 5.5 = 138.5. Moving
    // a case changes the offsets expected after it.
    const Case cases[] = {
        { { 0, notch }, 48, "a notch down" },
        { { 0, 2 * notch }, 144, "two more" },
        { { 0, -5.5f }, 138.5f, "a touchpad's few points up" },
        { { 0, -1000 }, 0, "stops at the top" },
        { { 0, 5000 }, 904, "stops at the bottom: 1320 - 416" },
        { { 30, 0 }, 904, "sideways moves a list that scrolls only down nowhere" },
    };
    for (const Case& c : cases) {
        screen.driver->wheel({ 160, 200 }, c.delta);
        EXPECT_EQ(table.contentOffset().y, c.offset) << c.what;
        EXPECT_EQ(table.contentOffset().x, 0) << c.what;
    }
    EXPECT_NE(table.cellForRowAtIndexPath({ 0, 29 }), nullptr) << "rows scrolled into view are made";

    // The table begins at y 44, so y 20 misses it. The table is at its bottom end, and a turn up
    // would move it if it were hit.
    screen.driver->wheel({ 160, 20 }, { 0, -notch });
    EXPECT_EQ(table.contentOffset().y, 904) << "the pointer above the table turns nothing";
}

TEST(Wheel, ATableThatDoesNotScrollLeavesTheTurnToTheScrollViewAroundIt)
{
    // The city list: a fixed table inside a scroll view.
    ToolkitScreen screen;
    Numbers numbers;
    // Ten rows of 44 make 440, the table's full height.
    numbers.rows = 10;
    auto& outer = screen.add(std::make_unique<ScrollView>(Rect { 4, 5, 312, 308 }));
    outer.setContentSize({ 300, 441 });
    auto& table = outer.add(std::make_unique<TableView>(Rect { 0, 0, 312, 440 }));
    table.setScrollEnabled(false);
    table.setDataSource(&numbers);
    table.reloadData();
    screen.driver->wheel({ 160, 100 }, { 0, notch });
    EXPECT_EQ(outer.contentOffset().y, 48);
    // 48 + 480 would be 528, but the outer content ends at 441 - 308 = 133.
    screen.driver->wheel({ 160, 100 }, { 0, notch * 10 });
    EXPECT_EQ(outer.contentOffset().y, 133);
}

// Pages laid right to left: the first page is the rightmost.
struct Pages : ToolkitScreen {
    // The base class is built first, so add() already has a window to fill. Content of 960 holds
    // three pages of 320, at offsets 0, 320 and 640; 640 shows the rightmost.
    Pages()
    {
        scroll = &add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
        scroll->setContentSize({ 960, 460 });
        scroll->setPagingEnabled(true);
        scroll->setContentOffset({ 640, 0 });
    }
    // Settles before reading, so the offset returned is that of the page at rest and not one from
    // the middle of the page animation.
    float turn(Point delta, bool continuous = false)
    {
        driver->wheel({ 160, 230 }, delta, continuous);
        driver->settle();
        return scroll->contentOffset().x;
    }
    ScrollView* scroll;
};

TEST(Wheel, PagesTowardTheNextPageOnTheLeftWhenTurnedDown)
{
    Pages pages;
    EXPECT_EQ(pages.turn({ 0, notch }), 320) << "down: the next page, on the left";
    EXPECT_EQ(pages.turn({ 0, notch }), 0);
    EXPECT_EQ(pages.turn({ 0, notch }), 0) << "no page beyond the last";
    EXPECT_EQ(pages.turn({ 0, -notch }), 320) << "up: back toward the first";
    EXPECT_EQ(pages.turn({ -notch, 0 }), 0) << "a turn to the left goes left";
    EXPECT_EQ(pages.turn({ notch, 0 }), 320) << "and to the right goes right";
    // Small turns add up: 20 alone leaves the page, and 20 + 20 = 40 turns it, though that is
    // still less than the 48 of a notch.
    EXPECT_EQ(pages.turn({ 0, 20 }), 320) << "part of a notch is no page yet";
    EXPECT_EQ(pages.turn({ 0, 20 }), 0) << "the rest of it is";
}

TEST(Wheel, ATouchpadGesturePagesOnceUntilItEnds)
{
    Pages pages;
    // Twelve turns of 12 make 144 points, three notches' worth, yet one page. Settling between the
    // turns does not end the gesture; wheelEnded() does, and the next twelve turn one page more.
    for (int i = 0; i < 12; ++i)
        pages.turn({ 0, 12 }, true);
    EXPECT_EQ(pages.scroll->contentOffset().x, 320) << "one swipe, one page, however long";
    pages.window->wheelEnded();
    for (int i = 0; i < 12; ++i)
        pages.turn({ 0, 12 }, true);
    EXPECT_EQ(pages.scroll->contentOffset().x, 0);
}

}
}
