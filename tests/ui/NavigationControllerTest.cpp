/*
 * Puts a navigation controller on a test window and follows pushes, pops and bar changes through
 * lifecycle events, view frames and what the bar shows or does when tapped. Probes write their
 * events into one shared journal; taking its contents also empties it, so an expectation sees what
 * happened since the last take. Time moves through the driver: a step of 150 lands in the middle
 * of a slide, and settling runs the slide to its end. Most frames follow from a 320 by 460 window
 * with a bar 44 high.
 */
#include "ControllerJournal.h"

#include "ui/accessibility/AccessibleTree.h"
#include "ui/controllers/NavigationController.h"
#include "ui/controllers/TabBarController.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::Journal;
using testing::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts a test with one probe as the root of a navigation controller. `journal`, `window` and
// `driver` are inherited, so the base set-up has to run before they are used.
class NavigationControllerTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        auto first = std::make_unique<Probe>("root", journal);
        first->setTitle("شهرها");
        // The address is taken before the move, which leaves `first` null.
        root = first.get();
        // The tests that list events exactly expect nothing in the journal from the root's own
        // first appearance.
        nav = &show(std::make_unique<NavigationController>(std::move(first)));
    }

    // Button frames are in the bar's coordinates while taps are in the window's. The two agree
    // only as long as the bar stands at the window's origin.
    Point centreInWindow(const Rect& barRect)
    {
        return nav->navigationBar().convertToWindow(barRect.center());
    }

    // Both pointers only observe; ownership went to the navigation controller and to show().
    Probe* root { nullptr };
    NavigationController* nav { nullptr };
};

// Each screen that comes on top is a group named by its title, and the focus goes to its first
// control inside it (past the bar), so that a reader hears where it is; going back lands on the
// control the user left the screen from.
TEST_F(NavigationControllerTest, EachScreenShownTakesTheFocusToItsFirstControlAndIsNamed)
{
    AccessibleTree tree(window);
    // Gives the focused control's name and its parent's name, or an empty string without a focus,
    // so a lost focus fails the comparison instead of dereferencing an empty optional.
    auto heard = [&] {
        auto focused = tree.focused();
        if (!focused)
            return std::string();
        auto around = tree.parent(*focused);
        return tree.info(*focused).name + " in " + (around ? tree.info(*around).name : "");
    };
    auto& add = root->view().add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 20, 100, 100, 40 }));
    add.setTitle("افزودن");
    root->view().add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 20, 200, 100, 40 })).setTitle("دیگر");
    // Focus starts on a known control, the one the pop has to come back to.
    window.focusChain().focus({ &add, 0 }, false);

    auto child = std::make_unique<Probe>("child", journal);
    child->setTitle("شهر جدید");
    child->view().add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 20, 300, 100, 40 })).setTitle("ذخیره");
    nav->pushViewController(std::move(child), true);
    driver.settle();
    EXPECT_EQ(heard(), "ذخیره in شهر جدید") << "not the bar's back button above it";

    nav->popViewControllerAnimated(true);
    driver.settle();
    EXPECT_EQ(heard(), "افزودن in شهرها") << "back on the control the user went on from, told anew";
}

TEST_F(NavigationControllerTest, TheRootIsShownBelowTheBar)
{
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(root->navigationController(), nav);
    // The bar takes the top 44 of 460, which leaves 416 for the content.
    EXPECT_EQ(root->view().frameInWindow(), (Rect { 0, 44, 320, 416 }));
    EXPECT_EQ(nav->navigationBar().frameInWindow(), (Rect { 0, 0, 320, 44 }));
    EXPECT_EQ(nav->navigationBar().item(), &root->navigationItem());
    // Nothing lies under the root, so there is no title to go back to.
    EXPECT_EQ(nav->navigationBar().backTitle(), "");
}

