#pragma once

#include "FixtureDatabase.h"

#include "app/CustomUITabBarController.h"
#include "app/NewCityController.h"
#include "app/SearchController.h"
#include "app/SelectionController.h"
#include "app/SelectionControllerDelegate.h"
#include "app/SettingController.h"
#include "ui/controllers/NavigationController.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace tamril::test {

// Places of the shipped kind, keys up to 62: four provinces with their centres and five other
// cities (one with an apostrophe in its name, StateID 62).
//   1 تهران: 2 تهران (centre), 3 ری        4 اصفهان: 5 اصفهان (centre), 6 کاشان, 7 نائین
//   8 خراسان رضوی: 9 مشهد (centre), 10 نیشابور      11 فارس: 12 شیراز (centre), 62 ده'نو
// The centres have day rows for the fixed today (see resetOptionsEnvironment) and the six days after.
void addOptionsPlaces(FixtureDatabase& db);
// Today's date key and those of the next days, from the fixed clock.
std::vector<std::string> optionsDateKeys(int days);

// Where a control that a screen placed at `given`, for a row read left to right, stands in the
// options screens' rows, which read right to left: mirrored about the row's width.
ui::Rect mirroredIn(const ui::View& row, ui::Rect given);

// Fixes both clocks, resets the toolkit's shared state and registers the interface files.
void resetOptionsEnvironment();

// A window whose root stands in for the main screen: it opens the options screen over itself as
// the main screen does and dismisses it when told closeForm.
class OptionsHost : public SelectionControllerDelegate {
public:
    OptionsHost();
    ~OptionsHost() override;

    ui::Window& window() { return *m_window; }
    ui::TestDriver& driver() { return *m_driver; }
    ui::ViewController& root() { return *m_window->rootViewController(); }

    // Presents a fresh options screen and lets it settle.
    void open();
    void closeForm() override;
    int closeCount() const { return m_closeCount; }

    CustomUITabBarController* tabs() const;
    ui::NavigationController& listNavigation() const;
    SelectionController& list() const;
    ui::NavigationController& settingsNavigation() const;
    SettingController& settings() const;
    // The controller on top of the list's navigation stack, as T (nullptr when it is another).
    template<typename T> T* top() const { return dynamic_cast<T*>(listNavigation().topViewController()); }

    // The search screen of the city list, opened from its add button (or at once, with no city).
    SearchController* openCitySearch();
    // Taps the left (add) or right (Done, Save) button of a navigation controller's bar.
    void tapBarButton(ui::NavigationController& navigation, bool right);
    // Taps the tab bar's item at the index.
    void tapTab(int index);
    // The settings table's cell at the path, scrolled into view.
    ui::TableViewCell& settingsCell(ui::IndexPath path);
    // Taps the cell of a table at the index path (scrolling it into view first).
    void tapRow(ui::TableView& table, ui::IndexPath path);
    // The message of the alert on screen, once its button has taken it away; "<no alert>" when
    // none is shown.
    std::string dismissAlert();
    // Labels of the visible rows of a table, top to bottom.
    static std::vector<std::string> rowTexts(ui::TableView& table);

private:
    std::unique_ptr<ui::Window> m_window;
    std::unique_ptr<ui::TestDriver> m_driver;
    int m_closeCount { 0 };
};

}
