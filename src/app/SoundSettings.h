#pragma once

#include "app/ReminderSounds.h"
#include "ui/platform/RunLoop.h"
#include "ui/platform/SoundPlayer.h"
#include "ui/views/TableViewCell.h"

#include <functional>
#include <memory>

namespace tamril {

// The settings screen's sounds: for each kind a row with its choice, and a row of buttons that
// choose a file through the desktop's open dialog, the shipped sound or none, and play it; then
// the volume and whether the calls stay until seen. What changes waits for the screen's Save.
class SoundSettings {
public:
    // `changed` hears every change, `shown` that the rows must be drawn again.
    SoundSettings(std::function<void()> changed, std::function<void()> shown);
    ~SoundSettings(); // stops the preview
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;

    const ReminderSounds::Settings& settings() const { return m_settings; }
    void load(MyDB& db);
    // Inside the screen's transaction.
    Result<void> save(MyDB& db) const;
    // After the transaction: the copies no setting names go.
    void saved() const { ReminderSounds::forgetUnused(m_settings); }

    static constexpr int rows = ReminderSounds::kindCount * 2 + 2;
    std::unique_ptr<ui::TableViewCell> cell(int row);

    // The buttons' actions.
    void choose(ReminderSounds::Kind kind);
    void setSound(ReminderSounds::Kind kind, std::string stored);
    void preview(ReminderSounds::Kind kind); // plays it, or stops it when it plays
    bool previewing(ReminderSounds::Kind kind) const;
    // A chosen file is read whole on a thread of its own before it is kept, so that a long
    // recording never holds the window.
    bool checking() const { return m_checking != nullptr; }

private:
    struct Check;
    void volumeRow(ui::TableViewCell& cell);
    void residentRow(ui::TableViewCell& cell);
    void choiceRow(ui::TableViewCell& cell, ReminderSounds::Kind kind);
    void buttonsRow(ui::TableViewCell& cell, ReminderSounds::Kind kind);
    void watchCheck();
    void checked(ReminderSounds::Kind kind, const Result<std::filesystem::path>& copy);
    void watchPreview();
    void redraw();

    std::function<void()> m_changed;
    std::function<void()> m_shown;
    ReminderSounds::Settings m_settings;
    ui::SoundPlayer::Ticket m_preview { 0 };
    ReminderSounds::Kind m_previewKind { ReminderSounds::Kind::Call };
    ui::RunLoop::TimerId m_watch { 0 };
    ui::RunLoop::TimerId m_redraw { 0 };
    std::shared_ptr<Check> m_checking;
    ui::RunLoop::TimerId m_checkWatch { 0 };
    // An answer of the open dialog that comes after the screen went finds this false.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

}
