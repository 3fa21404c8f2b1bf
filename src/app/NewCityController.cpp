/*
 * Runs the form that adds a city, either by province with six minute offsets or by latitude and
 * longitude. The table's cells are built afresh from the member fields, so what the user types or
 * chooses has to reach those fields before a reload. Names arrive through commit, offsets through
 * sliderChanged and coordinates through keepCoordinate, which passes them to placeChanged to
 * decide whether the place is abroad and which zone it gets. That decision then steers the
 * province and zone rows, the zone screen and what save hands to CityList.
 */
#include "app/NewCityController.h"

#include "app/Alerts.h"
#include "app/CityList.h"
#include "app/CityPlace.h"
#include "app/PlaceFinder.h"
#include "app/SearchController.h"
#include "app/ZoneController.h"
#include "calendar/ZoneClock.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/views/Label.h"
#include "ui/controllers/NavigationController.h"
#include "ui/graphics/Style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tamril {

namespace {

struct Slot {
    const char* label;
    float fontSize;
};

// The rows of section 1 in order. A row's index here is also its slider's tag and its place in
// m_difArray, so reordering the entries changes which time an offset belongs to.
constexpr Slot slots[6] = {
    { "اذان صبح", 17 },
    { "طلوع آفتاب", 16 },
    { "اذان ظهر", 17 },
    { "غروب آفتاب", 16 },
    { "اذان مغرب", 17 },
    { "نیمه شب شرعی", 12 },
};

// The second way to give a city: its place, the rows of section 2, their fields tagged 1 and 2
// (the name field keeps tag 0).
struct CoordinateRow {
    const char* label;
    const char* placeholder;
};

// The places whose zones the zone screen offers first.
constexpr std::size_t nearbyPlaces = 400;
// Caps the distinct zones, not the places: the scan may pass over many places that share one zone
// before it finds the eighth.
constexpr std::size_t nearbyZones = 8;

constexpr CoordinateRow coordinateRows[2] = {
    { "عرض جغرافیایی", "۳۵٫۶۹" },
    { "طول جغرافیایی", "۵۱٫۳۹" },
};

// True for empty text as well, since nothing is found in it; a string of spaces and tabs counts as
// not filled in.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string persianNumber(int value)
{
    return Utility::ConvertToPersian(std::to_string(value));
}

}

NewCityController::NewCityController()
    : ui::ViewController("NewCityController")
{
}

// Puts the form back to its empty state: zero offsets, province 0 meaning none chosen, and no
// place. m_placedAt is emptied with the coordinates, so the first pair kept is examined even when
// both texts are blank: joined they give a lone newline, which differs from the empty string.
void NewCityController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    navigationItem().setTitle("شهر جدید");
    m_difArray = {};
    m_cityName.clear();
    m_provinceName.clear();
    m_provinceID = 0;
    m_latitudeText.clear();
    m_longitudeText.clear();
    m_placedAt.clear();
    m_abroad = false;
    m_country.clear();
    m_zone.clear();
    m_nearbyZones.clear();
    // The nearest place is looked up once the coordinates are typed; the search is made meanwhile.
    PlaceFinder::prepareInBackground();
    // The table may have asked for its rows already, when the view went into the window.
    if (m_tbl)
        m_tbl->reloadData();
    auto saveButton = std::make_unique<ui::BarButtonItem>("ذخیره", ui::BarButtonStyle::Done);
    saveButton->setAction([this] { save(); });
    navigationItem().setRightBarButtonItem(std::move(saveButton));
    // Has to follow the installing of the button, because validate looks it up in the navigation
    // item and does nothing when it finds none.
    validate();
}

// These counts go with the branches of cellForRowAtIndexPath: name and province, the six offsets,
// then latitude, longitude and zone. A row added here without a branch there shows as an empty
// cell.
int NewCityController::numberOfRowsInSection(ui::TableView&, int section)
{
    switch (section) {
    case 0:
        return 2;
    case 1:
        return 6;
    case 2:
        return 3;
    default:
        return 0;
    }
}

