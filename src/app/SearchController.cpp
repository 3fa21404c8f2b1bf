/*
 * Runs the search screen in two modes: picking a province, or adding a city to the user's list.
 * Typed text goes through updateDataSource(), which refills the database rows, then the further
 * places, then the table and the empty hint. A location fix replaces those rows with the nearest
 * places, held in m_nearby in the same order. A choice is stored or passed to the delegate, which
 * is then asked to close the screen. Two callbacks can arrive late, the wait timer's and the
 * location provider's, and each is guarded against the controller's end.
 */
#include "app/SearchController.h"

#include "app/Alerts.h"
#include "app/CityList.h"
#include "app/PlaceFinder.h"
#include "app/SelectionController.h"
#include "calendar/Utility.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "times/Centres.h"
#include "ui/platform/Application.h"
#include "ui/views/AlertView.h"
#include "ui/views/Window.h"

#include <algorithm>
#include <cmath>

namespace tamril {

// Type 1 picks a province: one section, no further places, and the choice goes to the delegate's
// setProvince(). Other values add a city.
SearchController::SearchController(int typeID)
    : ui::ViewController("SearchController")
    , m_typeID(typeID)
{
}

namespace {

constexpr std::int64_t frameMs = 16;

}

SearchController::~SearchController()
{
    // The timer's callback holds a bare `this`, so it must not fire once the controller is gone.
    if (m_waitTimer)
        ui::RunLoop::main().cancelTimer(m_waitTimer);
}

void SearchController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Its bar hides the navigation bar; the title names the screen for readers.
    setTitle(m_typeID == 1 ? "انتخاب استان" : "افزودن شهر");
    // Started early so the places may be ready by the first keystroke; updatePlaces() waits when
    // they are not.
    if (m_typeID != 1)
        PlaceFinder::prepareInBackground();
    // Added with no text; the updateDataSource() call at the end of this method sets its words and
    // visibility, so the label has to exist by then.
    if (m_tblResult)
        m_emptyHint = &view().add(SelectionController::hintLabel({ 16, m_tblResult->frame().y + 60, 288, 30 }, ""));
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
    // Set once, so appearing again does not pull the keyboard back to the search bar.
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
    // Must be emptied with the rows it belonged to: while it holds anything, a tapped row is
    // looked up here and not in m_datasource.
    m_nearby.clear();
    m_text = text;
    // A search that can't be read (said already) lists nothing.
    m_datasource = MyDB::initialize().run(query(text)).valueOr({});
    // Comes after the query, because it leaves out centres whose StateID is among the fresh rows,
    // and before the reload, so the table shows both sections at once.
    updatePlaces(text);
    if (m_tblResult)
        m_tblResult->reloadData();
    updateEmptyHint();
}

void SearchController::updateEmptyHint()
{
    if (!m_emptyHint)
        return;
    // Hidden as soon as either section has a row. When both are empty, typed text gives a "not
    // found" message, and no text means there is no city left to offer.
    m_emptyHint->setHidden(!m_datasource.empty() || !m_places.empty());
    m_emptyHint->setText(!m_text.empty() ? (m_typeID == 1 ? noProvinceFound : nothingFound) : everyCityChosen);
}

void SearchController::updatePlaces(const std::string& text)
{
    m_places.clear();
    if (m_typeID == 1 || text.empty())
        return;
    // Leaves the section empty for now; the timer calls this method again with the text current at
    // that moment.
    if (!PlaceFinder::ready()) {
        waitForPlaces();
        return;
    }
    // Centres are compared by StateID, towns by GeonameID, so the two are gathered separately.
    std::vector<int> taken;
    std::vector<std::uint32_t> takenPlaces;
    for (const Row& row : m_datasource)
        taken.push_back(Utility::readInt(row.at("StateID")));
    // The left join keeps a selected city that has no coordinates row: its StateID still counts,
    // and its empty GeonameID is skipped below.
    for (const Row& row : MyDB::initialize().run("SELECT s.StateID, c.GeonameID FROM tSelectedStates s LEFT JOIN "
                                                 "tCoordinates c ON c.StateID = s.StateID").valueOr({})) {
        taken.push_back(Utility::readInt(row.at("StateID")));
        if (!row.at("GeonameID").empty())
            takenPlaces.push_back(static_cast<std::uint32_t>(Utility::readInt(row.at("GeonameID"))));
    }
    auto contains = [](const auto& list, auto value) { return std::find(list.begin(), list.end(), value) != list.end(); };
    // Enough more than are shown for every province and centre, which rank first and are
    // passed over here.
    const std::size_t leading = 2 * Centres::all().size();
    for (Place& place : PlaceFinder::shared().search(text, placesShown + leading).places) {
        if (m_places.size() == placesShown)
            break;
        // Provinces are passed over without a test. A centre is dropped when the rows above or the
        // user's list have it, a town only when the user's list does.
        bool listed = place.kind == Place::Kind::Province || (place.kind == Place::Kind::Centre && contains(taken, place.stateId))
            || (place.kind == Place::Kind::Town && contains(takenPlaces, place.geonameId));
        if (!listed)
            m_places.push_back(std::move(place));
    }
}

