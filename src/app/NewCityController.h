#pragma once

#include "app/SearchControllerDelegate.h"
#include "ui/Slider.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

#include <array>
#include <string>

namespace tamril {

// A place the database does not list: its name, its province, and either six minute offsets from
// the province's centre or its latitude and longitude. Saving adds it to the selection.
class NewCityController : public ui::ViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::TextFieldDelegate,
                          public SearchControllerDelegate {
public:
    NewCityController();
    static constexpr const char* incomplete = "برای ذخیرهٔ شهر، نام آن و استانش را بدهید.";
    const char* className() const override { return "NewCityController"; }

    const std::string& cityName() const { return m_cityName; }
    const std::string& provinceName() const { return m_provinceName; }
    int provinceID() const { return m_provinceID; }
    const std::array<int, 6>& difArray() const { return m_difArray; }
    // The coordinates as typed; both empty means the city is given by its offsets.
    const std::string& latitudeText() const { return m_latitudeText; }
    const std::string& longitudeText() const { return m_longitudeText; }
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

    std::string m_cityName;
    std::string m_provinceName;
    int m_provinceID { 0 };
    std::array<int, 6> m_difArray {};
    std::string m_latitudeText;
    std::string m_longitudeText;
    ui::TextField* m_editingField { nullptr }; // owned by the name cell
    ui::TableView* m_tbl { nullptr };          // owned by view()
};

}
