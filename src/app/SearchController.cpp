#include "app/SearchController.h"

#include "app/CityList.h"
#include "app/PlaceFinder.h"
#include "calendar/Utility.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Window.h"

#include <cmath>

namespace tamril {

SearchController::SearchController(int typeID)
    : ui::ViewController("SearchController")
    , m_typeID(typeID)
{
}

void SearchController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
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
    m_nearby.clear();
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
    if (!m_nearby.empty()) {
        choosePlace(m_nearby[static_cast<size_t>(path.row)].place);
        return;
    }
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

std::string SearchController::message(ui::LocationProvider::Failure failure)
{
    switch (failure) {
    case ui::LocationProvider::Failure::NoService:
        return "سرویس مکان‌یابی رایانه (GeoClue) در دسترس نیست.";
    case ui::LocationProvider::Failure::Refused:
        return "اجازهٔ دانستن مکان شما داده نشد. آن را در تنظیمات حریم خصوصی رایانه بدهید.";
    case ui::LocationProvider::Failure::TimedOut:
        return "مکان شما در ۱۰ ثانیه پیدا نشد.";
    case ui::LocationProvider::Failure::Failed:
    case ui::LocationProvider::Failure::None:
        break;
    }
    return "مکان شما پیدا نشد.";
}

void SearchController::locateMe()
{
    ui::LocationProvider* provider = ui::Application::shared().locationProvider();
    if (!provider) {
        ui::AlertView("", message(ui::LocationProvider::Failure::NoService), "Ok").show();
        return;
    }
    if (m_locationButton) {
        m_locationButton->setEnabled(false);
        m_locationButton->setTitle("در جستجو…");
    }
    std::weak_ptr<bool> alive = m_alive;
    provider->locate([this, alive](std::optional<ui::LocationFix> fix, ui::LocationProvider::Failure failure,
                         std::string detail) {
        if (alive.expired())
            return;
        if (m_locationButton) {
            m_locationButton->setEnabled(true);
            m_locationButton->setTitle(locateTitle);
        }
        if (!fix) {
            DiagnosticLog::line("tamril: the location service gave no fix: " + detail);
            ui::AlertView("", message(failure), "Ok").show();
            return;
        }
        showNearby(*fix);
    });
}

void SearchController::showNearby(const ui::LocationFix& fix)
{
    m_nearby = PlaceFinder::shared().nearest(fix.latitude, fix.longitude, nearbyCount);
    m_datasource.clear();
    for (const auto& near : m_nearby) {
        long kilometres = std::lround(near.kilometres);
        std::string distance = kilometres < 1 ? "کمتر از ۱ کیلومتر"
                                              : Utility::ConvertToPersian(std::to_string(kilometres)) + " کیلومتر";
        m_datasource.push_back({ { "StateID", std::to_string(near.place.stateId) },
            { "StateName", PlaceFinder::shownName(near.place) + "، " + distance } });
    }
    if (m_tblResult)
        m_tblResult->reloadData();
}

// A centre of the database is added as a tapped row is; any other place is looked up by its
// name, as if typed.
void SearchController::choosePlace(const Place& place)
{
    if (place.kind == Place::Kind::Centre && place.stateId > 0) {
        addState(place.stateId);
        if (m_delegate)
            m_delegate->closeForm();
        return;
    }
    if (m_searchBar)
        m_searchBar->setText(place.name);
    updateDataSource(Utility::GetProperString(place.name));
}

}
