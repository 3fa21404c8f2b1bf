/*
 * Builds a tab bar controller with three tabs and checks selection, drawing and the hiding of the
 * bar. The tabs are a navigation controller around a list and two plain probes, which write their
 * appearance calls into a shared journal. Tests select by tapping the bar or by calling the
 * controller, then compare the journal, the frames in the window or the recorded drawing. The bar
 * works on the controllers' own items, so a flag changed through one is seen through the other.
 */
#include "ControllerJournal.h"

#include "ui/controllers/NavigationController.h"
#include "ui/controllers/TabBarController.h"
#include "ui/testing/RecordingPainter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::Journal;
using testing::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The options screen's shape: a list inside a navigation controller, then two plain tabs.
class TabBarControllerTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        auto list = std::make_unique<Probe>("list", journal);
        // Plain pointers are taken before the controllers are moved away. They stay good while the
        // tab controller and the navigation controller own what they point to.
        listProbe = list.get();
        auto navigation = std::make_unique<NavigationController>(std::move(list));
        nav = navigation.get();
        // The tab shows the item of the navigation controller, not that of the list inside it.
        nav->tabBarItem() = { "شهرها", "icon:list", true };
        auto settings = std::make_unique<Probe>("settings", journal);
        settings->tabBarItem() = { "تنظیمات", "icon:settings", true };
        auto about = std::make_unique<Probe>("about", journal);
        about->tabBarItem() = { "درباره", "icon:info", true };
        std::vector<std::unique_ptr<ViewController>> list_;
        list_.push_back(std::move(navigation));
        list_.push_back(std::move(settings));
        list_.push_back(std::move(about));
        auto controller = std::make_unique<TabBarController>();
        controller->setViewControllers(std::move(list_));
        tabs = &show(std::move(controller));
    }

    // Taps the middle of a tab, converted from the bar's coordinates to the window's.
    void tapTab(int index) { driver.tap(tabs->tabBar().convertToWindow(tabs->tabBar().itemFrame(index).center())); }

    TabBarController* tabs { nullptr };
    NavigationController* nav { nullptr };
    Probe* listProbe { nullptr };
};

TEST_F(TabBarControllerTest, TheItemsAreTheTabControllersOwn)
{
    auto items = tabs->items();
    ASSERT_EQ(items.size(), 3u);
    // The same object, not an equal one: this is what lets a test disable a tab through either
    // list.
    EXPECT_EQ(items[0], &nav->tabBarItem());
    EXPECT_EQ(tabs->tabBar().items(), items);
    // The bar takes the lowest 49 of 460 points, from 411 down. The list also loses 44 at the top
    // to the navigation bar, which leaves 367.
    EXPECT_EQ(tabs->tabBar().frameInWindow(), (Rect { 0, 411, 320, 49 }));
    EXPECT_EQ(listProbe->view().frameInWindow(), (Rect { 0, 44, 320, 367 }));
}

TEST_F(TabBarControllerTest, TappingATabSwapsTheContentAndSendsAppearance)
{
    tapTab(1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 1);
    // The view of a tab is loaded the first time it is chosen, between the two will calls. On the
    // way back the list is loaded already, so no didLoad comes.
    EXPECT_THAT(journal.take(), ElementsAre("list.willDisappear", "settings.didLoad", "settings.willAppear",
                                    "list.didDisappear", "settings.didAppear"));
    EXPECT_TRUE(tabs->selectedViewController()->view().isDescendantOf(window.rootView()));
    EXPECT_FALSE(listProbe->view().isDescendantOf(window.rootView()));
    // This tab has no navigation controller around it and gets the full height above the bar.
    EXPECT_EQ(tabs->selectedViewController()->view().frameInWindow(), (Rect { 0, 0, 320, 411 }));
    tapTab(0);
    EXPECT_THAT(journal.take(), ElementsAre("settings.willDisappear", "list.willAppear", "settings.didDisappear", "list.didAppear"));
}