std::string NewCityController::titleForHeaderInSection(ui::TableView&, int section)
{
    if (section == 1)
        return "اختلاف تا مرکز استان(دقیقه)       ";
    if (section == 2)
        return "یا مختصات جغرافیایی (درجه)";
    return "";
}

std::unique_ptr<ui::TableViewCell> NewCityController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    if (path.section == 0 && path.row == 0) {
        auto cell = std::make_unique<ui::TableViewCell>();
        cell->textLabel().setText("نام شهر");
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        auto field = std::make_unique<ui::TextField>(ui::Rect { 110, 10, 185, 30 });
        field->setAdjustsFontSizeToFitWidth(true);
        field->setTextColor(ui::Color::of(ui::StyleColor::Text));
        field->setPlaceholder("بدون نام");
        field->setKeyboardType(ui::KeyboardType::ASCIICapable);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        field->setDelegate(this);
        field->setText(m_cityName);
        auto& added = cell->add(std::move(field));
        // A reload replaces the field the user began editing; keep following the live one.
        if (m_editingField)
            m_editingField = &added;
        return cell;
    }
    if (path.section == 0 && path.row == 1) {
        auto cell = std::make_unique<ui::TableViewCell>(ui::CellStyle::Value1, "asd");
        cell->textLabel().setText("استان");
        // showPlaceRow writes the detail text of this row only abroad, so the province name is set
        // first and gets replaced by the country when there is one.
        cell->detailTextLabel().setText(m_provinceName);
        cell->setAccessoryType(ui::CellAccessory::DisclosureIndicator);
        showPlaceRow(*cell, path, m_abroad, m_country, m_zone);
        return cell;
    }
    if (path.section == 1 && path.row >= 0 && path.row < 6) {
        const Slot& slot = slots[path.row];
        int offset = m_difArray[static_cast<size_t>(path.row)];
        auto cell = std::make_unique<ui::TableViewCell>();
        cell->textLabel().setText(slot.label);
        cell->textLabel().setFont({ "Helvetica-Bold", slot.fontSize });
        cell->setSelectionStyle(ui::CellSelectionStyle::None);

        // sliderChanged finds this label by its position among the cell's subviews, so it must be
        // added before the slider, and another view added ahead of it would shift it. The number
        // would then stop following the slider without any error.
        auto label = std::make_unique<ui::Label>(ui::Rect { 286, 15, 22, 15 }, persianNumber(offset));
        label->setFont({ "Helvetica", 15 });
        label->setTextAlignment(ui::TextAlignment::Center);
        cell->add(std::move(label));

        auto slider = std::make_unique<ui::Slider>(ui::Rect { 110, 13, 170, 23 });
        // The tag is the index into m_difArray that sliderChanged writes to.
        slider->setTag(path.row);
        slider->setMinimumValue(-10);
        slider->setMaximumValue(10);
        slider->setValue(static_cast<float>(offset));
        slider->addTarget([this](ui::Control& sender) { sliderChanged(static_cast<ui::Slider&>(sender)); },
            ui::ControlEvent::ValueChanged);
        cell->add(std::move(slider));
        return cell;
    }
    if (path.section == 2 && path.row >= 0 && path.row < 2) {
        const CoordinateRow& row = coordinateRows[path.row];
        auto cell = std::make_unique<ui::TableViewCell>();
        cell->textLabel().setText(row.label);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        auto field = std::make_unique<ui::TextField>(ui::Rect { 110, 10, 185, 30 });
        field->setTag(path.row + 1);
        field->setTextColor(ui::Color::of(ui::StyleColor::Text));
        field->setPlaceholder(row.placeholder);
        field->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        field->setDelegate(this);
        field->setText(path.row == 0 ? m_latitudeText : m_longitudeText);
        cell->add(std::move(field));
        return cell;
    }
    if (path.section == 2 && path.row == 2) {
        auto cell = std::make_unique<ui::TableViewCell>(ui::CellStyle::Value1);
        cell->textLabel().setText(zoneTitle);
        showPlaceRow(*cell, path, m_abroad, m_country, m_zone);
        return cell;
    }
    return std::make_unique<ui::TableViewCell>();
}

