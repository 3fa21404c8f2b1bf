/*
 * Drags, taps and scrolls a paged scroll view and checks where it comes to rest and what its
 * delegate hears. Each test builds a pager of five pages 320 wide, moves it to a start page, sends
 * touches through the driver and lets the animations settle. The recorder is the pager's delegate
 * and collects offsets, swipes and counts, so a test can tell a silent view from one that moved
 * and came back. Offsets run from 0 to 1280, the five pages less the one in view.
 */
#include "ToolkitScreen.h"

#include "ui/views/Button.h"
#include "ui/views/ImageView.h"
#include "ui/views/ScrollView.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

// Keeps what the delegate is told, in the order it comes. For offsets x is enough, as the pager's
// content is no higher than the view.
struct Recorder : ScrollViewDelegate {
    std::vector<Point> swipes;
    void scrollViewDidSwipeAcross(ScrollView&, Point moved) override { swipes.push_back(moved); }
    std::vector<float> offsets;
    int beganDragging = 0;
    int endedAnimation = 0;
    void scrollViewDidScroll(ScrollView& view) override { offsets.push_back(view.contentOffset().x); }
    void scrollViewWillBeginDragging(ScrollView&) override { ++beganDragging; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++endedAnimation; }
};

// The main screen's pager: five pages of 320 × 460, each an image with a button on it.
struct Pager : ToolkitScreen {
    Pager()
    {
        scroll = &add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
        scroll->setPagingEnabled(true);
        scroll->setContentSize({ 320 * 5, 460 });
        scroll->setDelegate(&recorder);
        for (int i = 0; i < 5; ++i) {
            // The page sits at its place in the content, while the image and the button in it have
            // frames relative to the page. The button covers 100 to 220 by 200 to 240 on each
            // page.
            auto& page = scroll->add(std::make_unique<View>(Rect { 320.f * i, 0, 320, 460 }));
            page.add(std::make_unique<ImageView>(Rect { 0, 0, 320, 460 }, "MainView.png"));
            auto& button = page.add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 100, 200, 120, 40 }));
            button.addTarget([this](Control&) { ++buttonTaps; }, ControlEvent::TouchUpInside);
        }
    }
    // Goes to a page without animation and then forgets the offsets, so that a test sees just
    // those its own touches cause.
    void showPage(int page)
    {
        scroll->setContentOffset({ 320.f * page, 0 });
        recorder.offsets.clear();
    }
    ScrollView* scroll;
    Recorder recorder;
    int buttonTaps = 0;
};

// One drag and the page it must end on.
struct DragCase {
    const char* name;
    int startPage;
    float dx;          // finger movement; negative moves to the next page on the right
    std::int64_t ms;
    int endPage;
};

