/*
 * Drives a window with synthetic taps, drags, typing and page requests, then reads back which view
 * reacted and what the window reports. The fixture resets the toolkit and installs a Probe as root
 * controller. Tests hang their views under the root's view, pass them to the window and keep plain
 * references to them. Input goes through the TestDriver, or straight to the window where a test
 * needs a touch left unfinished. Tests that scroll or animate call settle() before they read the
 * final state.
 */
#include "ControllerJournal.h"

#include "ui/controllers/NavigationController.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/AlertView.h"
#include "ui/views/Button.h"
#include "ui/views/ScrollView.h"
#include "ui/views/Slider.h"
#include "ui/views/TextField.h"
#include "ui/views/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::Journal;
using testing::Probe;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::resetToolkit();
        auto controller = std::make_unique<Probe>("root", journal);
        // Taken before the move below, which leaves the unique_ptr empty.
        root = controller.get();
        window.setRootViewController(std::move(controller));
        window.makeKeyAndVisible();
    }
    // Runs while the window and its views still exist, since the fixture's members are destroyed
    // after TearDown.
    void TearDown() override { RunLoop::main().reset(); }

    // The target holds count by reference, so the counter must outlive the last touch the button
    // gets. The returned reference is good for as long as the parent's tree keeps the button.
    Button& addCountingButton(View& parent, Rect frame, int& count)
    {
        auto& button = parent.add(std::make_unique<Button>(ButtonType::RoundedRect, frame));
        button.addTarget([&count](Control&) { ++count; }, ControlEvent::TouchUpInside);
        return button;
    }

    // Declared before the window that owns the controllers using it: members are destroyed in
    // reverse order, so the journal goes after them.
    Journal journal;
    Window window;
    TestDriver driver { window };
    // Not owned; the window holds the controller. A test that installs another root controller
    // must not use this pointer afterwards.
    Probe* root { nullptr };
};

TEST_F(WindowTest, AnAlertShowsOverEverythingAndTakesEveryTouchUntilItsButtonClosesIt)
{
    int taps = 0;
    Button& button = addCountingButton(root->view(), { 100, 20, 120, 40 }, taps);
    {
        // The local object is gone at the closing brace, so whatever visibleAlert() returns below
        // has to live without it.
        AlertView alert("", "اذان صبح به افق تهران", "Ok");
        alert.show();
    } // shown and let go, as the delegate does
    AlertView* shown = window.visibleAlert();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), "");
    EXPECT_EQ(shown->message(), "اذان صبح به افق تهران");
    EXPECT_EQ(shown->cancelButtonTitle(), "Ok");
    EXPECT_TRUE(shown->isDescendantOf(window.overlayView()));

    driver.tap(button);
    EXPECT_EQ(taps, 0) << "nothing below an alert takes a touch";

    RecordingPainter painter;
    window.render(painter);
    const auto& ops = painter.operations();
    // Index of the last operation with this prefix, or -1 when there is none. The test i-- > 0
    // lets the unsigned index visit 0 and stop before it wraps: with three operations it looks at
    // 2, 1, 0.
    auto last = [&ops](const std::string& prefix) {
        for (size_t i = ops.size(); i-- > 0;)
            if (ops[i].starts_with(prefix))
                return static_cast<long>(i);
        return -1L;
    };
    // A higher index means painted later, thus on top. Without any text the left side is -1 and
    // the check fails.
    EXPECT_GT(last("text "), last("fillRounded (100,20,120,40)")) << "the alert is drawn last";
    EXPECT_THAT(ops, ::testing::Contains(::testing::HasSubstr("\"Ok\"")));

    // The button's frame is in the alert's coordinates, the tap in the window's. The point is
    // worked out before the tap, so shown is not used once the alert has closed.
    driver.tap(shown->convertToWindow(shown->buttonFrame().center()));
    EXPECT_EQ(window.visibleAlert(), nullptr);
    driver.tap(button);
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowTest, AlertsStackAndATapBesideTheButtonKeepsThemOpen)
{
    // Each alert is a temporary that dies at the end of its statement, after show().
    AlertView("", "first", "Ok").show();
    AlertView("", "second", "Ok").show();
    AlertView* top = window.visibleAlert();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->message(), "second");
    driver.tap({ 5, 5 });
    // The same pointer, not merely an equal message: the tap neither closed the alert nor brought
    // up another.
    EXPECT_EQ(window.visibleAlert(), top);
    driver.tap(top->convertToWindow(top->buttonFrame().center()));
    // Asked for again, because top has been closed by the tap.
    ASSERT_NE(window.visibleAlert(), nullptr);
    EXPECT_EQ(window.visibleAlert()->message(), "first");
}