void NewCityController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    if (path.section == 2 && path.row == 2) {
        table.deselectRowAtIndexPath(path, true);
        chooseZone();
        return;
    }
    // Abroad the province row is inert, matching the missing arrow and highlight that showPlaceRow
    // gives it.
    if (path.section != 0 || path.row != 1 || m_abroad)
        return;
    auto search = std::make_unique<SearchController>(1);
    search->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
    search->setDelegate(this);
    // Commits a name still being typed before the search covers the form. setProvince reloads the
    // table, and the rebuilt name field is filled from m_cityName, so an uncommitted name would be
    // lost.
    dismissKeyboard();
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(std::move(search), true);
        navigation->setNavigationBarHidden(true, true);
    }
    table.deselectRowAtIndexPath(path, true);
}

// Only the name field, tag 0, is followed; the coordinate fields are read through their cells or
// when editing ends.
void NewCityController::textFieldDidBeginEditing(ui::TextField& field)
{
    if (field.tag() == 0)
        m_editingField = &field;
}

void NewCityController::textFieldDidEndEditing(ui::TextField& field)
{
    keepCoordinate(field);
}

// Return in the name field commits the name and rechecks the Save button. In a coordinate field
// the text is kept first, which may change the country and zone rows, and then the keyboard goes.
bool NewCityController::textFieldShouldReturn(ui::TextField& field)
{
    if (field.tag() == 0) {
        commit(&field);
    } else {
        keepCoordinate(field);
        field.resignFirstResponder();
    }
    return true;
}

// Unlike the name, a coordinate counts as typed: a reload or Save must not lose it.
void NewCityController::keepCoordinate(const ui::TextField& field)
{
    if (field.tag() == 1)
        m_latitudeText = field.text();
    else if (field.tag() == 2)
        m_longitudeText = field.text();
    else
        return;
    placeChanged();
}

// Works out country and zone anew from the two coordinate texts, but only when they have changed.
// The early return matters because keepShownCoordinates runs before the zone screen, before saving
// and when leaving: without it each of those would put m_zone back to the first nearby zone and
// lose the user's choice.
void NewCityController::placeChanged()
{
    // The newline keeps the pair distinct: \"3\" with \"551\" and \"35\" with \"51\" would
    // otherwise both join to \"3551\" and the second would be taken as unchanged.
    const std::string typed = m_latitudeText + "\n" + m_longitudeText;
    if (typed == m_placedAt)
        return;
    m_placedAt = typed;
    // Cleared before the texts are read, so a pair that can't be read leaves no country or zone
    // from the previous one, and the province row becomes choosable again.
    m_abroad = false;
    m_country.clear();
    m_zone.clear();
    m_nearbyZones.clear();
    CityPlace place;
    if (CityPlace::read(m_latitudeText, m_longitudeText, place) == CityPlace::Problem::None) {
        // As saving decides: the nearest place's country, or without the gazetteer Iran's bounds.
        auto nearest = PlaceFinder::nearest(place.latitude, place.longitude);
        m_abroad = nearest ? nearest->country != "IR" : !place.mayLieInIran();
        if (m_abroad) {
            if (nearest) {
                m_country = nearest->where;
                // Gathers distinct zones in the order the places come, skipping places without
                // one. Places with zones A, A, none, B give the list A, B.
                for (const auto& found : PlaceFinder::nearest(place.latitude, place.longitude, nearbyPlaces))
                    if (!found.place.zone.empty() && m_nearbyZones.size() < nearbyZones
                        && std::find(m_nearbyZones.begin(), m_nearbyZones.end(), found.place.zone) == m_nearbyZones.end())
                        m_nearbyZones.push_back(found.place.zone);
            }
            // Reached when no gazetteer answered or none of the places had a zone. It leaves at
            // least one entry, which front() below requires.
            if (m_nearbyZones.empty())
                m_nearbyZones.push_back(nearest ? nearest->zone : PlaceFinder::zoneByLongitude(place.longitude));
            m_zone = m_nearbyZones.front();
        } else {
            m_zone = ZoneClock().id();
        }
    }
    showPlaceRows();
    validate();
}

