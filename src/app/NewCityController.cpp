#include "app/NewCityController.h"

#include "app/SearchController.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <cmath>
#include <cstdio>

namespace tamril {

namespace {

struct Slot {
    const char* label;
    float fontSize;
};

constexpr Slot slots[6] = {
    { "اذان صبح", 17 },
    { "طلوع آفتاب", 16 },
    { "اذان ظهر", 17 },
    { "غروب آفتاب", 16 },
    { "اذان مغرب", 17 },
    { "نیمه شب شرعی", 12 },
};

std::string persianNumber(int value)
{
    return Utility::ConvertToPersian(std::to_string(value));
}

}

NewCityController::NewCityController()
    : ui::ViewController("NewCityController")
{
}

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
    // The table may have asked for its rows already, when the view went into the window.
    if (m_tbl)
        m_tbl->reloadData();
    auto saveButton = std::make_unique<ui::BarButtonItem>("ذخیره", ui::BarButtonStyle::Done);
    saveButton->setAction([this] { save(); });
    navigationItem().setRightBarButtonItem(std::move(saveButton));
    validate();
}

int NewCityController::numberOfRowsInSection(ui::TableView&, int section)
{
    switch (section) {
    case 0:
        return 2;
    case 1:
        return 6;
    default:
        return 0;
    }
}

std::string NewCityController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == 1 ? "اختلاف تا مرکز استان(دقیقه)       " : "";
}

std::unique_ptr<ui::TableViewCell> NewCityController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    if (path.section == 0 && path.row == 0) {
        auto cell = std::make_unique<ui::TableViewCell>();
        cell->textLabel().setText("نام شهر");
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        auto field = std::make_unique<ui::TextField>(ui::Rect { 110, 10, 185, 30 });
        field->setAdjustsFontSizeToFitWidth(true);
        field->setTextColor(ui::Color::black());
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
        cell->detailTextLabel().setText(m_provinceName);
        cell->setAccessoryType(ui::CellAccessory::DisclosureIndicator);
        return cell;
    }
    if (path.section == 1 && path.row >= 0 && path.row < 6) {
        const Slot& slot = slots[path.row];
        int offset = m_difArray[static_cast<size_t>(path.row)];
        auto cell = std::make_unique<ui::TableViewCell>();
        cell->textLabel().setText(slot.label);
        cell->textLabel().setFont({ "Helvetica-Bold", slot.fontSize });
        cell->setSelectionStyle(ui::CellSelectionStyle::None);

        auto label = std::make_unique<ui::Label>(ui::Rect { 286, 15, 22, 15 }, persianNumber(offset));
        label->setFont({ "Helvetica", 15 });
        label->setTextAlignment(ui::TextAlignment::Center);
        cell->add(std::move(label));

        auto slider = std::make_unique<ui::Slider>(ui::Rect { 110, 13, 170, 23 });
        slider->setTag(path.row);
        slider->setMinimumValue(-10);
        slider->setMaximumValue(10);
        slider->setValue(static_cast<float>(offset));
        slider->addTarget([this](ui::Control& sender) { sliderChanged(static_cast<ui::Slider&>(sender)); },
            ui::ControlEvent::ValueChanged);
        cell->add(std::move(slider));
        return cell;
    }
    return std::make_unique<ui::TableViewCell>();
}

void NewCityController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    if (path.section != 0 || path.row != 1)
        return;
    auto search = std::make_unique<SearchController>(1);
    search->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
    search->setDelegate(this);
    dismissKeyboard();
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(std::move(search), true);
        navigation->setNavigationBarHidden(true, true);
    }
    table.deselectRowAtIndexPath(path, true);
}

void NewCityController::textFieldDidBeginEditing(ui::TextField& field)
{
    m_editingField = &field;
}

bool NewCityController::textFieldShouldReturn(ui::TextField& field)
{
    commit(&field);
    return true;
}

ui::TextField* NewCityController::liveEditingField() const
{
    if (!m_editingField || !m_tbl)
        return nullptr;
    // The name cell may have been dropped since (scrolled away): then there is nothing to commit.
    auto* cell = m_tbl->cellForRowAtIndexPath({ 0, 0 });
    return cell ? cell->find<ui::TextField>() : nullptr;
}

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
        saveButton->setEnabled(!m_cityName.empty() && m_provinceID != 0);
}

void NewCityController::setProvince(int id, const std::string& provinceName)
{
    m_provinceID = id;
    m_provinceName = provinceName;
    if (m_tbl)
        m_tbl->reloadData();
    validate();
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
    if (m_cityName.empty() || m_provinceID == 0)
        return;
    std::string insertCity = "INSERT INTO tStates(Name, ParentID, IsCenter)VALUES("
        + MyDB::quote(Utility::GetProperString(m_cityName)) + ", " + std::to_string(m_provinceID) + ", 0)";
    std::fprintf(stderr, "%s\n", insertCity.c_str());

    // Whole or not at all: the offsets and the selection must never land on another city.
    auto& db = MyDB::initialize();
    bool saved = db.inTransaction([&] {
        if (!db.ExecuteNonQuery(insertCity))
            return false;
        auto newID = db.lastInsertRowId();
        if (!newID)
            return false;
        std::string key = std::to_string(*newID);
        std::string offsets;
        for (int offset : m_difArray)
            offsets += ", " + std::to_string(offset);
        if (!db.ExecuteNonQuery("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6)VALUES(" + key + ", "
                + offsetRowDate + offsets + ")"))
            return false;
        auto count = db.ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates");
        if (!count)
            return false;
        int n = Utility::readInt(*count);
        return db.ExecuteNonQuery(
            "INSERT INTO tSelectedStates(StateID, Ordering)VALUES(" + key + ", " + std::to_string(n + 1) + ")");
    });
    if (!saved)
        return;
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

}
