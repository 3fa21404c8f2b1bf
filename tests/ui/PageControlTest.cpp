/*
 * Taps, sets and paints a page control to pin down the difference between its current page and the
 * page its dots show. The screen-based tests send taps through the driver and compare the pages
 * collected by a ValueChanged handler. The drawing tests need no window: they paint a control into
 * a recorder and parse the ellipse lines back into frames and colours. Together they fix the
 * clamping of page numbers, the deferred update of the dots, and the layout once there are more
 * pages than room.
 */
#include "ToolkitScreen.h"

#include "ui/views/PageControl.h"
#include "ui/testing/RecordingPainter.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

// Three pages with the last one current. Deferring is switched on after the page is set, so the
// dots already show page 2 when a test begins.
struct Indicator : ToolkitScreen {
    Indicator()
    {
        dots = &add(std::make_unique<PageControl>(Rect { 0, 425, 320, 36 }));
        dots->setNumberOfPages(3);
        dots->setCurrentPage(2);
        dots->setDefersCurrentPageDisplay(true);
        // The handler holds this, so the screen has to stay where it was built for as long as the
        // control can report changes.
        dots->addTarget([this](Control& sender) { changes.push_back(static_cast<PageControl&>(sender).currentPage()); },
            ControlEvent::ValueChanged);
    }
    PageControl* dots;
    std::vector<int> changes;
};

TEST(PageControl, ATapMovesOnePageTowardItsSideAndDefersTheDots)
{
    Indicator screen;
    ASSERT_EQ(screen.dots->displayedPage(), 2);

    // The control spans y 425 to 461 and its middle is x 160. A tap at x 100 is on the left half
    // and so goes one page back, from 2 to 1.
    screen.driver->tap({ 100, 440 });
    EXPECT_EQ(screen.changes, (std::vector<int> { 1 }));
    EXPECT_EQ(screen.dots->currentPage(), 1);
    EXPECT_EQ(screen.dots->displayedPage(), 2); // until the screen says the page is in place
    screen.dots->updateCurrentPageDisplay();
    EXPECT_EQ(screen.dots->displayedPage(), 1);

    screen.driver->tap({ 100, 440 });
    screen.driver->tap({ 100, 440 }); // already on the first page: nothing happens
    EXPECT_EQ(screen.changes, (std::vector<int> { 1, 0 }));

    // Right of the middle, so 0 becomes 1. The shown page also reads 1, but that is left from the
    // update after the first tap.
    screen.driver->tap({ 250, 440 });
    EXPECT_EQ(screen.changes, (std::vector<int> { 1, 0, 1 }));
    EXPECT_EQ(screen.dots->displayedPage(), 1); // never updated since the first tap
}

TEST(PageControl, WithoutDeferringTheDotsFollowAtOnce)
{
    Indicator screen;
    screen.dots->setDefersCurrentPageDisplay(false);
    screen.dots->setCurrentPage(0);
    EXPECT_EQ(screen.dots->displayedPage(), 0);
    screen.driver->tap({ 300, 440 });
    EXPECT_EQ(screen.dots->displayedPage(), 1);

    // Pages outside the range are held to its ends: of three pages, 7 gives 2 and -1 gives 0. With
    // one page left, 5 gives 0.
    screen.dots->setCurrentPage(7);
    EXPECT_EQ(screen.dots->currentPage(), 2);
    screen.dots->setCurrentPage(-1);
    EXPECT_EQ(screen.dots->currentPage(), 0);
    screen.dots->setNumberOfPages(1);
    screen.dots->setCurrentPage(5);
    EXPECT_EQ(screen.dots->currentPage(), 0);
}

TEST(PageControl, DrawsCentredDotsWithTheShownOneOpaque)
{
    PageControl dots({ 0, 0, 320, 36 });
    dots.setNumberOfPages(3);
    dots.setDefersCurrentPageDisplay(true);
    dots.setCurrentPage(2);
    // Deferring was on before the page was set, so without this call the opaque dot would not be
    // the third.
    dots.updateCurrentPageDisplay();
    RecordingPainter painter;
    dots.paint(painter);
    // Dots 7 wide stand 16 apart, so three take 7 + 16 + 16 = 39 points and start at (320 - 39) /
    // 2 = 140.5. Vertically (36 - 7) / 2 gives 14.5.
    EXPECT_EQ(painter.operations(), (std::vector<std::string> {
                                        "ellipse (140.5,14.5,7,7) #ffffff4d",
                                        "ellipse (156.5,14.5,7,7) #ffffff4d",
                                        "ellipse (172.5,14.5,7,7) #ffffffff",
                                    }));
}


struct Dot {
    Rect frame;
    bool lit;
};

