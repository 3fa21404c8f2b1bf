/*
 * Tests the options screen from three sides: the tab bar controller as loaded from its interface
 * file, the screen presented by OptionsHost, and the screen opened by the real main screen. The
 * last group follows whole journeys, in which taps add a city or flip a switch, Done closes the
 * screen, and the main screen or a second opening shows what was kept. The environment is fixed
 * before each test and the places are in the database, but no city is selected until a test does
 * so.
 */
#include "OptionsTestSupport.h"

#include "app/AboutController.h"
#include "app/CommandLine.h"
#include "app/Alerts.h"
#include "app/MainViewController.h"
#include "app/OptionsViewController.h"
#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "calendar/Utility.h"
#include "ui/views/AlertView.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"
#include "ui/views/Switch.h"

#include <gtest/gtest.h>


namespace tamril::test {
namespace {

class OptionsViewControllerTest : public ::testing::Test {
protected:
    OptionsViewControllerTest()
    {
        addOptionsPlaces(db);
        resetOptionsEnvironment();
    }

    FixtureDatabase db;
};

TEST_F(OptionsViewControllerTest, TabBarControlLoadsTheInterfaceFileOnce)
{
    OptionsViewController options;
    // Constructing the controller loads nothing; the first tabBarControl() call does, and later
    // calls return the same object.
    EXPECT_EQ(options.loadCount(), 0);
    auto* first = options.tabBarControl();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(options.tabBarControl(), first);
    EXPECT_EQ(options.loadCount(), 1);
    // The delegate stays unset until whoever presents the tabs sets it, as OptionsHost::open does.
    EXPECT_EQ(first->parentDelegate(), nullptr);
}

TEST_F(OptionsViewControllerTest, TheTabsAreTheListTheSettingsAndAbout)
{
    OptionsViewController options;
    auto& tabs = *options.tabBarControl();
    ASSERT_EQ(tabs.viewControllers().size(), 3u);
    EXPECT_EQ(tabs.selectedIndex(), 0);

    auto* listTab = dynamic_cast<ui::NavigationController*>(tabs.viewControllers()[0].get());
    ASSERT_NE(listTab, nullptr);
    // The list and the settings sit at the bottom of their own navigation stacks, whereas About
    // below is cast straight from the tab because it has no navigation controller around it.
    auto* list = dynamic_cast<SelectionController*>(listTab->viewControllers().at(0).get());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->navigationItem().leftBarButtonItem(), nullptr);
    ASSERT_NE(list->navigationItem().rightBarButtonItem(), nullptr);
    EXPECT_EQ(list->navigationItem().leftBarButtonItem()->title(), "افزودن");
    EXPECT_EQ(list->navigationItem().rightBarButtonItem()->title(), "تمام");
    EXPECT_TRUE(list->navigationItem().rightBarButtonItem()->isEnabled());