TEST_F(NavigationControllerTest, AnimatedPushSlidesInFromTheRightThenTheRevealedOneAppears)
{
    nav->pushViewController(std::make_unique<Probe>("child", journal), true);
    ViewController* child = nav->topViewController();
    // Loading and both "will" events are sent before the push returns; both "did" events wait for
    // the end of the slide.
    EXPECT_THAT(journal.take(), ElementsAre("child.didLoad", "root.willDisappear", "child.willAppear"));
    // The slide starts at x = 320, just past the right edge of the window.
    EXPECT_EQ(child->view().frameInWindow().x, 320);
    driver.step(150);
    // Checked as a range, so the test does not depend on the exact curve of the animation.
    const float midway = child->view().frameInWindow().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 320);
    EXPECT_LT(root->view().frameInWindow().x, 0) << "the old one leaves to the left";
    EXPECT_THAT(journal.events, IsEmpty());
    driver.settle();
    EXPECT_THAT(journal.take(), ElementsAre("root.didDisappear", "child.didAppear"));
    EXPECT_EQ(child->view().frameInWindow(), (Rect { 0, 44, 320, 416 }));
    // Once covered, the old view leaves the window's tree, though its controller stays on the
    // stack and still supplies the back title.
    EXPECT_FALSE(root->view().isDescendantOf(window.rootView()));
    EXPECT_EQ(nav->navigationBar().backTitle(), "شهرها");
}

TEST_F(NavigationControllerTest, AnimatedPopKeepsThePoppedOneUntilTheAnimationEnds)
{
    nav->pushViewController(std::make_unique<Probe>("child", journal), false);
    // Without animation the same five events come within the call itself, with no step of the
    // driver.
    EXPECT_THAT(journal.take(), ElementsAre("child.didLoad", "root.willDisappear", "child.willAppear",
                                    "root.didDisappear", "child.didAppear"));
    nav->popViewControllerAnimated(true);
    // The stack changes at once, while the popped view is still on its way out.
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_THAT(journal.take(), ElementsAre("child.willDisappear", "root.willAppear"));
    driver.step(150);
    EXPECT_THAT(journal.events, IsEmpty()) << "still sliding out, still alive";
    driver.settle();
    // The popped controller is destroyed between its own last event and the root's didAppear, so
    // it must not be used after the slide.
    EXPECT_THAT(journal.take(), ElementsAre("child.didDisappear", "child.destroyed", "root.didAppear"));
    EXPECT_EQ(root->view().frameInWindow(), (Rect { 0, 44, 320, 416 }));

    nav->popViewControllerAnimated(true);
    driver.settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the root is never popped";
    EXPECT_THAT(journal.events, IsEmpty());
}

TEST_F(NavigationControllerTest, APoppedScreenTakesWhatItPresentedAlong)
{
    nav->pushViewController(std::make_unique<Probe>("child", journal), false);
    nav->topViewController()->presentModalViewController(std::make_unique<Probe>("modal", journal), false);
    // The count includes what the modal added; it falls from 3 to 2 when the presenting screen is
    // popped.
    ASSERT_EQ(window.rootView().subviews().size(), 3u);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(window.rootView().subviews().size(), 2u) << "its layer leaves with it";
    EXPECT_FALSE(window.rootView().subview(0)->isHidden()) << "and the screen below shows again";
    // Destruction may wait for the next step, and the matcher accepts further events and any
    // order.
    driver.step(1);
    EXPECT_THAT(journal.take(), ::testing::IsSupersetOf({ "child.destroyed", "modal.destroyed" }));
}

