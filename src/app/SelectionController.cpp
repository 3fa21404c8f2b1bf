#include "app/SelectionController.h"

#include "app/AboutController.h"
#include "app/Alerts.h"
#include "app/CityList.h"
#include "app/CustomUITabBarController.h"
#include "app/Maker.h"
#include "app/NewCityController.h"
#include "app/SearchController.h"
#include "app/TamrilAppDelegate.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/controllers/NavigationController.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Application.h"

#include <algorithm>

namespace tamril {

namespace {

constexpr float rowHeight = 44;
constexpr float cornerRadius = 7;

}

std::unique_ptr<ui::Label> SelectionController::hintLabel(ui::Rect frame, const std::string& text)
{
    auto label = std::make_unique<ui::Label>(frame, text);
    label->setFont({ "Helvetica", 15 });
    label->setTextColor(ui::Color { 110, 110, 110, 255 });
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setHidden(true);
    return label;
}

SelectionController::SelectionController()
    : ui::ViewController("SelectionController")
{
}

void SelectionController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    m_firstTime = false;
    if (m_tbl)
        m_tbl->setCornerRadius(cornerRadius);
    if (m_scroll)
        m_scroll->setCornerRadius(cornerRadius);

    auto scrollView = std::make_unique<ui::ScrollView>(ui::Rect { 4, 5, 312, 308 });
    scrollView->setBackgroundColor(ui::Color::clear());
    scrollView->setCornerRadius(cornerRadius);
    scrollView->setScrollEnabled(true);
    // Below whatever the interface file put on top (the web-site link).
    m_tblScrollView = static_cast<ui::ScrollView*>(&view().insertSubview(std::move(scrollView), 0));

    auto table = std::make_unique<ui::TableView>(ui::Rect { 0, 0, 312, 308 }, ui::TableViewStyle::Plain);
    table->setDataSource(this);
    table->setTableDelegate(this);
    table->setScrollEnabled(false);
    table->setCornerRadius(cornerRadius);
    // Known before the tables first ask for their rows, which tell the two apart by these.
    m_tbl = table.get();
    m_tblScrollView->addSubview(std::move(table));
    // In the middle of the fourth empty row, clear of the lines between rows.
    m_emptyHint = &m_tblScrollView->add(hintLabel({ 12, 139, 288, 30 }, emptyHintText));

    auto newCity = std::make_unique<ui::TableView>(ui::Rect { 4, 319, 312, 43 }, ui::TableViewStyle::Plain);
    newCity->setDataSource(this);
    newCity->setTableDelegate(this);
    newCity->setCornerRadius(cornerRadius);
    newCity->setScrollEnabled(false);
    m_newCityTable = newCity.get();
    view().insertSubview(std::move(newCity), 1);
}

void SelectionController::viewDidAppear(bool)
{
    updateDataSource();
    auto* navigation = navigationController();
    if (navigation)
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
    if (auto* done = navigationItem().rightBarButtonItem()) {
        done->setStyle(ui::BarButtonStyle::Done);
        done->setAction([this] { Done(); });
        m_btnDone = done;
    }
    if (auto* tabs = dynamic_cast<CustomUITabBarController*>(tabBarController()))
        m_delegate = tabs->parentDelegate();
    if (auto* add = navigationItem().leftBarButtonItem())
        add->setAction([this] { SearchControllerShow(); });
    if (m_datasource.empty() && !m_firstTime)
        SearchControllerShow();
    m_firstTime = true;
}

void SelectionController::updateDataSource()
{
    m_datasource = CityList::selected();
    if (m_tbl)
        m_tbl->reloadData();

    int n = static_cast<int>(m_datasource.size());
    if (m_emptyHint)
        m_emptyHint->setHidden(n > 0);
    if (m_btnDone)
        m_btnDone->setEnabled(n > 0);
    if (auto* tabs = tabBarController()) {
        auto items = tabs->items();
        for (size_t i = 1; i <= 2 && i < items.size(); ++i)
            items[i]->enabled = n > 0;
        tabs->tabBar().setNeedsDisplay();
    }

    float h = rowHeight * static_cast<float>(std::max(n, minimumRows));
    if (m_tbl)
        m_tbl->setFrame({ 0, 0, 312, h });
    if (m_tblScrollView)
        m_tblScrollView->setContentSize({ 300, h + 1 });
}

