#pragma once

#include "app/SoundSettings.h"
#include "calendar/DateTimePersian.h"
#include "times/DayTimes.h"
#include "ui/views/Control.h"
#include "ui/views/Slider.h"
#include "ui/views/TableView.h"
#include "ui/views/ViewController.h"

#include <array>
#include <string>

namespace tamril {

// The five reminders on or off, and how many minutes ahead the pre-dawn and fast-breaking ones
// fire; below them the warnings before sunrise and before the noon call (Item5, Item6), each
// with its own minutes, the Ramadan day, the rule for high latitudes, and the sounds. Read once when the view loads; written
// to the settings row on Save.
class SettingController : public ui::ViewController, public ui::TableViewDataSource {
public:
    SettingController();
    const char* className() const override { return "SettingController"; }

    // The number of sections; nothing changes it.
    static int rowCounts;

    const std::array<int, 5>& notifications() const { return m_notifications; }
    const std::array<int, 2>& difArray() const { return m_difArray; }
    // The days Iran's Ramadan follows the computed one: the last section's row.
    int hijriAdjustment() const { return m_hijriAdjustment; }
    // Where the twilight fills the night: the rule of the section after it.
    HighLatitudeRule highLatitudeRule() const { return m_highLatitudeRule; }
    // The warnings before sunrise and before the noon call: on (1) or off (0), and their minutes.
    const std::array<int, 2>& warnings() const { return m_warnings; }
    const std::array<int, 2>& warningMinutes() const { return m_warningMinutes; }
    // The last section: each kind's sound, the volume, and whether calls stay until seen.
    SoundSettings& sounds() { return m_sounds; }
    ui::TableView* tbl() const { return m_tbl; }
    void setTbl(ui::TableView* table) { m_tbl = table; }

    void viewDidLoad() override;
    // With changes not saved, asks «ذخیره شود؟» before the options screen closes.
    bool mayLeave(const std::function<void()>& leave) override;
    bool hasChanges();

    int numberOfSectionsInTableView(ui::TableView&) override { return rowCounts; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::unique_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;

    void valueChanged(ui::Control& control);
    void sliderChanged(ui::Slider& slider);
    void save();

    // The statement save() runs for the current state, then the one for the two warnings.
    std::string updateStatement() const;
    std::string warningsStatement() const;

private:
    void load();
    void enableSave(bool enabled);
    int isOn(int item) const;  // item 0 to 6
    int& minutes(int tag);     // a slider's minutes: tags 0 and 1 in difArray, 2 and 3 the warnings'


    std::array<int, 5> m_notifications {};
    ui::TableView* m_tbl { nullptr }; // owned by view()
    std::array<int, 2> m_difArray { 5, 5 };
    int m_hijriAdjustment { DateTimePersian::defaultHijriAdjustment };
    HighLatitudeRule m_highLatitudeRule { HighLatitudeRule::SeventhOfTheNight };
    std::array<int, 2> m_warnings {};
    std::array<int, 2> m_warningMinutes { 5, 5 };
    SoundSettings m_sounds;
};

}