TEST_F(NavigationControllerTest, TheBackButtonCarriesThePreviousTitleAndPops)
{
    // Without a title on the previous screen, the bar falls back to a general word for going back.
    // The tap returns to the root, so the second round starts from the same stack.
    for (const bool titled : { true, false }) {
        root->setTitle(titled ? "شهرها" : "");
        nav->pushViewController(std::make_unique<Probe>("child", journal), false);
        EXPECT_EQ(nav->navigationBar().backTitle(), titled ? "شهرها" : "بازگشت");
        // Drops the events of the push, leaving the last expectation with those of the pop.
        journal.take();
        driver.tap(centreInWindow(nav->navigationBar().leftButtonFrame()));
        driver.settle();
        EXPECT_EQ(nav->topViewController(), root);
        EXPECT_THAT(journal.take(), ElementsAre("child.willDisappear", "root.willAppear", "child.didDisappear",
                                        "child.destroyed", "root.didAppear"));
    }
}

TEST_F(NavigationControllerTest, NoTouchBeginsWhileAPushSlides)
{
    nav->pushViewController(std::make_unique<Probe>("child", journal), true);
    // One point is tapped twice. During the slide the tap is ignored and the stack stays at 2;
    // after it the same point pops to 1, which shows that the first tap was aimed at the button.
    const Point back = centreInWindow(nav->navigationBar().leftButtonFrame());
    driver.tap(back);
    driver.settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "a second tap does not pop the one sliding in";
    driver.tap(back);
    driver.settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, ACancelledTouchLeavesTheBackButtonUnpressed)
{
    nav->pushViewController(std::make_unique<Probe>("child", journal), false);
    NavigationBar& bar = nav->navigationBar();
    // Compares whole lists of paint operations, so the test need not know what the pressed look
    // is.
    auto drawn = [&bar] {
        RecordingPainter painter;
        bar.paint(painter);
        return painter.operations();
    };
    const auto released = drawn();
    window.touchBegan(centreInWindow(bar.leftButtonFrame()));
    // If pressing changed nothing in the drawing, the comparison after the cancel would prove
    // nothing, so the test stops here.
    ASSERT_NE(drawn(), released) << "pressed, the back button looks pressed";
    window.touchCancelled();
    EXPECT_EQ(drawn(), released);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavigationControllerTest, BarButtonsTriggerOnlyWhileEnabled)
{
    int done = 0;
    int add = 0;
    auto right = std::make_unique<BarButtonItem>("تمام", BarButtonStyle::Done);
    right->setAction([&done] { ++done; });
    // Taken before the item moves into the navigation item, which owns it from then on.
    BarButtonItem& doneItem = *right;
    root->navigationItem().setRightBarButtonItem(std::move(right));
    auto left = std::make_unique<BarButtonItem>("+");
    left->setAction([&add] { ++add; });
    root->navigationItem().setLeftBarButtonItem(std::move(left));
    NavigationBar& bar = nav->navigationBar();

    driver.tap(centreInWindow(bar.rightButtonFrame()));
    driver.tap(centreInWindow(bar.leftButtonFrame()));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(add, 1);

    // The change is made on the item after the bar has it, and the bar has to follow it for both
    // tapping and description.
    doneItem.setEnabled(false);
    driver.tap(centreInWindow(bar.rightButtonFrame()));
    EXPECT_EQ(done, 1);
    EXPECT_THAT(bar.describe(), ::testing::HasSubstr("right=\"تمام\" done disabled"));

    doneItem.setEnabled(true);
    driver.tap(centreInWindow(bar.rightButtonFrame()));
    EXPECT_EQ(done, 2);

    // A left item takes the back button's place on a pushed screen too.
    auto child = std::make_unique<Probe>("child", journal);
    auto childLeft = std::make_unique<BarButtonItem>("+");
    childLeft->setAction([&add] { ++add; });
    child->navigationItem().setLeftBarButtonItem(std::move(childLeft));
    // Pushed without animation, since a tap during a slide would be ignored.
    nav->pushViewController(std::move(child), false);
    driver.tap(centreInWindow(bar.leftButtonFrame()));
    // The count goes from 1 to 2 and the stack stays at 2: the tap ran the action and did not pop.
    EXPECT_EQ(add, 2);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavigationControllerTest, HidingTheBarGivesTheContentItsHeight)
{
    // Each round ends with the bar shown again, so the animated one starts from the same layout.
    for (const bool animated : { false, true }) {
        SCOPED_TRACE(animated ? "animated" : "immediate");
        nav->setNavigationBarHidden(true, animated);
        EXPECT_TRUE(nav->isNavigationBarHidden());
        if (animated) {
            driver.step(150);
            const float top = root->view().frameInWindow().y;
            EXPECT_GT(top, 0);
            EXPECT_LT(top, 44);
            EXPECT_LT(nav->navigationBar().frameInWindow().y, 0) << "the bar slides up";
            driver.settle();
        }
        // In the immediate round this is checked without settling, so the layout must be done when
        // the call returns.
        EXPECT_EQ(root->view().frameInWindow(), (Rect { 0, 0, 320, 460 }));
        EXPECT_TRUE(nav->navigationBar().isHidden());

        nav->setNavigationBarHidden(false, animated);
        driver.settle();
        EXPECT_EQ(root->view().frameInWindow(), (Rect { 0, 44, 320, 416 }));
        EXPECT_FALSE(nav->navigationBar().isHidden());
    }
}