// The dots as drawn, from the recorded "ellipse (x,y,w,h) #rrggbbaa" lines.
std::vector<Dot> drawnDots(const PageControl& dots)
{
    RecordingPainter painter;
    dots.paint(painter);
    std::vector<Dot> drawn;
    for (const std::string& operation : painter.operations()) {
        Dot dot {};
        char colour[16] = {};
        // Five converted fields mean a whole dot line; other recorded operations are passed over.
        // The width 15 leaves room for the closing null in colour.
        if (std::sscanf(operation.c_str(), "ellipse (%f,%f,%f,%f) %15s", &dot.frame.x, &dot.frame.y, &dot.frame.width,
                &dot.frame.height, colour)
            == 5) {
            dot.lit = std::string(colour) == "#ffffffff";
            drawn.push_back(dot);
        }
    }
    return drawn;
}

// However many pages, the dots stay between the corners (where the main screen's info button
// stands) and the shown page's dot is among them: all of them while they fit, closer together
// first, then a window around the shown page.
TEST(PageControl, DotsStayInsideTheirRoomAndTheShownOneIsAlwaysDrawn)
{
    struct Case {
        int pages;
        size_t dotsDrawn;
    };
    // At the usual gap of 9, 16 dots take 16 * 7 + 15 * 9 = 247 of the 256 points between the
    // corners. 17 would take 263, so they are the first to close up; from 24 pages on, 23 dots
    // remain.
    const Case cases[] = { { 1, 1 }, { 2, 2 }, { 16, 16 }, { 17, 17 }, { 23, 23 }, { 24, 23 }, { 31, 23 }, { 62, 23 } };
    for (const Case& c : cases) {
        PageControl dots({ 0, 0, 320, 36 });
        dots.setNumberOfPages(c.pages);
        for (int page = 0; page < c.pages; ++page) {
            SCOPED_TRACE(std::to_string(c.pages) + " pages, page " + std::to_string(page));
            dots.setCurrentPage(page);
            auto drawn = drawnDots(dots);
            ASSERT_EQ(drawn.size(), c.dotsDrawn);
            int lit = 0;
            for (size_t i = 0; i < drawn.size(); ++i) {
                const Rect& f = drawn[i].frame;
                EXPECT_GE(f.x, 32.f);
                EXPECT_LE(f.x + f.width, 288.f);
                if (i > 0) {
                    EXPECT_GE(f.x - (drawn[i - 1].frame.x + drawn[i - 1].frame.width), 3.f) << "dots run together";
                }
                // The bool adds 0 or 1, so the sum tells both a missing shown dot and a second
                // one.
                lit += drawn[i].lit;
                if (drawn[i].lit) {
                    EXPECT_EQ(f.width, 7.f);
                }
            }
            ASSERT_EQ(lit, 1);

            // The focus ring goes round the dots, inside the control and clear of its corners;
            // a reader finds the shown page where its dot is.
            const Rect ring = dots.focusRect(0);
            // The ring may reach 8 points further out than the dots on either side.
            EXPECT_GE(ring.x, 24.f);
            EXPECT_LE(ring.maxX(), 296.f);
            EXPECT_GE(ring.y, 0.f);
            EXPECT_LE(ring.maxY(), 36.f);
            for (auto& dot : drawn) {
                EXPECT_TRUE(ring.contains(dot.frame.center()));
                if (dot.lit) {
                    EXPECT_TRUE(dots.accessiblePart(page).frame.contains(dot.frame.center()));
                }
            }
        }
    }
}

TEST(PageControl, AWindowOfDotsFollowsTheShownPageWithSmallerDotsWhereMorePagesLie)
{
    PageControl dots({ 0, 0, 320, 36 });
    dots.setNumberOfPages(62);
    // Makes page the current one and gives the place of its dot among those drawn, which is not
    // the page number once a window is used. -1 means no dot was lit.
    auto litIndex = [&](int page) {
        dots.setCurrentPage(page);
        auto drawn = drawnDots(dots);
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].lit)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(litIndex(0), 0);
    EXPECT_EQ(litIndex(5), 5);
    // 23 dots have 11 on either side of the middle one, so page 30 is shown in a window of pages
    // 19 to 41.
    EXPECT_EQ(litIndex(30), 11); // in the middle of the window
    EXPECT_EQ(litIndex(61), 22);

    dots.setCurrentPage(30);
    auto drawn = drawnDots(dots);
    // The window around page 30 has further pages at both ends, so both end dots shrink from 7 to
    // 4. At page 0 nothing lies before the first dot, and it keeps its full size.
    EXPECT_EQ(drawn.front().frame.width, 4.f);
    EXPECT_EQ(drawn.back().frame.width, 4.f);
    EXPECT_EQ(drawn[1].frame.width, 7.f);
    dots.setCurrentPage(0);
    drawn = drawnDots(dots);
    EXPECT_EQ(drawn.front().frame.width, 7.f);
    EXPECT_EQ(drawn.back().frame.width, 4.f);
}

}
}
