/*
 * Builds the options screens' views in code, one loader per interface file, and registers each
 * loader under the name it is loaded by. A loader gets its controller as a plain ViewController,
 * casts it to the type it serves and leaves it untouched when the cast fails. It then fills a root
 * view that owns the subviews, gives the controller raw pointers to the parts it works with, and
 * ends with setView(). loadOptions() differs: it builds the tab bar controller and the screens in
 * it, whose own views come from the other loaders.
 */
#include "app/AboutController.h"
#include "app/CustomUITabBarController.h"
#include "app/InterfaceFiles.h"
#include "app/NewCityController.h"
#include "app/OptionsViewController.h"
#include "app/SearchController.h"
#include "app/SelectionController.h"
#include "app/SettingController.h"
#include "app/ZoneController.h"
#include "ui/controllers/NavigationController.h"
#include "ui/graphics/Style.h"
#include "ui/views/Button.h"
#include "ui/views/InterfaceFile.h"
#include "ui/views/TextView.h"

namespace tamril {

namespace {

using ui::InterfaceFile;

// Called for a screen and again for the navigation controller wrapped round it, so both carry the
// same title and icon.
void setTab(ui::ViewController& controller, const char* title, const char* icon)
{
    controller.tabBarItem().title = title;
    controller.tabBarItem().imageName = icon;
}

// The heights are what the visible bars leave of 460 points, at 44 for a navigation bar and 49 for
// the tab bar: 416 with only the first, 411 with only the second, 367 with both.
std::unique_ptr<ui::View> screenView(float height)
{
    auto view = std::make_unique<ui::View>(ui::Rect { 0, 0, 320, height });
    view->setBackgroundColor(ui::Color::of(ui::StyleColor::GroupedBackground));
    return view;
}

// The tab order is fixed here: cities 0, reminders 1, about 2. OptionsScreens::makeScreen() picks
// tabs by these indexes and expects tab 0 to be a navigation controller with the city list at its
// root, so both places must change together.
void loadOptions(ui::ViewController& owner)
{
    auto* options = dynamic_cast<OptionsViewController*>(&owner);
    if (!options)
        return;

    auto list = std::make_unique<SelectionController>();
    list->setTitle("شهرها");
    list->navigationItem().setTitle("شهرها");
    // OptionsScreens::makeScreen() opens the search by tapping the left button, so this one has to
    // stay on that side.
    list->navigationItem().setLeftBarButtonItem(std::make_unique<ui::BarButtonItem>("افزودن"));
    list->navigationItem().setRightBarButtonItem(
        std::make_unique<ui::BarButtonItem>("تمام", ui::BarButtonStyle::Done));
    setTab(*list, "شهرها", "icon:list");
    auto listTab = std::make_unique<ui::NavigationController>(std::move(list));
    setTab(*listTab, "شهرها", "icon:list");

    auto settings = std::make_unique<SettingController>();
    settings->setTitle("یادآوری");
    settings->navigationItem().setTitle("یادآوری");
    setTab(*settings, "یادآوری", "icon:settings");
    auto settingsTab = std::make_unique<ui::NavigationController>(std::move(settings));
    setTab(*settingsTab, "یادآوری", "icon:settings");

    auto about = std::make_unique<AboutController>();
    about->setTitle("درباره");
    setTab(*about, "درباره", "icon:info");

    std::vector<std::unique_ptr<ui::ViewController>> tabs;
    tabs.push_back(std::move(listTab));
    tabs.push_back(std::move(settingsTab));
    tabs.push_back(std::move(about));
    auto tabBar = std::make_unique<CustomUITabBarController>();
    tabBar->setViewControllers(std::move(tabs));
    options->setTabBarControl(std::move(tabBar));
}

// «وب‌سایت سازنده»: hidden in a build without the maker's web address, where it would do nothing.
std::unique_ptr<ui::Button> webSiteLink(ui::Rect frame, float fontSize)
{
    auto link = std::make_unique<ui::Button>(ui::ButtonType::Custom, frame);
    link->setTitle("وب‌سایت سازنده");
    link->setFont({ "Helvetica", fontSize });
    link->setTitleColor(ui::Color::of(ui::StyleColor::Link));
    link->setHidden(SelectionController::webSite().empty());
    return link;
}

// Under a navigation bar, above the tab bar: 367 points.
void loadSelection(ui::ViewController& owner)
{
    auto* list = dynamic_cast<SelectionController*>(&owner);
    if (!list)
        return;
    auto view = screenView(367);
    // A small link on the free end of the new-city row (the left, as the row reads right to left),
    // clear of its title and its chevron.
    auto link = webSiteLink({ 36, 329, 94, 23 }, 13);
    // The handler keeps a raw pointer to the controller, which works because the button goes into
    // the view that the same controller receives below.
    link->addTarget([list](ui::Control&) { list->ShowWebSite(); }, ui::ControlEvent::TouchUpInside);
    view->addSubview(std::move(link));
    owner.setView(std::move(view));
}

void loadSettings(ui::ViewController& owner)
{
    auto* settings = dynamic_cast<SettingController*>(&owner);
    if (!settings)
        return;
    auto view = screenView(367);
    auto table = std::make_unique<ui::TableView>(ui::Rect { 0, 0, 320, 367 }, ui::TableViewStyle::Grouped);
    table->setDataSource(settings);
    // add() takes the table over and returns a reference to it, so the pointer the controller
    // keeps is good only while this view lives.
    settings->setTbl(&view->add(std::move(table)));
    owner.setView(std::move(view));
}

void loadAbout(ui::ViewController& owner)
{
    auto* about = dynamic_cast<AboutController*>(&owner);
    if (!about)
        return;
    auto view = screenView(411);
    // The text ends at 16 + 340 = 356, ten points above the link, which runs from 366 to 394 of
    // the 411.
    auto text = std::make_unique<ui::TextView>(ui::Rect { 14, 16, 292, 340 });
    text->setFont({ "Helvetica", 15 });
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setEditable(false);
    about->setTextV(&view->add(std::move(text)));
    about->setWebSiteButton(&view->add(webSiteLink({ 100, 366, 120, 28 }, 15)));
    owner.setView(std::move(view));
}

// The navigation bar is hidden, and so is the tab bar: the whole 460 points.
void loadSearch(ui::ViewController& owner)
{
    auto* search = dynamic_cast<SearchController*>(&owner);
    if (!search)
        return;
    auto view = screenView(460);
    view->setBackgroundColor(ui::Color::of(ui::StyleColor::ScreenBackground));
    auto bar = std::make_unique<ui::SearchBar>(ui::Rect { 0, 0, 320, 44 });
    bar->setDelegate(search);
    bar->setShowsCancelButton(true);
    // Type 1 searches provinces alone. The type is read while the view is built, so it must be set
    // before the view loads.
    bar->setPlaceholder(search->typeID() == 1 ? "نام استان" : "نام شهر یا استان");
    search->setSearchBar(&view->add(std::move(bar)));
    // The table takes the rest of the screen: 460 - 44 = 416 points under the search bar alone, or
    // 374 from 86 when the location button, ending at 50 + 30 = 80, is there.
    float tableTop = 44;
    if (search->typeID() != 1) {
        // The cities near the computer, as the desktop's location service puts it.
        auto locate = std::make_unique<ui::Button>(ui::ButtonType::RoundedRect, ui::Rect { 190, 50, 120, 30 });
        locate->setTitle(SearchController::locateTitle);
        locate->setAccessibilityLabel("شهرهای نزدیک مکان من");
        locate->addTarget([search](ui::Control&) { search->locateMe(); }, ui::ControlEvent::TouchUpInside);
        search->setLocationButton(&view->add(std::move(locate)));
        tableTop = 86;
    }
    auto table = std::make_unique<ui::TableView>(ui::Rect { 0, tableTop, 320, 460 - tableTop });
    table->setDataSource(search);
    table->setTableDelegate(search);
    search->setTblResult(&view->add(std::move(table)));
    owner.setView(std::move(view));
}

// Under a navigation bar, the tab bar hidden: 416 points. The new-city form, and the zones it
// pushes. Plain rows span the whole width, which the form's offset labels at the right end need.
template <typename Screen>
void loadTableScreen(ui::ViewController& owner)
{
    // `Screen` has to be a view controller that is also a table's data source and delegate, and
    // has setTbl().
    auto* screen = dynamic_cast<Screen*>(&owner);
    if (!screen)
        return;
    auto view = screenView(416);
    auto table = std::make_unique<ui::TableView>(ui::Rect { 0, 0, 320, 416 }, ui::TableViewStyle::Plain);
    table->setDataSource(screen);
    table->setTableDelegate(screen);
    screen->setTbl(&view->add(std::move(table)));
    owner.setView(std::move(view));
}

}

// Must run before a load asks for one of these names. Each string has to equal the one passed to
// load(), which the compiler can't check.
void registerOptionsInterfaceFiles()
{
    InterfaceFile::registerFile("OptionsViewController", loadOptions);
    InterfaceFile::registerFile("SelectionController", loadSelection);
    InterfaceFile::registerFile("SettingController", loadSettings);
    InterfaceFile::registerFile("AboutController", loadAbout);
    InterfaceFile::registerFile("SearchController", loadSearch);
    InterfaceFile::registerFile("NewCityController", loadTableScreen<NewCityController>);
    InterfaceFile::registerFile("ZoneController", loadTableScreen<ZoneController>);
}

}
