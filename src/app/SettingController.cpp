#include "app/SettingController.h"

#include "app/Alerts.h"
#include "app/Autostart.h"
#include "app/HighLatitudeSetting.h"
#include "app/HijriAdjustment.h"
#include "app/SettingRange.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/controllers/NavigationController.h"
#include "ui/views/Label.h"
#include "ui/views/Switch.h"

#include <cmath>

namespace tamril {

int SettingController::rowCounts = 9;

namespace {

constexpr const char* itemLabels[7] = { "اذان صبح", "اذان ظهر", "اذان مغرب", "وقت سحر", "وقت افطار",
    "پیش از طلوع آفتاب", "پیش از اذان ظهر" };

// The minute reminders: the switch of item n heads section n - 2 (3 and 4 the pre-dawn and
// fast-breaking ones, 5 and 6 the warnings before sunrise and noon), and the slider of that
// section has tag n - 3. The Ramadan adjustment and the high-latitude rule follow, then the
// sounds and the start at login.
constexpr int firstMinuteItem = 3;
constexpr int firstWarningItem = 5;
constexpr int itemCount = 7;
constexpr int hijriAdjustmentSection = 5;
constexpr int highLatitudeSection = 6;
constexpr int soundSection = 7;
constexpr int startAtLoginSection = 8;

}

SettingController::SettingController()
    : ui::ViewController("SettingController")
    , m_sounds([this] { enableSave(true); }, [this] {
        if (m_tbl)
            m_tbl->reloadData();
    })
{
}

void SettingController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    load();
    // The table may have asked for its rows already, when the view went into the window.
    if (m_tbl)
        m_tbl->reloadData();
    if (auto* navigation = navigationController())
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
    auto saveButton = std::make_unique<ui::BarButtonItem>("ذخیره", ui::BarButtonStyle::Done);
    saveButton->setAction([this] { save(); });
    saveButton->setEnabled(false);
    navigationItem().setRightBarButtonItem(std::move(saveButton));
}

void SettingController::load()
{
    // A row that can't be read (said already) shows the defaults.
    Rows rows = MyDB::initialize().Execute("SELECT * FROM tSetting").valueOr({});
    m_notifications = {};
    m_difArray = { 5, 5 };
    for (int i = 0; i < 5; ++i) {
        int v = SettingRange::clamp(i, Utility::readInt(MyDB::getValue(rows, 0, "Item" + std::to_string(i)).value_or("")));
        if (v == 0)
            continue;
        m_notifications[static_cast<size_t>(i)] = 1;
        if (i >= firstMinuteItem)
            m_difArray[static_cast<size_t>(i - firstMinuteItem)] = v;
    }
    m_hijriAdjustment = HijriAdjustment::read(MyDB::initialize());
    m_highLatitudeRule = HighLatitudeSetting::read(MyDB::initialize());
    m_sounds.load(MyDB::initialize());
    // A working copy whose columns could not be added reads as both warnings off.
    m_warnings = {};
    m_warningMinutes = { 5, 5 };
    for (int i = 0; i < 2; ++i) {
        int v = SettingRange::clamp(firstWarningItem + i,
            Utility::readInt(MyDB::getValue(rows, 0, "Item" + std::to_string(firstWarningItem + i)).value_or("")));
        if (v == 0)
            continue;
        m_warnings[static_cast<size_t>(i)] = 1;
        m_warningMinutes[static_cast<size_t>(i)] = v;
    }
}

int SettingController::isOn(int item) const
{
    return item < firstWarningItem ? m_notifications[static_cast<size_t>(item)]
                                   : m_warnings[static_cast<size_t>(item - firstWarningItem)];
}

int& SettingController::minutes(int tag)
{
    return tag < 2 ? m_difArray[static_cast<size_t>(tag)] : m_warningMinutes[static_cast<size_t>(tag - 2)];
}

bool SettingController::hasChanges()
{
    auto* saveButton = navigationItem().rightBarButtonItem();
    return saveButton && saveButton->isEnabled();
}

bool SettingController::mayLeave(const std::function<void()>& leave)
{
    if (!hasChanges())
        return true;
    Alerts::askToSave(
        [this, leave] {
            save();
            // A save that failed has said why, and the screen stays.
            if (!hasChanges())
                leave();
        },
        [this, leave] {
            load();
            if (m_tbl)
                m_tbl->reloadData();
            enableSave(false);
            leave();
        });
    return false;
}

void SettingController::enableSave(bool enabled)
{
    if (auto* saveButton = navigationItem().rightBarButtonItem())
        saveButton->setEnabled(enabled);
}

int SettingController::numberOfRowsInSection(ui::TableView&, int section)
{
    switch (section) {
    case 0:
        return 3;
    case 1:
        return m_notifications[3] + 1;
    case 2:
        return m_notifications[4] + 1;
    case 3:
    case 4:
        return m_warnings[static_cast<size_t>(section - 3)] + 1;
    case hijriAdjustmentSection:
    case highLatitudeSection:
    case startAtLoginSection:
        return 1;
    case soundSection:
        return SoundSettings::rows;
    default:
        return 0;
    }
}

