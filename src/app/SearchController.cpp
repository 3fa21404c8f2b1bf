#include "app/SearchController.h"

#include "app/CityList.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/Window.h"

namespace tamril {

SearchController::SearchController(int typeID)
    : ui::ViewController("SearchController")
    , m_typeID(typeID)
{
}

void SearchController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Its bar hides the navigation bar; the title names the screen for readers.
    setTitle(m_typeID == 1 ? "انتخاب استان" : "افزودن شهر");
    if (m_searchBar) {
        m_searchBar->cancelButton().setEnabled(true);
        m_searchBar->becomeFirstResponder();
    }
    updateDataSource("");
}

// The view is loaded before it is in a window, where the bar cannot take the keyboard yet.
void SearchController::viewDidAppear(bool)
{
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_searchBar && !m_searchBar->isFirstResponder())
        m_searchBar->becomeFirstResponder();
}

std::string SearchController::query(const std::string& text) const
{
    return CityList::searchQuery(m_typeID, text);
}

void SearchController::updateDataSource(const std::string& text)
{
    m_datasource = MyDB::initialize().run(query(text));
    if (m_tblResult)
        m_tblResult->reloadData();
}

void SearchController::addState(int id)
{
    CityList::add(id);
}

int SearchController::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_datasource.size());
}

std::unique_ptr<ui::TableViewCell> SearchController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    auto cell = std::make_unique<ui::TableViewCell>(ui::CellStyle::Value1, "cell");
    cell->textLabel().setText(MyDB::getValue(m_datasource, static_cast<std::uint32_t>(path.row), "StateName").value_or(""));
    return cell;
}

void SearchController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    table.deselectRowAtIndexPath(path, true);
    if (path.row < 0 || path.row >= static_cast<int>(m_datasource.size()))
        return;
    auto row = static_cast<std::uint32_t>(path.row);
    int id = Utility::readInt(MyDB::getValue(m_datasource, row, "StateID").value_or(""));
    std::string name = MyDB::getValue(m_datasource, row, "StateName").value_or("");
    if (m_typeID == 1) {
        if (m_delegate)
            m_delegate->setProvince(id, name);
    } else {
        addState(id);
    }
    // The caller pops this screen here; nothing of it may be touched afterwards.
    if (m_delegate)
        m_delegate->closeForm();
}

void SearchController::scrollViewWillBeginDragging(ui::ScrollView&)
{
    if (!m_searchBar)
        return;
    m_searchBar->resignFirstResponder();
    m_searchBar->cancelButton().setEnabled(true);
}

void SearchController::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    bar.resignFirstResponder();
    bar.cancelButton().setEnabled(true);
    ui::Window* window = view().window();
    if (window && m_tblResult && m_tblResult->focusStops() > 0)
        window->focusChain().focus({ m_tblResult, 0 }, true);
}

void SearchController::searchBarTextDidChange(ui::SearchBar& bar, const std::string&)
{
    updateDataSource(Utility::GetProperString(bar.text()));
}

void SearchController::layoutInFrame(const ui::Rect& frame)
{
    ui::ViewController::layoutInFrame(frame);
    if (!m_tblResult)
        return;
    const ui::Rect table = m_tblResult->frame();
    m_tblResult->setFrame({ table.x, table.y, table.width, std::max(0.f, view().bounds().height - table.y) });
}

bool SearchController::cancelAction()
{
    if (!m_searchBar)
        return false;
    searchBarCancelButtonClicked(*m_searchBar);
    return true;
}

void SearchController::searchBarCancelButtonClicked(ui::SearchBar&)
{
    if (m_delegate)
        m_delegate->closeForm();
}

}