TEST_F(WindowTest, AnAlertsPanelFitsItsWrappedMessageAboveTheButton)
{
    AlertView shortAlert("", "کوتاه", "Ok");
    // The 400 letters have no space between them, so the message cannot be wrapped at word ends
    // alone. Neither alert is shown; the frames are read straight from the constructed objects.
    AlertView longAlert("", std::string(400, 'x') + " " + std::string(10, 'y'), "Ok");
    EXPECT_GT(longAlert.panelFrame().height, shortAlert.panelFrame().height);
    for (AlertView* alert : { &shortAlert, &longAlert }) {
        const Rect panel = alert->panelFrame();
        const Rect button = alert->buttonFrame();
        EXPECT_GE(button.y, panel.y);
        EXPECT_LE(button.maxY(), panel.maxY());
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.maxY(), 460);
    }
}

TEST_F(WindowTest, ADragThatBeginsOnAButtonBecomesTheScrollViewsDrag)
{
    auto& scroll = root->view().add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
    scroll.setContentSize({ 960, 460 });
    scroll.setPagingEnabled(true);
    int taps = 0;
    // The content is three pages of 320, and the button spans 600 to 720 in it. At offset 640 it
    // appears at -40 to 80, so its left part is cut off but its middle, 660, is on screen at 20.
    Button& button = addCountingButton(scroll, { 600, 200, 120, 40 }, taps);
    scroll.setContentOffset({ 640, 0 });

    // Both points are computed before the drag moves the content: from x 20 to x 220. Pulling 200
    // to the right lowers the offset from 640 towards 440, and paging then settles on 320.
    driver.drag(button.convertToWindow({ 60, 20 }), button.convertToWindow({ 60 + 200, 20 }));
    driver.settle();
    EXPECT_EQ(taps, 0) << "the button's touch was cancelled";
    EXPECT_FALSE(button.isHighlighted());
    EXPECT_EQ(scroll.contentOffset().x, 320);

    // At offset 320 the button's middle lies at 660 - 320 = 340, beyond the 320 wide view.
    driver.tap(button.frameInWindow().center());
    EXPECT_EQ(taps, 0) << "off screen now";
    scroll.setContentOffset({ 640, 0 });
    driver.tap(button);
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowTest, ASliderHeldByItsThumbKeepsADragTheScrollViewAroundItWants)
{
    auto& scroll = root->view().add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
    scroll.setContentSize({ 320, 900 });
    auto& slider = scroll.add(std::make_unique<Slider>(Rect { 110, 13, 170, 23 }));
    slider.setMinimumValue(-10);
    slider.setMaximumValue(10);
    const Point thumb = slider.convertToWindow({ slider.thumbX(), 11 });
    // 60 across and 40 down. The content is 900 high in a view of 460, so the scroll view has room
    // to follow the vertical part if it took the drag.
    driver.drag(thumb, thumb + Point { 60, 40 });
    driver.settle();
    EXPECT_GT(slider.value(), 0);
    EXPECT_EQ(scroll.contentOffset().y, 0) << "the diagonal drag stayed the slider's";

    // Starts left of the slider, which begins at x 110, and moves the finger up by 100, which
    // raises the offset.
    driver.drag({ 40, 300 }, { 40, 200 });
    driver.settle();
    EXPECT_GT(scroll.contentOffset().y, 0) << "a drag beside it scrolls";
}