int SelectionController::stateIDAt(int row) const
{
    return Utility::readInt(MyDB::getValue(m_datasource, static_cast<std::uint32_t>(row), "StateID").value_or(""));
}

int SelectionController::numberOfRowsInSection(ui::TableView& table, int)
{
    if (&table == m_newCityTable)
        return 1;
    if (!table.isEditing())
        table.setEditing(true, true);
    return static_cast<int>(m_datasource.size());
}

std::unique_ptr<ui::TableViewCell> SelectionController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto cell = std::make_unique<ui::TableViewCell>(ui::CellStyle::Value1, "cell");
    if (&table == m_newCityTable) {
        cell->textLabel().setText("ایجاد شهر جدید");
        cell->setAccessoryType(ui::CellAccessory::DisclosureIndicator);
        return cell;
    }
    cell->textLabel().setText(
        MyDB::getValue(m_datasource, static_cast<std::uint32_t>(path.row), "StateName").value_or(""));
    // Only the first city gets reminders.
    if (path.row != 0)
        cell->textLabel().setTextColor(ui::Color::of(ui::StyleColor::SecondaryText));
    return cell;
}

ui::EditingStyle SelectionController::editingStyleForRowAtIndexPath(ui::TableView& table, ui::IndexPath)
{
    return &table == m_newCityTable ? ui::EditingStyle::None : ui::EditingStyle::Delete;
}

bool SelectionController::canMoveRowAtIndexPath(ui::TableView& table, ui::IndexPath)
{
    return &table != m_newCityTable;
}

ui::IndexPath SelectionController::targetIndexPathForMove(ui::TableView&, ui::IndexPath, ui::IndexPath proposed)
{
    return proposed;
}

void SelectionController::moveRowAtIndexPath(ui::TableView& table, ui::IndexPath from, ui::IndexPath to)
{
    int n = static_cast<int>(m_datasource.size());
    if (from.row < 0 || from.row >= n || to.row < 0 || to.row >= n)
        return;
    Row moved = std::move(m_datasource[static_cast<size_t>(from.row)]);
    m_datasource.erase(m_datasource.begin() + from.row);
    m_datasource.insert(m_datasource.begin() + to.row, std::move(moved));

    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(stateIDAt(i));
    if (auto reordered = CityList::reorder(order); !reordered) {
        // The list shows what the file holds, not an order that was never saved.
        Alerts::show("ترتیب شهرها ذخیره نشد.\n" + reordered.error().message);
        updateDataSource();
    }
    table.reloadData();
}

void SelectionController::commitEditingStyle(ui::TableView& table, ui::EditingStyle style, ui::IndexPath path)
{
    if (style != ui::EditingStyle::Delete || &table != m_tbl)
        return;
    if (path.row < 0 || path.row >= static_cast<int>(m_datasource.size()))
        return;
    if (auto removed = CityList::remove(stateIDAt(path.row)); !removed) {
        Alerts::show("شهر از فهرست برداشته نشد.\n" + removed.error().message);
        return;
    }
    m_datasource.erase(m_datasource.begin() + path.row);
    table.deleteRowsAtIndexPaths({ path }, ui::RowAnimation::Fade);
    updateDataSource();
}

void SelectionController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    if (&table != m_newCityTable)
        return;
    auto form = std::make_unique<NewCityController>();
    form->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(form), true);
    table.deselectRowAtIndexPath(path, true);
}

void SelectionController::SearchControllerShow()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto search = std::make_unique<SearchController>();
    search->setDelegate(this);
    search->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(std::move(search), true);
    navigation->setNavigationBarHidden(true, true);
}

void SelectionController::closeForm()
{
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
        navigation->setNavigationBarHidden(false, true);
    }
    updateDataSource();
}

void SelectionController::Done()
{
    // Nothing typed on another tab is dropped without a word.
    if (auto* tabs = dynamic_cast<CustomUITabBarController*>(tabBarController()); tabs && !tabs->mayClose([this] { Done(); }))
        return;
    TamrilAppDelegate::reschedule();
    // The main screen dismisses the options screen, and with it this controller.
    if (m_delegate)
        m_delegate->closeForm();
}

void SelectionController::ShowWebSite()
{
    AboutController::showWebSite();
}

std::string SelectionController::webSite()
{
    return TAMRIL_MAKER_URL;
}

}
