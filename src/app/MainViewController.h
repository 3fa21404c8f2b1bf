#pragma once

#include "app/SelectionControllerDelegate.h"
#include "calendar/DateTimePersian.h"
#include "store/Row.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace tamril {

namespace ui {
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
    void closeForm() override;

    // Rebuilds the pages from the day table and shows the rightmost one.
    void Bind();
    void pageAction(ui::Control& sender);
    // Rebuilds the day table and the pages when the day of the year has changed.
    void refresh();
    // Replaces the day table with one for the day of today().
    void updateDataSource();
    void showSelector();

    // Scrolls, without animation, to the page of the city at this 1-based place of the user's
    // list; false when there is no such page.
    bool showCityAt(int listPosition);

    int pageCount() const { return m_pageCount; }
    ui::ScrollView* scrollView() const { return m_scrollView; }
    ui::PageControl* pageControl() const { return m_pageControl; }
    const Rows& datasource() const { return m_datasource; }
    const DateTimePersian& today() const { return m_today; }

private:
    int m_pageCount { 0 };
    ui::ScrollView* m_scrollView { nullptr };   // owned by view()
    ui::PageControl* m_pageControl { nullptr }; // owned by view()
    Rows m_datasource;
    DateTimePersian m_today;
    int m_hijriAdjustment { DateTimePersian::defaultHijriAdjustment }; // read with the day table
};

}