TEST_F(NavigationControllerTest, PushThenHideTheBarTogetherAsTheSearchScreenOpens)
{
    nav->pushViewController(std::make_unique<Probe>("search", journal), true);
    // The bar starts to hide while the push still slides. The pushed view must end at the full
    // 460, not at the height it had when the push began.
    nav->setNavigationBarHidden(true, true);
    driver.settle();
    EXPECT_EQ(nav->topViewController()->view().frameInWindow(), (Rect { 0, 0, 320, 460 }));
    nav->popViewControllerAnimated(true);
    nav->setNavigationBarHidden(false, true);
    driver.settle();
    EXPECT_EQ(root->view().frameInWindow(), (Rect { 0, 44, 320, 416 }));
}

TEST_F(NavigationControllerTest, BlackStyleDrawsADarkBarWithAWhiteTitle)
{
    nav->navigationBar().setBarStyle(BarStyle::Black);
    RecordingPainter painter;
    nav->navigationBar().paint(painter);
    // Calling front() on an empty list is undefined, hence the assertion.
    ASSERT_FALSE(painter.operations().empty());
    EXPECT_THAT(painter.operations().front(), ::testing::StartsWith("gradient (0,0,320,44) #424242ff"));
    // Title and white must appear in the same operation; white elsewhere in the bar would not do.
    EXPECT_THAT(painter.operations(), ::testing::Contains(::testing::AllOf(
                                          ::testing::HasSubstr("\"شهرها\""), ::testing::HasSubstr("#ffffffff"))));
}

TEST_F(NavigationControllerTest, InsideATabBarControllerBothContainersAreFound)
{
    auto tabs = std::make_unique<TabBarController>();
    auto inner = std::make_unique<Probe>("inner", journal);
    Probe& probe = *inner;
    auto navigation = std::make_unique<NavigationController>(std::move(inner));
    // This and the other references are taken before their owners are moved on.
    NavigationController& innerNav = *navigation;
    std::vector<std::unique_ptr<ViewController>> list;
    list.push_back(std::move(navigation));
    tabs->setViewControllers(std::move(list));
    TabBarController& tabBar = *tabs;
    // Replaces the controller from SetUp as the window's root, so the checks below use the new
    // ones.
    window.setRootViewController(std::move(tabs));
    EXPECT_EQ(probe.navigationController(), &innerNav);
    // The probe finds the tab bar controller through the navigation controller that stands between
    // them.
    EXPECT_EQ(probe.tabBarController(), &tabBar);
    EXPECT_EQ(innerNav.tabBarController(), &tabBar);
    // Of the 460, 44 go to the navigation bar and 49 stay free at the bottom for the tab bar,
    // leaving 367.
    EXPECT_EQ(probe.view().frameInWindow(), (Rect { 0, 44, 320, 367 }));
}

}
}
