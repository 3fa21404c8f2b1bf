#include "ToolkitScreen.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

TEST(FocusChain, AnAlertHoldsTheFocusAndEscapeOrReturnClosesIt)
{
    ToolkitScreen screen;
    int presses = 0;
    auto& button = screen.add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 20, 20, 100, 40 }));
    button.addTarget([&presses](Control&) { ++presses; }, ControlEvent::TouchUpInside);
    screen.driver->press(Key::Tab);
    ASSERT_EQ(screen.window->focusChain().focusedView(), &button);
    screen.driver->press(Key::Space);
    screen.driver->press(Key::Return);
    EXPECT_EQ(presses, 2);

    for (Key closing : { Key::Escape, Key::Return }) {
        AlertView("", "پیام", "Ok").show();
        ASSERT_NE(screen.window->visibleAlert(), nullptr);
        EXPECT_EQ(screen.window->focusChain().focused(), nullptr) << "the screen below is out of reach";
        screen.driver->press(Key::Tab);
        EXPECT_EQ(screen.window->focusChain().focusedView(), screen.window->visibleAlert());
        screen.driver->press(closing);
        screen.driver->step(0);
        EXPECT_EQ(screen.window->visibleAlert(), nullptr);
    }
    EXPECT_EQ(presses, 2);
}

TEST(FocusChain, LeavingAScrollViewWhoseStopsAreAllMadeLeavesItWhereItWas)
{
    // The city list's way: a scroll view over buttons, with a button below it.
    ToolkitScreen screen;
    auto& scroll = screen.add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 300 }));
    scroll.setContentSize({ 320, 600 });
    auto& first = scroll.add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 20, 20, 100, 40 }));
    auto& below = screen.add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 20, 350, 100, 40 }));
    screen.driver->press(Key::Tab);
    ASSERT_EQ(screen.window->focusChain().focusedView(), &first);
    screen.driver->press(Key::Tab);
    EXPECT_EQ(screen.window->focusChain().focusedView(), &below);
    EXPECT_EQ(scroll.contentOffset().y, 0) << "no row of it is made later, so nothing is looked for";
}

TEST(FocusChain, AFieldTakesTheKeyboardWithTheFocusAndATapBringsTheFocus)
{
    ToolkitScreen screen;
    auto& first = screen.add(std::make_unique<TextField>(Rect { 20, 20, 280, 30 }));
    auto& second = screen.add(std::make_unique<TextField>(Rect { 20, 80, 280, 30 }));
    screen.driver->press(Key::Tab);
    EXPECT_TRUE(first.isFirstResponder());
    screen.driver->type("قم");
    screen.driver->press(Key::Tab);
    EXPECT_TRUE(second.isFirstResponder());
    screen.driver->type("ری");
    EXPECT_EQ(first.text(), "قم");
    EXPECT_EQ(second.text(), "ری");

    screen.driver->tap(first);
    EXPECT_EQ(screen.window->focusChain().focusedView(), &first);
    screen.driver->press(Key::Tab);
    EXPECT_TRUE(second.isFirstResponder()) << "Tab goes on from where the tap left the focus";

    second.removeFromSuperview();
    EXPECT_EQ(screen.window->focusChain().focused(), nullptr) << "no focus on a view that is gone";
}

TEST(FocusChain, EscapePopsANavigationLevelAndNothingAtItsRoot)
{
    RunLoop::main().reset();
    Clock::setManual(1774094400000);
    {
        Window window;
        auto navigation = std::make_unique<NavigationController>(std::make_unique<ViewController>());
        NavigationController& nav = *navigation;
        window.setRootViewController(std::move(navigation));
        window.makeKeyAndVisible();
        TestDriver driver(window);
        nav.pushViewController(std::make_unique<ViewController>(), false);
        ASSERT_EQ(nav.viewControllers().size(), 2u);
        EXPECT_TRUE(window.keyPressed(Key::Escape));
        driver.settle();
        EXPECT_EQ(nav.viewControllers().size(), 1u);
        EXPECT_FALSE(window.keyPressed(Key::Escape));
    }
    RunLoop::main().reset();
    Clock::reset();
}

}
}