TEST(ScrollViewPaging, EveryDragComesToRestOnAWholePage)
{
    // Half a page is 160 points: 100 points slowly fall back and 200 go on. Speed counts as well:
    // 60 points in 80 ms turn the page although they are far short of half.
    const DragCase cases[] = {
        { "short and slow snaps back", 2, -100, 1000, 2 },
        { "short and slow back the other way", 2, 100, 1000, 2 },
        { "past half a page, slowly", 2, -200, 1000, 3 },
        { "past half a page to the left", 2, 200, 1000, 1 },
        { "short but fast flick", 2, -60, 80, 3 },
        { "fast flick to the left", 2, 60, 80, 1 },
        { "one flick turns one page only", 1, -300, 60, 2 },
        { "never before the first page", 0, 250, 300, 0 },
        { "never past the last page", 4, -250, 300, 4 },
        { "a flick at the last page stays", 4, -80, 60, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pager screen;
        screen.showPage(c.startPage);
        // On the image, not on the button: the scroll view gets the touch.
        screen.driver->drag({ 160, 60 }, { 160 + c.dx, 60 }, c.ms, 10);
        screen.driver->settle();
        EXPECT_EQ(screen.scroll->contentOffset(), (Point { 320.f * c.endPage, 0 }));
        EXPECT_FALSE(screen.scroll->isAnimating());
        // A drag that snaps back has still moved the content, so offsets are reported there too,
        // the last being the resting place.
        ASSERT_FALSE(screen.recorder.offsets.empty());
        EXPECT_EQ(screen.recorder.offsets.back(), 320.f * c.endPage);
    }
}

// A swipe across the pages is far along the axis they cannot scroll and little along the other;
// the pages stay where they were.
TEST(ScrollViewPaging, AnUprightSwipeIsASwipeAcrossTheSidewaysPages)
{
    // The upright cases go 130 and 150 points with 5 and 10 sideways. The slanting one rises 100
    // but drifts 80, and the short one covers just 30, so neither counts as a swipe.
    const struct {
        const char* name;
        Point from, to;
        bool swipe;
    } cases[] = {
        { "up", { 160, 330 }, { 165, 200 }, true },
        { "down", { 160, 150 }, { 150, 300 }, true },
        { "too short", { 160, 250 }, { 160, 220 }, false },
        { "slanting", { 100, 330 }, { 180, 230 }, false },
        { "sideways", { 60, 250 }, { 260, 250 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pager pager;
        pager.showPage(2);
        pager.driver->drag(c.from, c.to);
        pager.driver->settle();
        ASSERT_EQ(pager.recorder.swipes.size(), c.swipe ? 1u : 0u);
        if (c.swipe) {
            // The delegate gets the whole way from the first touch to the last, with its sign: up
            // is { 5, -130 }.
            EXPECT_EQ(pager.recorder.swipes[0], c.to - c.from);
            EXPECT_EQ(pager.scroll->contentOffset().x, 640);
        }
    }
}

TEST(ScrollViewPaging, DelegateHearsOfEveryOffsetAlsoDuringTheSettlingAnimation)
{
    Pager screen;
    screen.showPage(2);
    // Exactly half a page to the left in ten moves of 16 points, taking the offset from 640 to
    // 800. From there the view goes on to page 3.
    screen.driver->drag({ 160, 60 }, { 0, 60 }, 1000, 10);
    EXPECT_EQ(screen.recorder.beganDragging, 1);
    // Ten moves, each reported while the finger is down.
    size_t whileDragging = screen.recorder.offsets.size();
    EXPECT_EQ(whileDragging, 10u);
    EXPECT_EQ(screen.recorder.offsets.back(), 640 + 160);
    screen.driver->settle();
    // The list holds the drag first and the animation after it, so it is cut at the count taken
    // when the finger was lifted.
    std::vector<float> animation(screen.recorder.offsets.begin() + static_cast<std::ptrdiff_t>(whileDragging),
        screen.recorder.offsets.end());
    // Several intermediate frames, monotonic, ending exactly on page 3.
    ASSERT_GE(animation.size(), 5u);
    for (size_t i = 1; i < animation.size(); ++i)
        EXPECT_GT(animation[i], animation[i - 1]);
    EXPECT_EQ(animation.back(), 960);
    EXPECT_EQ(screen.scroll->currentHorizontalPage(), 3);
}

TEST(ScrollViewPaging, ADragThatBeginsOnAButtonBecomesTheScrollViewsDrag)
{
    Pager screen;
    screen.showPage(1);
    // y 220 is inside the button. Once the touch turns into a drag the button must not see it end
    // inside, or turning a page would also press it.
    screen.driver->drag({ 160, 220 }, { 0, 220 }, 600, 12);
    screen.driver->settle();
    EXPECT_EQ(screen.scroll->contentOffset().x, 640);
    EXPECT_EQ(screen.buttonTaps, 0);
    EXPECT_EQ(screen.recorder.beganDragging, 1);

    // A tap on the same button still reaches it.
    screen.driver->tap({ 160, 220 });
    EXPECT_EQ(screen.buttonTaps, 1);
    EXPECT_EQ(screen.scroll->contentOffset().x, 640);
}

TEST(ScrollViewPaging, DisabledScrollingIgnoresDrags)
{
    Pager screen;
    screen.showPage(1);
    screen.scroll->setScrollEnabled(false);
    // Two drags, one from the image and one from the button, since touches reach the scroll view
    // by different ways.
    screen.driver->drag({ 160, 60 }, { 0, 60 }, 200, 10);
    screen.driver->drag({ 160, 220 }, { 0, 220 }, 200, 10);
    screen.driver->settle();
    EXPECT_EQ(screen.scroll->contentOffset().x, 320);
    EXPECT_TRUE(screen.recorder.offsets.empty());
    EXPECT_EQ(screen.recorder.beganDragging, 0);
}

TEST(ScrollViewPaging, RubberBandPastTheEndSpringsBack)
{
    Pager screen;
    screen.showPage(0);
    // 200 points to the right on the first page, where nothing lies further left.
    screen.driver->drag({ 100, 60 }, { 300, 60 }, 400, 10);
    // Beyond the edge the content follows the finger only part of the way.
    ASSERT_FALSE(screen.recorder.offsets.empty());
    // Following the finger fully would give -200; the deepest offset has to lie between that and
    // 0.
    float deepest = *std::min_element(screen.recorder.offsets.begin(), screen.recorder.offsets.end());
    EXPECT_LT(deepest, 0);
    EXPECT_GT(deepest, -200);
    screen.driver->settle();
    EXPECT_EQ(screen.scroll->contentOffset().x, 0);
}

TEST(ScrollViewScrollRect, ScrollsTheLeastDistanceThatShowsTheRectangle)
{
    struct Case {
        Rect rect;
        float from;
        float expected;
    };
    // The offset changes just enough to bring the nearer edge in. For the rectangle from 700 to
    // 720, seen from 320, that is 720 - 320 = 400. Targets outside the content are held to 0 and
    // 1280.
    const Case cases[] = {
        { { 1280, 0, 320, 460 }, 0, 1280 },  // the last page, as the main screen jumps to it
        { { 320, 0, 320, 460 }, 1280, 320 }, // back to an earlier page
        { { 700, 0, 20, 20 }, 320, 400 },    // right edge of the rectangle comes into view
        { { 400, 0, 20, 20 }, 320, 320 },    // already visible: no move
        { { 5000, 0, 320, 460 }, 0, 1280 },  // beyond the content: the last possible offset
        { { -320, 0, 320, 460 }, 640, 0 },
    };
    for (const auto& c : cases) {
        Pager screen;
        screen.showPage(0);
        screen.scroll->setContentOffset({ c.from, 0 });
        // Setting the start offset may itself be reported, so the list is emptied before the call
        // under test.
        screen.recorder.offsets.clear();
        screen.scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(screen.scroll->contentOffset().x, c.expected) << toString(c.rect);
        // A scroll without animation is reported once, and one that changes nothing is not
        // reported.
        EXPECT_EQ(screen.recorder.offsets.size(), c.from == c.expected ? 0u : 1u);
    }
}

TEST(ScrollViewScrollRect, AnimatedScrollReportsEveryFrameAndEndsExactly)
{
    Pager screen;
    screen.showPage(3);
    screen.scroll->scrollRectToVisible({ 320, 0, 320, 460 }, true);
    EXPECT_EQ(screen.scroll->contentOffset().x, 960); // nothing moves before the clock does
    EXPECT_TRUE(screen.scroll->isAnimating());
    // Part of the way through, the offset has left 960 but not reached 320.
    screen.driver->step(100);
    float midway = screen.scroll->contentOffset().x;
    EXPECT_LT(midway, 960);
    EXPECT_GT(midway, 320);
    screen.driver->settle();
    EXPECT_EQ(screen.scroll->contentOffset().x, 320);
    EXPECT_GE(screen.recorder.offsets.size(), 10u);
    EXPECT_EQ(screen.recorder.offsets.back(), 320);
    // The end of the animation is told once, however many frames it took.
    EXPECT_EQ(screen.recorder.endedAnimation, 1);
}

TEST(ScrollViewScrollRect, ScrollByPageStaysInsideTheContent)
{
    Pager screen;
    screen.showPage(0);
    screen.scroll->scrollByPage(1, false);
    EXPECT_EQ(screen.scroll->contentOffset().x, 320);
    // From 320 the first call aims at 0. The second starts from that target and would go to -320,
    // which is held to 0.
    screen.scroll->scrollByPage(-1, true);
    screen.scroll->scrollByPage(-1, true); // from the animation's target, not from midway
    screen.driver->settle();
    EXPECT_EQ(screen.scroll->contentOffset().x, 0);
    screen.scroll->setContentOffset({ 1280, 0 });
    screen.scroll->scrollByPage(1, false);
    EXPECT_EQ(screen.scroll->contentOffset().x, 1280);
}

TEST(ScrollViewHitTest, SubviewsAreFoundInContentCoordinates)
{
    Pager screen;
    // With page 2 in view, window x 160 is content x 800, and so x 160 on the page that starts at
    // 640: inside its button.
    screen.showPage(2);
    View* hit = screen.window->hitTest({ 160, 220 });
    ASSERT_NE(hit, nullptr);
    EXPECT_STREQ(hit->className(), "Button");
    // All pages have the same button, so the page around it tells that the right one was found.
    EXPECT_EQ(hit->superview()->frame().x, 640);
    // The image lets touches through to the page under it.
    View* page = screen.window->hitTest({ 160, 60 });
    EXPECT_EQ(page, screen.scroll->subview(2));
}

}
}