// Abroad the province row shows the country and takes no choice; the zone row can be chosen.
void NewCityController::showPlaceRow(
    ui::TableViewCell& cell, ui::IndexPath path, bool abroad, const std::string& country, const std::string& zone)
{
    // Both states set the accessory and the selection style, since the same cell on screen is
    // switched back and forth as the coordinates change. At home the detail text is left alone, so
    // the caller has to supply the province name.
    if (path.section == 0) {
        cell.textLabel().setText(abroad ? countryTitle : "استان");
        cell.setAccessoryType(abroad ? ui::CellAccessory::None : ui::CellAccessory::DisclosureIndicator);
        cell.setSelectionStyle(abroad ? ui::CellSelectionStyle::None : ui::CellSelectionStyle::Blue);
        if (abroad)
            cell.detailTextLabel().setText(country);
        return;
    }
    cell.detailTextLabel().setText(zone);
    cell.setAccessoryType(abroad ? ui::CellAccessory::DisclosureIndicator : ui::CellAccessory::None);
    cell.setSelectionStyle(abroad ? ui::CellSelectionStyle::Blue : ui::CellSelectionStyle::None);
}

// Updates the two rows in place rather than reloading the table, so the field being edited is not
// replaced under the user. A row the table holds no cell for is skipped and takes its state from
// the members when it is next built.
void NewCityController::showPlaceRows()
{
    if (!m_tbl)
        return;
    if (auto* province = m_tbl->cellForRowAtIndexPath({ 0, 1 })) {
        if (!m_abroad)
            province->detailTextLabel().setText(m_provinceName);
        showPlaceRow(*province, { 0, 1 }, m_abroad, m_country, m_zone);
    }
    if (auto* zone = m_tbl->cellForRowAtIndexPath({ 2, 2 }))
        showPlaceRow(*zone, { 2, 2 }, m_abroad, m_country, m_zone);
}

void NewCityController::chooseZone()
{
    // Comes before the test of m_abroad, because coordinates still being typed may be what makes
    // the place abroad and fills the list of zones offered.
    keepShownCoordinates();
    dismissKeyboard();
    if (!m_abroad)
        return;
    auto zones = std::make_unique<ZoneController>(m_nearbyZones, m_zone, [this](const std::string& zone) {
        m_zone = zone;
        showPlaceRows();
    });
    zones->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(zones), true);
}

// Picks up coordinates straight from the visible fields, even while one is being edited. If both
// have changed, placeChanged runs twice, first with the new latitude and the old longitude; the
// second run sees the full pair and its result stands.
void NewCityController::keepShownCoordinates()
{
    if (!m_tbl)
        return;
    for (int row = 0; row < 2; ++row)
        if (auto* cell = m_tbl->cellForRowAtIndexPath({ 2, row }))
            if (auto* field = cell->find<ui::TextField>())
                keepCoordinate(*field);
}

// m_editingField serves only as a sign that the name has been edited. The field itself is looked
// up through its cell, so a pointer to a field already destroyed is never followed.
ui::TextField* NewCityController::liveEditingField() const
{
    if (!m_editingField || !m_tbl)
        return nullptr;
    // The name cell may have been dropped since (scrolled away): then there is nothing to commit.
    auto* cell = m_tbl->cellForRowAtIndexPath({ 0, 0 });
    return cell ? cell->find<ui::TextField>() : nullptr;
}

// The place where a typed name enters m_cityName. A null field means there is nothing to take
// over; the kept name stays and only the Save button is rechecked.
void NewCityController::commit(ui::TextField* field)
{
    if (field) {
        field->resignFirstResponder();
        m_cityName = field->text();
    }
    validate();
}

