#pragma once

#include "app/SearchControllerDelegate.h"
#include "app/SelectionControllerDelegate.h"
#include "store/Row.h"
#include "ui/controllers/NavigationBar.h"
#include "ui/views/BarButtonItem.h"
#include "ui/views/Label.h"
#include "ui/views/ScrollView.h"
#include "ui/views/TableView.h"
#include "ui/views/ViewController.h"

namespace tamril {

// The first tab of the options screen: the selected cities in list order, always editable
// (reorder, delete), a row that opens the new-city form, and the search for a city to add.
class SelectionController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public SearchControllerDelegate {
public:
    SelectionController();
    const char* className() const override { return "SelectionController"; }

    // The list is never shorter than this many rows.
    static constexpr int minimumRows = 7;

    ui::TableView* tbl() const { return m_tbl; }
    void setTbl(ui::TableView* table) { m_tbl = table; }
    ui::View* scroll() const { return m_scroll; }
    void setScroll(ui::View* view) { m_scroll = view; }
    ui::NavigationBar* navBar() const { return m_navBar; }
    void setNavBar(ui::NavigationBar* bar) { m_navBar = bar; }
    const Rows& datasource() const { return m_datasource; }
    bool firstTime() const { return m_firstTime; }
    ui::BarButtonItem* btnDone() const { return m_btnDone; }
    ui::ScrollView* tblScrollView() const { return m_tblScrollView; }
    ui::TableView* newCityTable() const { return m_newCityTable; }
    SelectionControllerDelegate* delegate() const { return m_delegate; }
    // Over the list while it is empty: what to do.
    ui::Label* emptyHint() const { return m_emptyHint; }
    static constexpr const char* emptyHintText = "هنوز شهری برنگزیده‌اید؛ «افزودن» را بزنید.";
    // A grey line of text, centred, over an empty list: this list's and the search's hints.
    static std::unique_ptr<ui::Label> hintLabel(ui::Rect frame, const std::string& text);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void updateDataSource();

    void Done();
    void SearchControllerShow();
    void ShowWebSite();
    // The maker's web address, a setting of the build.
    static std::string webSite();
    void closeForm() override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::unique_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    bool canMoveRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    void moveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) override;
    void commitEditingStyle(ui::TableView&, ui::EditingStyle, ui::IndexPath) override;
    ui::EditingStyle editingStyleForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    ui::IndexPath targetIndexPathForMove(ui::TableView&, ui::IndexPath, ui::IndexPath proposed) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override;

private:
    int stateIDAt(int row) const;

    ui::TableView* m_tbl { nullptr }; // owned by view(), as are the other views
    ui::View* m_scroll { nullptr };
    Rows m_datasource;
    bool m_firstTime { false };
    ui::BarButtonItem* m_btnDone { nullptr }; // owned by navigationItem()
    ui::ScrollView* m_tblScrollView { nullptr };
    ui::TableView* m_newCityTable { nullptr };
    ui::NavigationBar* m_navBar { nullptr };
    SelectionControllerDelegate* m_delegate { nullptr };
    ui::Label* m_emptyHint { nullptr };
};

}
