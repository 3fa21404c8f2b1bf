#pragma once

#include "app/SearchControllerDelegate.h"
#include "places/Place.h"
#include "places/PlaceSearch.h"
#include "store/Row.h"
#include "ui/views/Button.h"
#include "ui/platform/LocationProvider.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/Label.h"
#include "ui/views/SearchBar.h"
#include "ui/views/TableView.h"
#include "ui/views/ViewController.h"

#include <memory>
#include <vector>

namespace tamril {

// A search bar over a list of results: type 0 lists the cities not selected yet and, below them,
// the places of the gazetteer whose name holds the text, and adds the tapped one to the
// selection; type 1 lists the provinces and hands the tapped one back. The gazetteer's search is
// built on a thread of its own while the first letters are typed; each search then takes a
// few milliseconds, well within a frame.
class SearchController : public ui::ViewController,
                         public ui::SearchBarDelegate,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
public:
    explicit SearchController(int typeID = 0);
    ~SearchController() override;
    const char* className() const override { return "SearchController"; }

    int typeID() const { return m_typeID; }
    SearchControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchControllerDelegate* delegate) { m_delegate = delegate; }
    ui::TableView* tblResult() const { return m_tblResult; }
    void setTblResult(ui::TableView* table) { m_tblResult = table; }
    ui::SearchBar* searchBar() const { return m_searchBar; }
    void setSearchBar(ui::SearchBar* bar) { m_searchBar = bar; }
    const Rows& datasource() const { return m_datasource; }
    ui::Button* locationButton() const { return m_locationButton; }
    void setLocationButton(ui::Button* button) { m_locationButton = button; }

    static constexpr const char* locateTitle = "مکان من";
    static constexpr int nearbyCount = 10;
    // Asks the desktop where the computer is and lists the places nearest it, each with its
    // distance; a failure is said in an alert and changes nothing else.
    void locateMe();
    // The places near a fix, as the list then shows them; a tapped one becomes a city as a
    // place of the second section does.
    void showNearby(const ui::LocationFix& fix);
    const std::vector<PlaceSearch::Near>& nearby() const { return m_nearby; }
    // What the alert says of a failure.
    static std::string message(ui::LocationProvider::Failure failure);
    // The gazetteer's places for the text, the second section of a type 0 search: ranked, none
    // of them in the list already, none of section 0.
    const std::vector<Place>& places() const { return m_places; }
    static constexpr int placesSection = 1;
    static constexpr std::size_t placesShown = 30;
    // Over the results while there are none: why.
    ui::Label* emptyHint() const { return m_emptyHint; }
    static constexpr const char* nothingFound = "شهری با این نام پیدا نشد.";
    static constexpr const char* noProvinceFound = "استانی با این نام پیدا نشد.";
    static constexpr const char* everyCityChosen = "همهٔ شهرها در فهرست شما هستند.";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Escape is the search bar's Cancel, wherever the keyboard's focus is.
    bool cancelAction() override;
    // The results end where the view does: above the tab bar when it shows (the province
    // search), so that the last row can be scrolled into sight.
    void layoutInFrame(const ui::Rect& frame) override;

    void updateDataSource(const std::string& text);
    // Adds the city to the list; false, said in an alert, when it could not be saved.
    bool addState(int id);

    int numberOfSectionsInTableView(ui::TableView&) override;
    std::string titleForHeaderInSection(ui::TableView&, int section) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::unique_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarCancelButtonClicked(ui::SearchBar&) override;
    // Return: the keyboard goes as a drag puts it away, and the focus comes to the first result.
    void searchBarSearchButtonClicked(ui::SearchBar&) override;

    // The statement that updateDataSource runs for the text.
    std::string query(const std::string& text) const;

private:
    void updatePlaces(const std::string& text);
    void updateEmptyHint();
    // Until the gazetteer's search is built, looks once a frame whether it is.
    void waitForPlaces();

    int m_typeID { 0 };
    std::vector<Place> m_places;
    std::string m_text; // the text the results are for
    ui::RunLoop::TimerId m_waitTimer { 0 };
    ui::TableView* m_tblResult { nullptr }; // owned by view()
    Rows m_datasource;
    ui::SearchBar* m_searchBar { nullptr }; // owned by view()
    SearchControllerDelegate* m_delegate { nullptr };
    bool m_appeared { false };
    ui::Label* m_emptyHint { nullptr };
    ui::Button* m_locationButton { nullptr }; // owned by view()
    std::vector<PlaceSearch::Near> m_nearby;  // shown instead of the rows while not empty
    // An answer that comes after the screen has gone finds this expired.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
    void choosePlace(const Place& place);
};

}