void NewCityController::dismissKeyboard()
{
    commit(liveEditingField());
}

void NewCityController::sliderChanged(ui::Slider& slider)
{
    dismissKeyboard();
    // Rounds down, not towards zero: 2.7 becomes 2 and -2.5 becomes -3. The slider itself keeps
    // its fractional position until the cell is rebuilt from the stored whole number.
    int offset = static_cast<int>(std::floor(slider.value()));
    if (auto* cell = slider.superview())
        if (auto* label = dynamic_cast<ui::Label*>(cell->subview(2)))
            label->setText(persianNumber(offset));
    int tag = slider.tag();
    if (tag >= 0 && tag < 6)
        m_difArray[static_cast<size_t>(tag)] = offset;
}

void NewCityController::validate()
{
    if (auto* saveButton = navigationItem().rightBarButtonItem())
        saveButton->setEnabled(complete());
}

// Stores the choice before the reload, as the province cell takes its text from m_provinceName.
void NewCityController::setProvince(int id, const std::string& provinceName)
{
    m_provinceID = id;
    m_provinceName = provinceName;
    if (m_tbl)
        m_tbl->reloadData();
    validate();
}

bool NewCityController::hasChanges()
{
    keepShownCoordinates();
    const ui::TextField* name = liveEditingField();
    // While the name is being typed m_cityName lags behind it, so the field's own text is judged;
    // otherwise the last committed name is.
    const std::string typedName = name && name->isFirstResponder() ? name->text() : m_cityName;
    return !isBlank(typedName) || m_provinceID != 0 || m_difArray != std::array<int, 6> {} || !isBlank(m_latitudeText)
        || !isBlank(m_longitudeText);
}

// True lets the caller leave at once. False means the question has been put to the user, and
// leaving is then up to the alert's callbacks, so the caller must stay.
bool NewCityController::mayLeave(const std::function<void()>& leave)
{
    if (!hasChanges())
        return true;
    // Saving leaves the form itself, once the city is in the database.
    Alerts::askToSave([this] {
        // Commits the name first, so that complete() and save() judge what the user sees in the
        // field.
        dismissKeyboard();
        if (!complete()) {
            Alerts::show(incomplete);
            return;
        }
        save();
    }, leave);
    return false;
}

void NewCityController::closeForm()
{
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
        navigation->setNavigationBarHidden(false, true);
    }
}

void NewCityController::save()
{
    // May change m_abroad and m_zone through placeChanged, so it has to run before the province
    // and the zone are chosen below.
    keepShownCoordinates();
    if (!complete())
        return;
    // Abroad the city is of its country: a province chosen before the coordinates is not kept.
    const int provinceID = m_abroad ? 0 : m_provinceID;
    if (CityList::sameName(m_cityName, provinceID)) {
        Alerts::show(CityList::nameTaken(m_cityName, m_provinceName));
        return;
    }
    // Each branch below either assigns a new result or returns, so this starting error is not what
    // the user gets to read.
    Result<int> created = Error { 0, "the database refused it" };
    // With both coordinates blank the city is made from its province and the slider offsets. A
    // single filled coordinate is enough to take the other way, where the pair must read without a
    // problem and the offsets are not passed on.
    if (isBlank(m_latitudeText) && isBlank(m_longitudeText)) {
        created = CityList::create(m_cityName, m_provinceID, m_difArray);
    } else {
        CityPlace place;
        auto problem = CityPlace::read(m_latitudeText, m_longitudeText, place);
        if (problem != CityPlace::Problem::None) {
            Alerts::show(CityPlace::message(problem));
            return;
        }
        created = CityList::create(m_cityName, provinceID, place, m_abroad ? m_zone : std::string());
    }
    if (!created) {
        // The form stays as typed, so the user can save again once the cause is gone.
        Alerts::show("شهر جدید ذخیره نشد.\n" + created.error().message);
        return;
    }
    // Reached only once the city has been created; every earlier return leaves the form open with
    // its contents.
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

}
