#include "ToolkitScreen.h"

#include "ui/controllers/NavigationController.h"
#include "ui/views/AlertView.h"
#include "ui/views/Button.h"
#include "ui/views/ScrollView.h"
#include "ui/views/TextField.h"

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

    for (Key closing : { Key::Escape, Key::Return, Key::Space }) {
        AlertView("", "پیام", "Ok").show();
        ASSERT_NE(screen.window->visibleAlert(), nullptr);
        EXPECT_EQ(screen.window->focusChain().focusedView(), screen.window->visibleAlert())
            << "the alert opens with its button focused, the screen below out of reach";
        screen.driver->press(Key::Tab);
        EXPECT_EQ(screen.window->focusChain().focusedView(), screen.window->visibleAlert());
        screen.driver->press(closing);
        screen.driver->step(0);
        EXPECT_EQ(screen.window->visibleAlert(), nullptr);
        EXPECT_EQ(screen.window->focusChain().focusedView(), &button) << "the focus comes back where it was";
    }
    EXPECT_EQ(presses, 2);
}

// A question with three buttons: the default one (the first other button) is focused as it opens,
// so Return presses it; Escape presses the cancel button wherever the focus is; Tab goes down
// the buttons; each says which it was once the alert has closed.
TEST(FocusChain, AnAlertsDefaultButtonHasTheFocusAndEscapeIsItsCancelButton)
{
    ToolkitScreen screen;
    struct Case {
        std::vector<Key> keys;
        int pressed;
    };
    const Case cases[] = {
        { { Key::Return }, 1 },
        { { Key::Escape }, 0 },
        { { Key::Tab, Key::Return }, 2 },
        { { Key::Tab, Key::Tab, Key::Space }, 0 },
        { { Key::Tab, Key::Escape }, 0 },
    };
    int pressed = -1;
    auto ask = [&] {
        pressed = -1;
        AlertView question("ذخیره شود؟", "", "ادامهٔ ویرایش", { "ذخیره", "ذخیره نشود" });
        question.setClickedButton([&pressed](int index) { pressed = index; });
        question.show();
        return screen.window->visibleAlert();
    };
    for (const auto& c : cases) {
        AlertView* shown = ask();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(screen.window->focusChain().focused(), nullptr);
        EXPECT_EQ(shown->buttonAtStop(screen.window->focusChain().focused()->index), 1);
        for (Key key : c.keys)
            screen.driver->press(key);
        screen.driver->step(0);
        EXPECT_EQ(screen.window->visibleAlert(), nullptr);
        EXPECT_EQ(pressed, c.pressed);
    }
    for (int button = 0; button < 3; ++button) {
        AlertView* shown = ask();
        ASSERT_NE(shown, nullptr);
        const Rect frame = shown->buttonFrame(button);
        EXPECT_TRUE(shown->panelFrame().contains(frame.center()));
        screen.driver->tap(shown->convertToWindow(frame.center()));
        screen.driver->step(0);
        EXPECT_EQ(pressed, button);
    }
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
