/*
 * Asks OptionsScreens::makeScreen for the options screens by name and checks which controller ends
 * up in front, or that an error comes back instead. The fixture fills a database with places but
 * selects no city, so a test that needs one selects it first. A helper then follows the made
 * window from its root controller through the modal tab bar to the selected tab.
 */
#include "OptionsTestSupport.h"

#include "app/AboutController.h"
#include "app/MainViewController.h"
#include "app/OptionsScreens.h"
#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"

#include <gtest/gtest.h>

namespace tamril::test {
namespace {

class OptionsScreensTest : public ::testing::Test {
protected:
    OptionsScreensTest()
    {
        addOptionsPlaces(db);
        resetOptionsEnvironment();
    }
    ~OptionsScreensTest() override { ui::Application::shared().reset(); }

    // The controller on top of the options screen's selected tab.
    static ui::ViewController* shown(ui::Window& window)
    {
        auto* main = dynamic_cast<MainViewController*>(window.rootViewController());
        auto* tabs = main ? dynamic_cast<CustomUITabBarController*>(main->modalViewController()) : nullptr;
        if (!tabs)
            return nullptr;
        // A tab may be a navigation controller or a bare screen. For "search" this gives the
        // pushed search screen and not the list beneath it, while About has no navigation stack
        // and is returned itself.
        auto* selected = tabs->selectedViewController();
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(selected))
            return navigation->topViewController();
        return selected;
    }

    FixtureDatabase db;
};

TEST_F(OptionsScreensTest, EachScreenIsReachedOverTheMainScreen)
{
    db.select(2, 1);
    const std::pair<const char*, const char*> cases[] = { { "list", "SelectionController" },
        { "search", "SearchController" }, { "newcity", "NewCityController" }, { "settings", "SettingController" },
        { "about", "AboutController" } };
    ASSERT_EQ(OptionsScreens::names().size(), std::size(cases));
    for (auto [name, controller] : cases) {
        SCOPED_TRACE(name);
        auto made = OptionsScreens::makeScreen(name);
        ASSERT_TRUE(made) << made.error().message;
        auto& window = *made;
        auto* top = shown(*window);
        ASSERT_NE(top, nullptr);
        EXPECT_STREQ(top->className(), controller);
        // The screen must be at rest as soon as it is made, since nothing here settles the window.
        EXPECT_FALSE(ui::RunLoop::main().hasAnimations());
    }
}

TEST_F(OptionsScreensTest, WithNoCityOnlyTheListAndTheSearchCanBeShown)
{
    auto made = OptionsScreens::makeScreen("list");
    ASSERT_TRUE(made) << made.error().message;
    auto& list = *made;
    EXPECT_STREQ(shown(*list)->className(), "SelectionController");
    list.reset();
    auto about = OptionsScreens::makeScreen("about");
    ASSERT_FALSE(about);
    EXPECT_NE(about.error().message.find("city"), std::string::npos);
    EXPECT_FALSE(OptionsScreens::makeScreen("main"));
}

}
}