std::unique_ptr<ui::TableViewCell> SettingController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    if (path.section == soundSection)
        return m_sounds.cell(path.row);
    if (path.section == startAtLoginSection)
        return Autostart::makeCell();
    if (path.section == hijriAdjustmentSection)
        return HijriAdjustment::makeCell(m_hijriAdjustment, [this](int days) {
            m_hijriAdjustment = days;
            enableSave(true);
        });
    if (path.section == highLatitudeSection)
        return HighLatitudeSetting::makeCell(m_highLatitudeRule, [this](HighLatitudeRule rule) {
            m_highLatitudeRule = rule;
            enableSave(true);
        });
    auto cell = std::make_unique<ui::TableViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    int item = -1;
    if (path.section == 0 && path.row >= 0 && path.row < 3)
        item = path.row;
    else if (path.section >= 1 && path.section < hijriAdjustmentSection && path.row == 0)
        item = path.section + 2;

    if (item >= 0) {
        cell->textLabel().setText(itemLabels[item]);
        auto toggle = std::make_unique<ui::Switch>(ui::Rect { 200, 9, 94, 27 });
        toggle->setTag(item);
        toggle->setOn(isOn(item) == 1, false);
        toggle->addTarget([this](ui::Control& sender) { valueChanged(sender); }, ui::ControlEvent::ValueChanged);
        cell->add(std::move(toggle));
        return cell;
    }
    if (path.section >= 1 && path.section < hijriAdjustmentSection && path.row == 1) {
        int tag = path.section - 1;
        int minutes = this->minutes(tag);
        auto slider = std::make_unique<ui::Slider>(ui::Rect { 20, 13, 170, 23 });
        slider->setTag(tag);
        slider->setMinimumValue(0);
        slider->setMaximumValue(11);
        slider->setValue(static_cast<float>(minutes / 5 - 1));
        slider->addTarget([this](ui::Control& sender) { sliderChanged(static_cast<ui::Slider&>(sender)); },
            ui::ControlEvent::ValueChanged);
        cell->add(std::move(slider));

        auto value = std::make_unique<ui::Label>(ui::Rect { 280, 13, 22, 15 },
            Utility::ConvertToPersian(std::to_string(minutes)));
        value->setFont({ "Helvetica", 18 });
        value->setTextAlignment(ui::TextAlignment::Center);
        auto& valueLabel = cell->add(std::move(value));

        // Wider to the left than the 50 points the phone's font needed: the Persian font drawn
        // here is wider, and the words must not be cut.
        auto unit = std::make_unique<ui::Label>(ui::Rect { 200, 11, 75, 20 }, "دقیقه قبل");
        unit->setFont({ "Helvetica", 15 });
        unit->setTextAlignment(ui::TextAlignment::Right);
        cell->readAsOne(cell->add(std::move(unit)), valueLabel);
    }
    return cell;
}

void SettingController::valueChanged(ui::Control& control)
{
    enableSave(true);
    auto* toggle = dynamic_cast<ui::Switch*>(&control);
    int tag = control.tag();
    if (!toggle || tag < 0 || tag >= itemCount)
        return;
    bool on = toggle->isOn();
    if (tag < firstWarningItem)
        m_notifications[static_cast<size_t>(tag)] = on ? 1 : 0;
    else
        m_warnings[static_cast<size_t>(tag - firstWarningItem)] = on ? 1 : 0;
    if (tag < firstMinuteItem || !m_tbl)
        return;
    int section = tag - 2;
    int rows = m_tbl->numberOfRowsInSection(section);
    if (on && rows == 1)
        m_tbl->insertRowsAtIndexPaths({ { section, 1 } }, ui::RowAnimation::Top);
    else if (!on && rows > 1)
        m_tbl->deleteRowsAtIndexPaths({ { section, 1 } }, ui::RowAnimation::Fade);
}

void SettingController::sliderChanged(ui::Slider& slider)
{
    enableSave(true);
    int minutes = (static_cast<int>(std::floor(slider.value())) + 1) * 5;
    if (auto* cell = slider.superview())
        if (auto* label = dynamic_cast<ui::Label*>(cell->subview(3)))
            label->setText(Utility::ConvertToPersian(std::to_string(minutes)));
    int tag = slider.tag();
    if (tag >= 0 && tag < hijriAdjustmentSection - 1)
        this->minutes(tag) = minutes;
}

std::string SettingController::updateStatement() const
{
    std::array<int, 5> values {
        m_notifications[0],
        m_notifications[1],
        m_notifications[2],
        m_notifications[3] == 1 ? m_difArray[0] : 0,
        m_notifications[4] == 1 ? m_difArray[1] : 0,
    };
    std::string list;
    for (int i = 0; i < 5; ++i)
        list = list + ", Item" + std::to_string(i) + " = " + std::to_string(values[static_cast<size_t>(i)]);
    // Only the leading comma goes; its blank stays, hence two blanks after SET.
    return "UPDATE tSetting SET " + list.substr(1);
}

std::string SettingController::warningsStatement() const
{
    return "UPDATE tSetting SET Item5 = " + std::to_string(m_warnings[0] == 1 ? m_warningMinutes[0] : 0)
        + ", Item6 = " + std::to_string(m_warnings[1] == 1 ? m_warningMinutes[1] : 0);
}

// Every statement or none: the row never holds half of what was saved. A save that wrote
// nothing (refused, locked, no settings row) keeps Save enabled to try again.
void SettingController::save()
{
    MyDB& db = MyDB::initialize();
    auto saved = db.inTransaction([&]() -> Result<void> {
        if (auto updated = db.ExecuteNonQuery(updateStatement()); !updated)
            return updated;
        if (db.changes() == 0)
            return Error { 0, "there is no settings row in " + db.getDBPath().string() };
        for (const std::string& statement : { warningsStatement(), HijriAdjustment::updateStatement(m_hijriAdjustment),
                 HighLatitudeSetting::updateStatement(m_highLatitudeRule) })
            if (auto updated = db.ExecuteNonQuery(statement); !updated)
                return updated;
        return m_sounds.save(db);
    });
    if (!saved) {
        Alerts::show("تنظیمات ذخیره نشد.\n" + saved.error().message);
        return;
    }
    m_sounds.saved();
    enableSave(false);
}

}