void SearchController::waitForPlaces()
{
    // One timer at a time: further keystrokes while waiting change m_text and need no timer of
    // their own.
    if (m_waitTimer)
        return;
    m_waitTimer = ui::RunLoop::main().after(frameMs, [this] {
        // Cleared first, or the waitForPlaces() call below would take the fired timer for a
        // pending one and never try again.
        m_waitTimer = 0;
        // A reload under a finger would lose its tap: the places wait for the finger to lift.
        if (!PlaceFinder::ready() || (m_tblResult && m_tblResult->isTracking())) {
            waitForPlaces();
            return;
        }
        // Uses the text as it is now, not as it was when the wait began; if it has been cleared
        // since, no places are added.
        updatePlaces(m_text);
        updateEmptyHint();
        // Only when there is something to show.
        if (m_tblResult && !m_places.empty())
            m_tblResult->reloadData();
    });
}

int SearchController::numberOfSectionsInTableView(ui::TableView&)
{
    return m_typeID == 1 ? 1 : 2;
}

std::string SearchController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == placesSection && !m_places.empty() ? "جاهای دیگر" : "";
}

bool SearchController::addState(int id)
{
    if (auto added = CityList::add(id); !added) {
        // The search stays open, so the user can choose again once the cause is gone.
        Alerts::show("شهر به فهرست افزوده نشد.\n" + added.error().message);
        return false;
    }
    return true;
}

int SearchController::numberOfRowsInSection(ui::TableView&, int section)
{
    return static_cast<int>(section == placesSection ? m_places.size() : m_datasource.size());
}

std::unique_ptr<ui::TableViewCell> SearchController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    auto cell = std::make_unique<ui::TableViewCell>(ui::CellStyle::Value1, "cell");
    if (path.section == placesSection) {
        // A row beyond the list gets a blank cell instead of an index past the end.
        if (path.row < 0 || path.row >= static_cast<int>(m_places.size()))
            return cell;
        const Place& place = m_places[static_cast<size_t>(path.row)];
        const std::string shown = PlaceFinder::shownName(place);
        cell->textLabel().setText(shown);
        // Namesakes of one country are told apart by where they lie.
        bool namesake = std::count_if(m_places.begin(), m_places.end(),
                            [&](const Place& other) { return PlaceFinder::shownName(other) == shown; })
            > 1;
        // The count includes the place itself, so only two or more mean a namesake. Two places
        // shown under one name both get the second line.
        if (namesake)
            cell->detailTextLabel().setText(PlaceFinder::whereText(place));
        return cell;
    }
    cell->textLabel().setText(MyDB::getValue(m_datasource, static_cast<std::uint32_t>(path.row), "StateName").value_or(""));
    return cell;
}

void SearchController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    table.deselectRowAtIndexPath(path, true);
    if (path.section == placesSection) {
        if (path.row < 0 || path.row >= static_cast<int>(m_places.size()))
            return;
        choosePlace(m_places[static_cast<size_t>(path.row)]);
        return;
    }
    if (path.row < 0 || path.row >= static_cast<int>(m_datasource.size()))
        return;
    // m_nearby has one entry for each row of m_datasource, in the same order, so the check on
    // path.row above covers this index as well.
    if (!m_nearby.empty()) {
        choosePlace(m_nearby[static_cast<size_t>(path.row)].place);
        return;
    }
    auto row = static_cast<std::uint32_t>(path.row);
    int id = Utility::readInt(MyDB::getValue(m_datasource, row, "StateID").value_or(""));
    std::string name = MyDB::getValue(m_datasource, row, "StateName").value_or("");
    // A province is only reported to the delegate. A city is stored here first, and the screen
    // closes only if that worked.
    if (m_typeID == 1) {
        if (m_delegate)
            m_delegate->setProvince(id, name);
    } else {
        if (CityList::selectedTwin(id)) {
            // The search stays open for another choice.
            Alerts::show(CityList::twinSelected(name));
            return;
        }
        if (!addState(id))
            return;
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
    // Enabled after the bar gives up the keyboard, so the user can still leave by the button while
    // scrolling.
    m_searchBar->cancelButton().setEnabled(true);
}

void SearchController::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    bar.resignFirstResponder();
    bar.cancelButton().setEnabled(true);
    ui::Window* window = view().window();
    // The keyboard focus moves to the first result; with nothing to focus in the table it is not
    // moved there.
    if (window && m_tblResult && m_tblResult->focusStops() > 0)
        window->focusChain().focus({ m_tblResult, 0 }, true);
}

