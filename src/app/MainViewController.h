#pragma once

#include "app/SelectionControllerDelegate.h"
#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "app/CityDay.h"
#include "ui/views/ScrollView.h"
#include "ui/views/ViewController.h"

#include <optional>
#include <string>
#include <vector>

namespace tamril {

namespace ui {
class Button;
class Control;
class PageControl;
}

// The main screen: one page per selected city, the first city of the list the rightmost page,
// a page indicator and the info button that opens the options screen.
class MainViewController : public ui::ViewController,
                           public ui::ScrollViewDelegate,
                           public SelectionControllerDelegate {
public:
    MainViewController();
    const char* className() const override { return "MainViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // A vertical swipe over the pages turns the day: up to the next, down to the previous.
    void scrollViewDidSwipeAcross(ui::ScrollView& scrollView, ui::Point moved) override;
    // PageDown and PageUp: the next and the previous day.
    bool keyAction(ui::Key key) override;
    // Ctrl+C and the menu's «رونوشت»: the shown page's city, date and times as text.
    std::optional<std::string> copiedText() override;
    bool showContextMenu(ui::Point point) override;
    static constexpr const char* copyTitle = "رونوشت روز";
    static constexpr const char* closeMenuTitle = "بستن";
    void closeForm() override;

    // Rebuilds the pages from the day table and shows the rightmost one.
    void Bind();
    void pageAction(ui::Control& sender);
    // Rebuilds the day table and the pages when the day of the year has changed.
    void refresh();
    // Replaces the day table with one for the shown day (today's unless another is shown).
    void updateDataSource();
    // Another process (or another screen) changed the database: the pages are made again if what
    // they show changed, on the page of the same city while it is still chosen.
    void databaseChanged();
    void showSelector();

    // Every page moves this many days from the one shown, staying on its city.
    void showDay(int days);
    void showToday();
    bool showsToday() const { return !m_shownDay; }
    // The day the pages show: today, or the one the user went to.
    DateTimePersian shownDay() const;
    // The month screen over this one, for the city of the page shown, at the shown day's month.
    void showMonth();

    // Scrolls, without animation, to the page of the city at this 1-based place of the user's
    // list; false when there is no such page.
    bool showCityAt(int listPosition);

    int pageCount() const { return m_pageCount; }
    ui::ScrollView* scrollView() const { return m_scrollView; }
    ui::PageControl* pageControl() const { return m_pageControl; }
    ui::Button* todayButton() const { return m_todayButton; }
    ui::Button* monthButton() const { return m_monthButton; }
    const std::vector<CityDay>& datasource() const { return m_datasource; }
    const DateTimePersian& today() const { return m_today; }

private:
    // The pages made again for the shown day, on the page of the same city.
    void rebuildOnShownPage();
    // The keyboard's and readers' focus on the page shown: always, or only when the focus was on
    // a page (gone with a rebuild, scrolled away) or nowhere.
    void focusShownPage(bool always);
    int shownPage() const;
    bool anyCityOnANewDay() const;
    // The page of the city with this id, if it has one.
    std::optional<int> pageOf(int stateID) const;

    int m_pageCount { 0 };
    ui::ScrollView* m_scrollView { nullptr };   // owned by view()
    ui::PageControl* m_pageControl { nullptr }; // owned by view()
    ui::Button* m_todayButton { nullptr };      // owned by view(); shown while another day is
    ui::Button* m_monthButton { nullptr };      // owned by view()
    std::vector<CityDay> m_datasource; // page by page
    DateTimePersian m_today;
    Instant m_todayMoment { Clock::now() }; // when m_today was taken: the cities abroad take their today from it
    // Another day than today the user went to; it stays shown past midnight.
    std::optional<CivilDate> m_shownDay;
    int m_hijriAdjustment { DateTimePersian::defaultHijriAdjustment }; // read with the day table
};

}
