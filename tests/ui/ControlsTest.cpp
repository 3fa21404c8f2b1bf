#include "ToolkitScreen.h"

#include "ui/testing/RecordingPainter.h"
#include "ui/views/Button.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::ToolkitScreen;

template<typename T> struct Counted {
    T* control;
    int touchUps = 0;
    int valueChanges = 0;
    void watch(T& c)
    {
        control = &c;
        c.addTarget([this](Control&) { ++touchUps; }, ControlEvent::TouchUpInside);
        c.addTarget([this](Control&) { ++valueChanges; }, ControlEvent::ValueChanged);
    }
};

TEST(Button, FiresWhenTheTouchEndsOnItOnlyWhileEnabled)
{
    ToolkitScreen screen;
    Counted<Button> button;
    button.watch(screen.add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 100, 100, 100, 40 })));
    screen.driver->tap({ 150, 120 });
    EXPECT_EQ(button.touchUps, 1);

    // Slid far off before lifting: no action.
    screen.driver->drag({ 150, 120 }, { 150, 300 }, 200, 5);
    EXPECT_EQ(button.touchUps, 1);
    EXPECT_FALSE(button.control->isHighlighted());

    button.control->setEnabled(false);
    screen.driver->tap({ 150, 120 });
    EXPECT_EQ(button.touchUps, 1);
    EXPECT_EQ(button.valueChanges, 0);
}

TEST(Button, InfoButtonAnswersA44PointSquareAndDrawsARing)
{
    ToolkitScreen screen;
    Counted<Button> info;
    info.watch(screen.add(std::make_unique<Button>(ButtonType::InfoLight, Rect { 290, 430, 18, 19 })));
    // Centre (299, 439.5): the corners of the 44-point square around it.
    screen.driver->tap({ 278, 418 });
    screen.driver->tap({ 319, 459 });
    EXPECT_EQ(info.touchUps, 2);
    screen.driver->tap({ 270, 439 });
    EXPECT_EQ(info.touchUps, 2);

    RecordingPainter painter;
    info.control->paint(painter);
    EXPECT_EQ(painter.operations(), (std::vector<std::string> {
                                        "strokeEllipse (1,1.5,16,16) #ffffffff width 2",
                                        "text (1,1.5,16,16) \"i\" Helvetica-Bold 12 #ffffffff center",
                                    }));
}

TEST(Switch, ATapTogglesWithAnAnimationAndReportsIt)
{
    ToolkitScreen screen;
    Counted<Switch> toggle;
    toggle.watch(screen.add(std::make_unique<Switch>(Rect { 200, 9, 94, 27 })));
    screen.driver->tap({ 240, 20 });
    EXPECT_TRUE(toggle.control->isOn());
    EXPECT_EQ(toggle.valueChanges, 1);
    EXPECT_TRUE(RunLoop::main().hasAnimations());
    screen.driver->settle();
    EXPECT_FALSE(RunLoop::main().hasAnimations());

    // Set by the program: no event.
    toggle.control->setOn(false, true);
    toggle.control->setOn(false);
    screen.driver->settle();
    EXPECT_FALSE(toggle.control->isOn());
    EXPECT_EQ(toggle.valueChanges, 1);

    toggle.control->setEnabled(false);
    screen.driver->tap({ 240, 20 });
    EXPECT_FALSE(toggle.control->isOn());
}

TEST(Slider, DraggingTheThumbReportsEveryMoveAndStaysInRange)
{
    ToolkitScreen screen;
    Counted<Slider> slider;
    slider.watch(screen.add(std::make_unique<Slider>(Rect { 110, 13, 170, 23 })));
    slider.control->setMinimumValue(-10);
    slider.control->setMaximumValue(10);
    slider.control->setValue(0);
    EXPECT_EQ(slider.valueChanges, 0);
    Point thumb = slider.control->convertToWindow({ slider.control->thumbX(), 11 });
    EXPECT_EQ(thumb.x, 195);

    screen.driver->drag(thumb, { thumb.x + 40, thumb.y }, 200, 4);
    EXPECT_EQ(slider.valueChanges, 4);
    EXPECT_FLOAT_EQ(slider.control->value(), 40.f / 148.f * 20.f);

    // Far past the end: clamped at the maximum.
    screen.driver->drag({ slider.control->convertToWindow({ slider.control->thumbX(), 11 }) }, { 600, 24 }, 200, 4);
    EXPECT_EQ(slider.control->value(), 10);

    // A tap on the track moves the thumb there.
    int before = slider.valueChanges;
    screen.driver->tap(slider.control->convertToWindow({ 11, 11 }));
    EXPECT_EQ(slider.control->value(), -10);
    EXPECT_EQ(slider.valueChanges, before + 1);

    slider.control->setValue(42);
    EXPECT_EQ(slider.control->value(), 10);
}

// A setting of a few whole numbers (−2 to +2 days) steps by one from the keys and from a
// reader, and reports the whole number it stands at even after a drag left it between two.
TEST(Slider, ASetStepMovesByWholeNumbersAndReportsThem)
{
    ToolkitScreen screen;
    auto& slider = screen.add(std::make_unique<Slider>(Rect { 110, 13, 170, 23 }));
    slider.setMinimumValue(-2);
    slider.setMaximumValue(2);
    slider.setValue(1);
    EXPECT_FLOAT_EQ(slider.step(), 0.4f) << "chosen from the range while none is set";
    slider.setStep(1);
    struct Case {
        AccessibleAction action;
        float reported;
    };
    const Case cases[] = { { AccessibleAction::Decrement, 0 }, { AccessibleAction::Decrement, -1 },
        { AccessibleAction::Decrement, -2 }, { AccessibleAction::Decrement, -2 }, { AccessibleAction::Increment, -1 } };
    for (const Case& step : cases) {
        slider.accessibleAction(-1, step.action);
        EXPECT_EQ(slider.accessibleInfo().current, step.reported);
        EXPECT_EQ(slider.accessibleInfo().step, 1);
    }
    slider.setValue(0.62f);
    EXPECT_EQ(slider.accessibleInfo().current, 1) << "the whole number its value label shows";
    slider.focusKey(0, Key::Right);
    EXPECT_EQ(slider.value(), 2);
}

TEST(Control, ActionsRunInTheOrderAdded)
{
    Button button;
    std::string order;
    button.addTarget([&](Control&) { order += "a"; }, ControlEvent::TouchUpInside);
    button.addTarget([&](Control&) { order += "b"; }, ControlEvent::ValueChanged);
    button.addTarget([&](Control&) { order += "c"; }, ControlEvent::TouchUpInside);
    button.sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(order, "ac");
}

}
}
