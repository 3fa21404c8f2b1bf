#pragma once

#include "app/SearchControllerDelegate.h"
#include "ui/views/Slider.h"
#include "ui/views/TableView.h"
#include "ui/views/TextField.h"
#include "ui/views/ViewController.h"

#include <array>
#include <vector>
#include <string>

namespace tamril {

// A place the database does not list: its name, its province, and either six minute offsets from
// the province's centre or its latitude and longitude. A place by coordinates outside Iran has no
// province and its own clock: the nearest gazetteer place's zone, or one the user picks. Saving
// adds it to the selection.
class NewCityController : public ui::ViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::TextFieldDelegate,
                          public SearchControllerDelegate {
public:
    NewCityController();
    static constexpr const char* incomplete = "برای ذخیرهٔ شهر، نام آن و استانش را بدهید.";
    static constexpr const char* zoneTitle = "منطقهٔ زمانی";
    static constexpr const char* countryTitle = "کشور";
    const char* className() const override { return "NewCityController"; }

    const std::string& cityName() const { return m_cityName; }
    const std::string& provinceName() const { return m_provinceName; }
    int provinceID() const { return m_provinceID; }
    const std::array<int, 6>& difArray() const { return m_difArray; }
    // The coordinates as typed; both empty means the city is given by its offsets.
    const std::string& latitudeText() const { return m_latitudeText; }
    const std::string& longitudeText() const { return m_longitudeText; }
    // Whether the coordinates typed lie outside Iran (no province asked for), and the zone the
    // city will get: empty until the coordinates are complete, Iran's inside Iran.
    bool abroad() const { return m_abroad; }
    const std::string& zone() const { return m_zone; }
    ui::TextField* editingField() const { return m_editingField; }
    ui::TableView* tbl() const { return m_tbl; }
    void setTbl(ui::TableView* table) { m_tbl = table; }

    void viewDidLoad() override;
    // With anything typed or chosen, asks «ذخیره شود؟» before the form is left.
    bool mayLeave(const std::function<void()>& leave) override;
    bool hasChanges();

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::string titleForHeaderInSection(ui::TableView&, int section) override;
    std::unique_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override;

    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;

    void dismissKeyboard();
    void sliderChanged(ui::Slider& slider);
    void validate();
    void save();

    void setProvince(int id, const std::string& provinceName) override;
    void closeForm() override;

private:
    void commit(ui::TextField* field);
    void keepCoordinate(const ui::TextField& field);
    void keepShownCoordinates();
    ui::TextField* liveEditingField() const;
    // Where the coordinates as kept put the city: abroad or not, its country and its zone; the
    // rows that show them follow.
    void placeChanged();
    void showPlaceRows();
    static void showPlaceRow(
        ui::TableViewCell& cell, ui::IndexPath path, bool abroad, const std::string& country, const std::string& zone);
    void chooseZone();
    bool complete() const { return !m_cityName.empty() && (m_provinceID != 0 || m_abroad); }

    std::string m_cityName;
    std::string m_provinceName;
    int m_provinceID { 0 };
    std::array<int, 6> m_difArray {};
    std::string m_latitudeText;
    std::string m_longitudeText;
    std::string m_placedAt; // the coordinates placeChanged() last read, as typed
    bool m_abroad { false };
    std::string m_country;           // in Persian, abroad
    std::string m_zone;              // the IANA id shown
    std::vector<std::string> m_nearbyZones; // of the nearest places, nearest first
    ui::TextField* m_editingField { nullptr }; // owned by the name cell
    ui::TableView* m_tbl { nullptr };          // owned by view()
};

}