TEST_F(WindowTest, TypingGoesToTheFirstResponderWhichResignsWhenItsScreenLeaves)
{
    auto first = std::make_unique<Probe>("list", journal);
    auto navigation = std::make_unique<NavigationController>(std::move(first));
    // Kept before ownership passes to the window; navigation is empty after the move.
    NavigationController& nav = *navigation;
    window.setRootViewController(std::move(navigation));
    auto form = std::make_unique<Probe>("form", journal);
    TextField& field = form->view().add(std::make_unique<TextField>(Rect { 110, 10, 185, 30 }));
    nav.pushViewController(std::move(form), false);

    driver.tap(field);
    ASSERT_EQ(window.firstResponder(), &field);
    // Each of these letters takes two bytes in UTF-8. Backspace has to remove a whole letter, or
    // the text would keep half of one and differ from the expected word.
    driver.type("قم");
    driver.backspace();
    driver.type("م");
    EXPECT_EQ(field.text(), "قم");

    // The pop is animated, so the loop must settle before the responder is checked. The form may
    // be gone by then, and field is not used again.
    nav.popViewControllerAnimated(true);
    driver.settle();
    EXPECT_EQ(window.firstResponder(), nullptr);
    driver.type("x"); // nobody listens; nothing breaks
}

// Taken out of the window by any hand, not only a controller's: the keyboard, the touch and the
// focus on what left go with it, and a touch that ends later reaches nothing.
TEST_F(WindowTest, AViewTakenOutOfTheWindowLosesItsKeyboardTouchAndFocus)
{
    // The group is what gets removed, so the window has to let go of views nested inside it, not
    // just of the removed view itself.
    auto& group = root->view().add(std::make_unique<View>(Rect { 0, 0, 320, 200 }));
    TextField& field = group.add(std::make_unique<TextField>(Rect { 110, 10, 185, 30 }));
    int taps = 0;
    Button& button = addCountingButton(group, { 100, 100, 120, 40 }, taps);
    driver.tap(field);
    ASSERT_EQ(window.firstResponder(), &field);
    ASSERT_EQ(window.focusChain().focusedView(), &field);
    const Point onButton = button.convertToWindow(button.bounds().center());
    // Sent directly, without an end, so that the finger is still down when the group leaves.
    window.touchBegan(onButton);
    ASSERT_TRUE(button.isHighlighted());

    // Holding the returned pointer keeps the group and its children alive, so button can still be
    // queried while outside the window.
    auto removed = group.removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
    EXPECT_EQ(window.focusChain().focusedView(), nullptr);
    EXPECT_FALSE(button.isHighlighted()) << "the touch was cancelled";
    window.touchEnded(onButton);
    EXPECT_EQ(taps, 0);

    // The group returns to the same place, so onButton lies over the button again, yet no new
    // touch has begun.
    root->view().addSubview(std::move(removed));
    window.touchEnded(onButton);
    EXPECT_EQ(taps, 0) << "a touch of before does not come back with the view";
    driver.tap(button);
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowTest, ArrowKeysPageTheVisiblePagingScrollViewOnly)
{
    auto& scroll = root->view().add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
    scroll.setContentSize({ 960, 460 });
    scroll.setPagingEnabled(true);
    scroll.setContentOffset({ 640, 0 });
    window.scrollPages(-1);
    driver.settle();
    EXPECT_EQ(scroll.contentOffset().x, 320);

    // One more page back would give 0, so an offset that stays at 320 proves the request was not
    // carried out.
    root->presentModalViewController(std::make_unique<Probe>("options", journal), false);
    window.scrollPages(-1);
    driver.settle();
    EXPECT_EQ(scroll.contentOffset().x, 320) << "the screen below the options is not paged";
}

TEST_F(WindowTest, TheDumpShowsEveryLayer)
{
    root->view().add(std::make_unique<Button>(ButtonType::InfoLight, Rect { 290, 430, 18, 19 }));
    root->presentModalViewController(std::make_unique<Probe>("options", journal), false);
    AlertView("", "پیام", "Ok").show();
    const std::string dump = window.dump();
    EXPECT_THAT(dump, ::testing::HasSubstr("Button"));
    EXPECT_THAT(dump, ::testing::HasSubstr("AlertView"));
    EXPECT_THAT(dump, ::testing::HasSubstr("message=\"پیام\""));
    // A floor on the number of lines, not an exact count, so a longer dump passes too.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n') >= 5, true);
}

}
}