    auto* settingsTab = dynamic_cast<ui::NavigationController*>(tabs.viewControllers()[1].get());
    ASSERT_NE(settingsTab, nullptr);
    EXPECT_NE(dynamic_cast<SettingController*>(settingsTab->viewControllers().at(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<AboutController*>(tabs.viewControllers()[2].get()), nullptr);

    auto items = tabs.items();
    ASSERT_EQ(items.size(), 3u);
    const std::pair<const char*, const char*> expected[] = { { "شهرها", "icon:list" }, { "یادآوری", "icon:settings" },
        { "درباره", "icon:info" } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->title, expected[i].first);
        EXPECT_EQ(items[i]->imageName, expected[i].second);
    }
}

TEST_F(OptionsViewControllerTest, AboutShowsTheBuildsText)
{
    db.select(2, 1);
    OptionsHost host;
    host.open();
    host.tapTab(2);
    auto& about = dynamic_cast<AboutController&>(*host.tabs()->viewControllers()[2]);
    ASSERT_NE(about.textV(), nullptr);
    EXPECT_EQ(about.textV()->text(), AboutController::aboutText());
}

// The program's name and version first, the licence and the notices of what it ships last;
// the maker's values between, those a build leaves empty left out without a blank paragraph.
TEST(AboutTextTest, NameVersionLicenceAndNoticesAroundTheMakersValues)
{
    // "tamril 1.0.0\n", as --version says it.
    std::string version = CommandLine::versionText().substr(std::string("tamril ").size());
    version.pop_back();
    // The head ends with a blank line and the tail starts with one, so the date between them needs
    // no separators of its own. A value that is present brings its own: with just an e-mail the
    // text is head, date, blank line, address, tail. With no values it is head, date, tail.
    const std::string head = "تمریل\nنسخهٔ " + Utility::ConvertToPersian(version) + "\n\n";
    const std::string date = "رمضان ۱۴۳۲ - مرداد ۱۳۹۰";
    const std::string tail = "\n\nنرم‌افزار آزاد با مجوز GPL-3.0-or-later\nبی هیچ ضمانتی\nQt با مجوز LGPL-3.0\n"
                             "ICU با مجوز Unicode License\nSQLite در مالکیت عمومی\nقلم‌های Noto با مجوز SIL OFL 1.1\n"
                             "جاها از GeoNames.org، با مجوز CC\u00A0BY\u00A04.0";
    struct Case {
        std::string name, url, email, text;
    };
    const Case cases[] = {
        {"Maker", "https://maker.example", "a@maker.example",
         head + "Maker\n\n" + date + "\n\nhttps://maker.example\n\na@maker.example" + tail},
        {"", "", "", head + date + tail},
        {"", "", "a@maker.example", head + date + "\n\na@maker.example" + tail},
        {"Maker", "", "", head + "Maker\n\n" + date + tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutController::aboutText(c.name, c.url, c.email), c.text) << c.name << "|" << c.url << "|" << c.email;
}

// The maker's link, on the About screen and under the city list, shows only when the build has
// the address: a link that does nothing is none.
TEST_F(OptionsViewControllerTest, TheMakersLinkShowsOnlyWithAnAddress)
{
    db.select(2, 1);
    OptionsHost host;
    host.open();
    host.tapTab(2);
    auto& about = dynamic_cast<AboutController&>(*host.tabs()->viewControllers()[2]);
    ASSERT_NE(about.webSiteButton(), nullptr);
    EXPECT_EQ(about.webSiteButton()->isHidden(), SelectionController::webSite().empty());
    std::vector<std::string> opened;
    // The opener stands in for the desktop: it records the address and returns false, so nothing
    // is really opened and the failure branch with its alert is what gets tested.
    ui::Application::shared().setURLOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return false;
    });
    // The action is sent directly and not by a tap, so the button's handler runs even when the
    // button is hidden. With no address it must neither call the opener nor raise an alert.
    about.webSiteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    if (SelectionController::webSite().empty()) {
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(host.window().visibleAlert(), nullptr);
    } else {
        EXPECT_EQ(opened, std::vector<std::string> { SelectionController::webSite() });
        ASSERT_NE(host.window().visibleAlert(), nullptr) << "an address the desktop could not open is said";
        EXPECT_EQ(host.window().visibleAlert()->message(), AboutController::notOpened);
    }
    // The opener holds a reference to the local vector, which is destroyed before the host
    // declared above it. It is taken out here so that the application does not keep a dangling
    // reference.
    ui::Application::shared().setURLOpener({});
}

// The options screen opened by the real main screen.
class MainScreenOptionsTest : public OptionsViewControllerTest {
protected:
    MainScreenOptionsTest()
    {
        // The base constructor has already reset the application, so that reset cannot undo this
        // service. Its files go under the fixture database's directory.
        ui::Application::shared().setNotificationService(
            std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
        window = std::make_unique<ui::Window>();
        driver = std::make_unique<ui::TestDriver>(*window);
    }
    ~MainScreenOptionsTest() override
    {
        // The driver refers to the window and therefore goes first. The database belongs to the
        // base class and is destroyed after this body, so it is still there while the window takes
        // its controllers down.
        driver.reset();
        window.reset();
        ui::Application::shared().reset();
    }

    MainViewController& show()
    {
        auto controller = std::make_unique<MainViewController>();
        // The reference is taken before the move. Moving the pointer leaves the controller where
        // it is, so the reference stays good for as long as the window keeps it as root.
        auto& main = *controller;
        window->setRootViewController(std::move(controller));
        window->makeKeyAndVisible();
        driver->settle();
        return main;
    }

    // Gives nullptr when the options screen is closed, which the tests use to check that it has
    // gone. list() and tapDone() do not check, so they need it open.
    CustomUITabBarController* options(MainViewController& main) const
    {
        return dynamic_cast<CustomUITabBarController*>(main.modalViewController());
    }
    SelectionController& list(MainViewController& main) const
    {
        auto& navigation = dynamic_cast<ui::NavigationController&>(*options(main)->viewControllers().at(0));
        return dynamic_cast<SelectionController&>(*navigation.viewControllers().at(0));
    }
    // Presses the right button of the list's bar by its position in the window, so the list's tab
    // must be the selected one, with the list itself on top.
    void tapDone(MainViewController& main)
    {
        auto& navigation = dynamic_cast<ui::NavigationController&>(*options(main)->viewControllers().at(0));
        auto& bar = navigation.navigationBar();
        driver->tap(bar.convertToWindow(bar.rightButtonFrame().center()));
        driver->settle();
    }

    std::unique_ptr<ui::Window> window;
    std::unique_ptr<ui::TestDriver> driver;
};

TEST_F(MainScreenOptionsTest, WithNoCityTheOptionsScreenFlipsOpenOverTheMainScreen)
{
    // Nothing calls showSelector here: with no city selected, showing the main screen is enough to
    // open the options.
    auto& main = show();
    auto* tabs = options(main);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(window->rootViewController(), &main);
    EXPECT_EQ(tabs->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
    EXPECT_EQ(tabs->parentDelegate(), &main);
    EXPECT_EQ(window->topViewController(), tabs);
    // The settings tab is disabled while there is no city, and the search is in front of the empty
    // list.
    EXPECT_FALSE(tabs->items()[1]->enabled);
    auto& navigation = dynamic_cast<ui::NavigationController&>(*tabs->viewControllers().at(0));
    EXPECT_NE(dynamic_cast<SearchController*>(navigation.topViewController()), nullptr);
}

TEST_F(MainScreenOptionsTest, DoneRebuildsTheMainScreenOnItsRightmostPageAndItStaysTheRoot)
{
    db.select(2, 1);
    db.select(5, 2);
    auto& main = show();
    ASSERT_EQ(main.pageCount(), 2);
    // Moves off the rightmost page first. Otherwise the check after Done would pass even if the
    // main screen had never moved.
    ASSERT_TRUE(main.showCityAt(2));
    float rightmost = main.scrollView()->maximumOffset().x;
    ASSERT_NE(main.scrollView()->contentOffset().x, rightmost);

    main.showSelector();
    driver->settle();
    ASSERT_NE(options(main), nullptr);
    EXPECT_EQ(window->rootViewController(), &main);
    // Adding a city changes nothing on the main screen until Done.
    auto& navigation = dynamic_cast<ui::NavigationController&>(*options(main)->viewControllers().at(0));
    auto& bar = navigation.navigationBar();
    // The left button is the list's add button, which pushes the search. The name is then typed
    // with no tap on a field in between.
    driver->tap(bar.convertToWindow(bar.leftButtonFrame().center()));
    driver->settle();
    driver->type("مشهد");
    auto* search = dynamic_cast<SearchController*>(navigation.topViewController());
    ASSERT_NE(search, nullptr);
    // The first result is the only one used; tapping it adds the city to the selection.
    auto& result = *search->tblResult()->cellForRowAtIndexPath({ 0, 0 });
    driver->tap(result);
    driver->settle();
    EXPECT_EQ(main.pageCount(), 2);

    tapDone(main);
    EXPECT_EQ(main.modalViewController(), nullptr);
    EXPECT_EQ(window->rootViewController(), &main);
    EXPECT_EQ(window->topViewController(), &main);
    EXPECT_EQ(main.pageCount(), 3);
    // The maximum is read again and not taken from the earlier variable, because a third page
    // moves the right edge further out.
    EXPECT_EQ(main.scrollView()->contentOffset().x, main.scrollView()->maximumOffset().x);
    EXPECT_FALSE(ui::Application::shared().scheduledLocalNotifications().empty());

    // The main screen is still the root, so a new day still reaches it.
    std::string before = main.today().getPersianDate();
    // Moves from 31 December to 1 January, which is 10 to 11 Dey 1405, so the Persian date must
    // change. The screen is told by a direct refresh() call, as fixing the clock does not call it
    // here.
    Clock::fix(IranTime::instant({ 2027, 1, 1 }, 10, 0));
    main.refresh();
    EXPECT_NE(main.today().getPersianDate(), before);
}

TEST_F(MainScreenOptionsTest, EveryOpeningGivesFreshScreens)
{
    db.select(2, 1);
    auto& main = show();
    main.showSelector();
    driver->settle();
    ASSERT_NE(options(main), nullptr);
    // The tab bar is looked up at every call, so the same helper also works on the second options
    // screen, after the first has been destroyed.
    auto tapTab = [&](int index) {
        auto& bar = options(main)->tabBar();
        driver->tap(bar.convertToWindow(bar.itemFrame(index).center()));
        driver->settle();
    };
    tapTab(1);
    auto& settingsTab = dynamic_cast<ui::NavigationController&>(*options(main)->viewControllers().at(1));
    auto& settings = dynamic_cast<SettingController&>(*settingsTab.viewControllers().at(0));
    settings.tbl()->cellForRowAtIndexPath({ 0, 0 });
    auto* noon = settings.tbl()->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_NE(noon, nullptr);
    // Row 1 stands for index 1 of the notifications. It starts at 1, so one tap on the switch
    // makes it 0.
    driver->tap(*noon->find<ui::Switch>());
    driver->settle();
    ASSERT_EQ(settings.notifications()[1], 0); // changed, not saved
    // Done is on the list's bar, so the list's tab is brought back before it is tapped.
    tapTab(0);
    tapDone(main);
    // Nothing typed is dropped without a word: the settings' tab asks first.
    ui::AlertView* question = window->visibleAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title(), Alerts::saveQuestion);
    // The selection has jumped from the list to the settings, so the user sees the screen the
    // question is about.
    EXPECT_EQ(options(main)->selectedIndex(), 1);
    // Index 2 is the third button, which discards the change and lets the closing go on.
    driver->tap(question->convertToWindow(question->buttonFrame(2).center()));
    driver->settle();
    ASSERT_EQ(options(main), nullptr) << "discarded, the options screen closes";

    main.showSelector();
    driver->settle();
    auto* second = options(main);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->selectedIndex(), 0);
    EXPECT_TRUE(list(main).firstTime());
    EXPECT_EQ(list(main).datasource().size(), 1u);
    EXPECT_EQ(list(main).delegate(), &main);
    auto& freshTab = dynamic_cast<ui::NavigationController&>(*second->viewControllers().at(1));
    auto& fresh = dynamic_cast<SettingController&>(*freshTab.viewControllers().at(0));
    // Checked before the tab is tapped: the settings view is loaded when its tab is first shown,
    // and not when the options screen opens.
    EXPECT_FALSE(fresh.isViewLoaded());
    tapTab(1);
    // Index 1 is 1 again, so the discarded switch was never stored. With nothing changed yet, the
    // right button is disabled.
    EXPECT_EQ(fresh.notifications(), (std::array<int, 5> { 1, 1, 1, 0, 0 }));
    EXPECT_FALSE(fresh.navigationItem().rightBarButtonItem()->isEnabled());
}

}
}