TEST_F(TabBarControllerTest, ADisabledTabRefusesSelectionByTapAndByCall)
{
    // As the list editor does it: through the bar's items, then asking for a repaint.
    tabs->tabBar().items()[1]->enabled = false;
    tabs->tabBar().items()[2]->enabled = false;
    tabs->tabBar().setNeedsDisplay();

    tapTab(1);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // A refused selection returns false and leaves the index as it was.
    EXPECT_FALSE(tabs->setSelectedIndex(2));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_THAT(journal.events, IsEmpty()) << "a refused tab is not even loaded";
    EXPECT_THAT(tabs->tabBar().describe(), ::testing::HasSubstr("[\"تنظیمات\" disabled "));

    tabs->items()[2]->enabled = true;
    EXPECT_TRUE(tabs->setSelectedIndex(2));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // Three tabs have the indexes 0 to 2; the values next to either end are refused like a
    // disabled tab.
    EXPECT_FALSE(tabs->setSelectedIndex(3));
    EXPECT_FALSE(tabs->setSelectedIndex(-1));
}

TEST_F(TabBarControllerTest, DisabledItemsAreDrawnDimmed)
{
    tabs->items()[1]->enabled = false;
    RecordingPainter painter;
    tabs->tabBar().paint(painter);
    const auto& ops = painter.operations();
    // Finds the operation that draws a title, with the quotes so that part of a longer title does
    // not match. An empty result fails the colour checks below.
    auto titleOf = [&ops](const std::string& title) {
        for (auto& op : ops)
            if (op.find("\"" + title + "\"") != std::string::npos)
                return op;
        return std::string();
    };
    EXPECT_THAT(titleOf("شهرها"), ::testing::HasSubstr("#ffffffff")) << "selected: white";
    // Alpha 66 is 102 of 255, that is 40 %. The colour itself stays that of a tab not selected.
    EXPECT_THAT(titleOf("تنظیمات"), ::testing::HasSubstr("#a0a0a066")) << "disabled: 40 %";
    EXPECT_THAT(titleOf("درباره"), ::testing::HasSubstr("#a0a0a0ff"));
}

TEST_F(TabBarControllerTest, BuiltInIconsAreDrawnAndOtherNamesAreImages)
{
    RecordingPainter painter;
    tabs->tabBar().paint(painter);
    for (auto& op : painter.operations())
        EXPECT_THAT(op, ::testing::Not(::testing::StartsWith("image "))) << "built-in icons need no file";
    EXPECT_THAT(painter.operations(), ::testing::Contains(::testing::StartsWith("strokeEllipse ")));

    // A name without the icon: prefix is drawn as an image. The painter is cleared next, so the
    // operations of the first painting cannot satisfy the check.
    tabs->items()[2]->imageName = "about.png";
    painter.clear();
    tabs->tabBar().paint(painter);
    EXPECT_THAT(painter.operations(), ::testing::Contains(::testing::AllOf(
                                          ::testing::StartsWith("image "), ::testing::HasSubstr("\"about.png\""))));
}

TEST_F(TabBarControllerTest, ThePushedScreenThatAsksForItHidesTheTabBar)
{
    auto pushed = std::make_unique<Probe>("form", journal);
    pushed->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(std::move(pushed), true);
    // The bar is hidden when the push begins, not when its animation ends.
    EXPECT_TRUE(tabs->tabBar().isHidden());
    driver.settle();
    // Without the bar the pushed view reaches the bottom: 460 - 44 = 416.
    EXPECT_EQ(nav->topViewController()->view().frameInWindow(), (Rect { 0, 44, 320, 416 }));

    // The wish belongs to the screen on top. A plain one above the form brings the bar back, and
    // popping it hides the bar again.
    nav->pushViewController(std::make_unique<Probe>("plain", journal), false);
    EXPECT_FALSE(tabs->tabBar().isHidden());
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    nav->popViewControllerAnimated(true);
    EXPECT_FALSE(tabs->tabBar().isHidden());
    driver.settle();
    EXPECT_EQ(listProbe->view().frameInWindow(), (Rect { 0, 44, 320, 367 }));
}

}
}