void SearchController::searchBarTextDidChange(ui::SearchBar& bar, const std::string&)
{
    // Reads the bar itself and passes the text through GetProperString(), so m_text and the query
    // hold that form and not the raw typing.
    updateDataSource(Utility::GetProperString(bar.text()));
}

void SearchController::layoutInFrame(const ui::Rect& frame)
{
    ui::ViewController::layoutInFrame(frame);
    if (!m_tblResult)
        return;
    const ui::Rect table = m_tblResult->frame();
    // Stretches the table from its own top to the bottom of the view: a top of 44 in a view 480
    // high gives 436. The lower bound keeps the height from going negative in a very short view.
    m_tblResult->setFrame({ table.x, table.y, table.width, std::max(0.f, view().bounds().height - table.y) });
}

bool SearchController::cancelAction()
{
    if (!m_searchBar)
        return false;
    // The delegate may drop this screen during the call, so no member is used after it.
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
    // Failed and None have no words of their own and share the general message after the switch.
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
    // Disabled until the answer comes, so the button cannot start a second request meanwhile.
    if (m_locationButton) {
        m_locationButton->setEnabled(false);
        m_locationButton->setTitle("در جستجو…");
    }
    // Lets the callback find out whether the controller still exists, since the answer may come
    // after the screen was closed.
    std::weak_ptr<bool> alive = m_alive;
    provider->locate([this, alive](std::optional<ui::LocationFix> fix, ui::LocationProvider::Failure failure,
                         std::string detail) {
        // Has to stay the first step: everything below goes through `this`.
        if (alive.expired())
            return;
        // Restored before the result is looked at, so the user can try again after a failure too.
        if (m_locationButton) {
            m_locationButton->setEnabled(true);
            m_locationButton->setTitle(locateTitle);
        }
        if (!fix) {
            // The provider's own detail goes to the log, while the user sees the translated
            // message for the kind of failure.
            DiagnosticLog::line("tamril: the location service gave no fix: " + detail);
            ui::AlertView("", message(failure), "Ok").show();
            return;
        }
        showNearby(*fix);
    });
}

void SearchController::showNearby(const ui::LocationFix& fix)
{
    m_nearby = PlaceFinder::nearest(fix.latitude, fix.longitude, nearbyCount);
    m_datasource.clear();
    // The list is the fix's now, not the text's: a search still being built adds nothing to it.
    m_places.clear();
    m_text.clear();
    // Builds ordinary rows with the two columns the table code reads, in the order of m_nearby,
    // because a tap uses the row number to find the place.
    for (const auto& near : m_nearby) {
        // Rounded to whole kilometres: 12.6 shows as 13, and 0.4 becomes 0 and is worded as less
        // than one.
        long kilometres = std::lround(near.kilometres);
        std::string distance = kilometres < 1 ? "کمتر از ۱ کیلومتر"
                                              : Utility::ConvertToPersian(std::to_string(kilometres)) + " کیلومتر";
        m_datasource.push_back({ { "StateID", std::to_string(near.place.stateId) },
            { "StateName", PlaceFinder::shownName(near.place) + "، " + distance } });
    }
    if (m_tblResult)
        m_tblResult->reloadData();
    updateEmptyHint();
}

// A centre, found by its Latin name or near the fix, is the database's own; any other place
// becomes a city.
void SearchController::choosePlace(const Place& place)
{
    // `place` refers into m_places or m_nearby when a tap leads here, so neither list may be
    // rebuilt before its last use. A centre without a positive StateID is handled like any other
    // place.
    const bool centre = place.kind == Place::Kind::Centre && place.stateId > 0;
    // Near a fix, a place may be one of the list already: said, and the search stays open.
    auto selectedCentre = [&] {
        // A query that fails and one that finds no row both count as not selected, and the choice
        // goes on to be added.
        auto found = MyDB::initialize().ExecuteScaler(
            "SELECT StateID FROM tSelectedStates WHERE StateID = " + std::to_string(place.stateId)).valueOr(std::nullopt);
        return found && !found->empty();
    };
    // A centre is looked up by its StateID, any other place by its GeonameID.
    const bool listed = centre ? selectedCentre() : CityList::selectedPlace(place.geonameId).has_value();
    if (listed) {
        Alerts::show(CityList::twinSelected(PlaceFinder::shownName(place)));
        return;
    }
    if (centre) {
        if (!addState(place.stateId))
            return;
    } else if (auto created = CityList::create(place); !created) {
        // The search stays open, so the user can choose again once the cause is gone.
        Alerts::show("شهر جدید ذخیره نشد.\n" + created.error().message);
        return;
    }
    // The caller pops this screen here; nothing of it may be touched afterwards.
    if (m_delegate)
        m_delegate->closeForm();
}

}
