/*
 * Builds the shared ground for the options tests: a fixed date, a small set of places with prayer
 * times, and a host window that is driven by simulated taps. The environment is reset before the
 * window exists, and open() must have run before the accessors that reach into the tabs are used.
 * The tapping helpers turn a control's frame into a window point, tap it and let the run loop
 * settle, so a test can look at the result at once.
 */
#include "OptionsTestSupport.h"
#include "TemporaryDirectory.h"

#include <stdexcept>

#include "app/InterfaceFiles.h"
#include "app/OptionsViewController.h"
#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "ui/graphics/Font.h"
#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/AlertView.h"

#include <chrono>

namespace tamril::test {

namespace {

Instant fixedNow()
{
    return IranTime::instant({ 2026, 12, 31 }, 10, 0);
}

// Gives seven days of times whose minutes differ by day and by centre, so a mix-up shows in the
// values. With a shift of 10 the first day has 5:10, 6:10 and so on, and the second 5:11. With a
// shift of 0 the fourth day needs the padding: 5:03.
std::vector<DayTimes> centreDays(int minuteShift)
{
    std::vector<DayTimes> days;
    int day = 0;
    for (const auto& key : optionsDateKeys(7)) {
        int m = (minuteShift + day++) % 50;
        auto at = [m](int hour) { return std::to_string(hour) + ":" + (m < 10 ? "0" : "") + std::to_string(m); };
        days.push_back({ key, { at(5), at(6), at(12), at(17), at(18), at(23) } });
    }
    return days;
}

}

std::vector<std::string> optionsDateKeys(int days)
{
    std::vector<std::string> keys;
    // Steps of 24 hours from ten in the morning land on consecutive dates. Zero days gives an
    // empty list.
    for (int i = 0; i < days; ++i)
        keys.push_back(DateTimePersian(fixedNow() + std::chrono::hours(24 * i)).getPersianDate());
    return keys;
}

void addOptionsPlaces(FixtureDatabase& db)
{
    db.addProvinceWithCentre(1, "تهران", 2, "تهران", centreDays(0));
    db.addCity(3, "ری", 1, { 1, 1, 1, 1, 1, 1 });
    db.addProvinceWithCentre(4, "اصفهان", 5, "اصفهان", centreDays(10));
    db.addCity(6, "کاشان", 4, { -2, -2, -2, -2, -2, -2 });
    db.addCity(7, "نائین", 4, { 3, 3, 3, 3, 3, 3 });
    db.addProvinceWithCentre(8, "خراسان رضوی", 9, "مشهد", centreDays(20));
    db.addCity(10, "نیشابور", 8, { 4, 4, 4, 4, 4, 4 });
    db.addProvinceWithCentre(11, "فارس", 12, "شیراز", centreDays(30));
    db.addCity(62, "ده'نو", 11, { 0, 0, 0, 0, 0, 0 });
}

void resetOptionsEnvironment()
{
    // The settings screen's start-at-login switch reads and writes autostart entries: never the
    // real ones of the user running the tests.
    static const TemporaryDirectory config("tamril-config");
    // The directory is static, so it is made once and outlives every test that runs with these
    // variables pointing into it.
    setenv("XDG_CONFIG_HOME", (config.path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (config.path() / "xdg").c_str(), 1);
    Clock::fix(fixedNow());
    ui::Application::shared().reset();
    ui::RunLoop::main().reset();
    // The toolkit's clock takes the same instant as a bare tick count, so both clocks agree.
    ui::Clock::setManual(fixedNow().time_since_epoch().count());
    ui::FontMetrics::install(nullptr);
    registerInterfaceFiles();
}

OptionsHost::OptionsHost()
{
    resetOptionsEnvironment();
    m_window = std::make_unique<ui::Window>();
    // The driver is built on a reference to the window, so the window comes first here and goes
    // last in the destructor.
    m_driver = std::make_unique<ui::TestDriver>(*m_window);
    m_window->setRootViewController(std::make_unique<ui::ViewController>());
    m_window->makeKeyAndVisible();
    m_driver->settle();
}

OptionsHost::~OptionsHost()
{
    // Left to the members' own destruction, the window would go after this body, when the run loop
    // and the application had already been reset.
    m_driver.reset();
    m_window.reset();
    ui::RunLoop::main().reset();
    ui::Application::shared().reset();
}

void OptionsHost::open()
{
    OptionsViewController options;
    // The tab bar controller is taken out of the local owner, which ends with this function, and
    // then handed to the root that presents it. The delegate is set before presenting, and is this
    // host, so closeForm comes back here.
    auto tabs = options.releaseTabBarControl();
    tabs->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    tabs->setParentDelegate(this);
    root().presentModalViewController(std::move(tabs), true);
    m_driver->settle();
}

void OptionsHost::closeForm()
{
    ++m_closeCount;
    // The animated dismissal is only started here; tapBarButton settles after its tap and so lets
    // it finish.
    root().dismissModalViewControllerAnimated(true);
}

CustomUITabBarController* OptionsHost::tabs() const
{
    // Gives nullptr while nothing is presented. The accessors below dereference it unchecked, and
    // their reference casts throw std::bad_cast if a tab holds another type.
    return dynamic_cast<CustomUITabBarController*>(m_window->rootViewController()->modalViewController());
}

ui::NavigationController& OptionsHost::listNavigation() const
{
    return dynamic_cast<ui::NavigationController&>(*tabs()->viewControllers().at(0));
}

SelectionController& OptionsHost::list() const
{
    // Index 0 is the bottom of the stack, so the list is found even while the search lies on top
    // of it.
    return dynamic_cast<SelectionController&>(*listNavigation().viewControllers().at(0));
}

ui::NavigationController& OptionsHost::settingsNavigation() const
{
    return dynamic_cast<ui::NavigationController&>(*tabs()->viewControllers().at(1));
}

SettingController& OptionsHost::settings() const
{
    return dynamic_cast<SettingController&>(*settingsNavigation().viewControllers().at(0));
}

SearchController* OptionsHost::openCitySearch()
{
    open();
    // With no city the search is already on top, and a tap would then hit the search's own left
    // button.
    if (!top<SearchController>())
        tapBarButton(listNavigation(), false);
    return top<SearchController>();
}

ui::Rect mirroredIn(const ui::View& row, ui::Rect given)
{
    // In a row 320 wide, a control given at x 10 with width 50 stands at 320 - 10 - 50 = 260.
    return { row.frame().width - given.x - given.width, given.y, given.width, given.height };
}

void OptionsHost::tapBarButton(ui::NavigationController& navigation, bool right)
{
    auto& bar = navigation.navigationBar();
    ui::Rect frame = right ? bar.rightButtonFrame() : bar.leftButtonFrame();
    m_driver->tap(bar.convertToWindow(frame.center()));
    m_driver->settle();
}

void OptionsHost::tapTab(int index)
{
    auto& bar = tabs()->tabBar();
    m_driver->tap(bar.convertToWindow(bar.itemFrame(index).center()));
    m_driver->settle();
}

ui::TableViewCell& OptionsHost::settingsCell(ui::IndexPath path)
{
    auto& table = *settings().tbl();
    table.scrollRectToVisible(table.rectForRowAtIndexPath(path), false);
    auto* found = table.cellForRowAtIndexPath(path);
    if (!found)
        throw std::runtime_error("no settings cell at " + std::to_string(path.section) + "/" + std::to_string(path.row));
    return *found;
}

std::string OptionsHost::dismissAlert()
{
    ui::AlertView* alert = m_window->visibleAlert();
    if (!alert)
        return "<no alert>";
    // The text is copied before the tap, because the alert may be gone once the window has
    // settled.
    std::string message = alert->message();
    m_driver->tap(alert->convertToWindow(alert->buttonFrame().center()));
    m_driver->settle();
    return message;
}

void OptionsHost::tapRow(ui::TableView& table, ui::IndexPath path)
{
    table.scrollRectToVisible(table.rectForRowAtIndexPath(path), false);
    ui::Rect rect = table.rectForRowAtIndexPath(path);
    ui::Point local { rect.x + rect.width / 2, rect.y + rect.height / 2 };
    // The row's rectangle is in the table's content, so the content origin is added to get a point
    // in the table itself. A row centre at y 462 with an origin of -300 is tapped at 162. The
    // origin is read after the scroll, which can change it.
    ui::Point origin = table.contentOrigin();
    m_driver->tap(table.convertToWindow({ local.x + origin.x, local.y + origin.y }));
    m_driver->settle();
}

std::vector<std::string> OptionsHost::rowTexts(ui::TableView& table)
{
    std::vector<std::string> texts;
    for (int section = 0; section < table.numberOfSections(); ++section)
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row)
            if (auto* cell = table.cellForRowAtIndexPath({ section, row }))
                texts.push_back(cell->textLabel().text());
    return texts;
}

}
