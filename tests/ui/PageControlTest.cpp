#include "ToolkitScreen.h"

#include "ui/PageControl.h"
#include "ui/RecordingPainter.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

struct Indicator : ToolkitScreen {
    Indicator()
    {
        dots = &add(std::make_unique<PageControl>(Rect { 0, 425, 320, 36 }));
        dots->setNumberOfPages(3);
        dots->setCurrentPage(2);
        dots->setDefersCurrentPageDisplay(true);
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

    screen.driver->tap({ 100, 440 });
    EXPECT_EQ(screen.changes, (std::vector<int> { 1 }));
    EXPECT_EQ(screen.dots->currentPage(), 1);
    EXPECT_EQ(screen.dots->displayedPage(), 2); // until the screen says the page is in place
    screen.dots->updateCurrentPageDisplay();
    EXPECT_EQ(screen.dots->displayedPage(), 1);

    screen.driver->tap({ 100, 440 });
    screen.driver->tap({ 100, 440 }); // already on the first page: nothing happens
    EXPECT_EQ(screen.changes, (std::vector<int> { 1, 0 }));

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
    dots.updateCurrentPageDisplay();
    RecordingPainter painter;
    dots.paint(painter);
    EXPECT_EQ(painter.operations(), (std::vector<std::string> {
                                        "ellipse (140.5,14.5,7,7) #ffffff4d",
                                        "ellipse (156.5,14.5,7,7) #ffffff4d",
                                        "ellipse (172.5,14.5,7,7) #ffffffff",
                                    }));
}

}
}
