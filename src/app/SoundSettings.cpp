/*
 * Builds the sound rows of the settings screen and keeps the choices in m_settings until the
 * screen saves them. A button or control changes m_settings and calls m_changed; where the rows
 * must look different, redraw() calls m_shown a turn of the run loop later. A chosen file is
 * adopted on another thread, and a timer on the main loop collects the result, so m_settings is
 * changed on the main loop alone. Another timer follows the preview until its sound ends. The
 * destructor ends these timers, since their callbacks use the object.
 */
#include "app/SoundSettings.h"

#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/platform/Application.h"
#include "ui/platform/DocumentSaver.h"
#include "ui/views/AlertView.h"
#include "ui/views/Button.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"

#include <cmath>
#include <future>
#include <system_error>

namespace tamril {

namespace {

using Kind = ReminderSounds::Kind;

// How a choice reads on the screen.
std::string shownChoice(const std::string& stored)
{
    if (stored == ReminderSounds::shipped)
        return "صدای برنامه";
    if (stored == ReminderSounds::none)
        return "بی‌صدا";
    return ReminderSounds::shown(stored);
}

// Two rows for a kind, then these two. The header's row count is built from the same sum, so a row
// added here has to be counted there too.
constexpr int volumeRowIndex = ReminderSounds::kindCount * 2;
constexpr int residentRowIndex = volumeRowIndex + 1;
constexpr int previewPollMs = 250;
constexpr int checkPollMs = 50;

}

// A file being adopted and the kind it is for. A future from std::async waits for its thread when
// it is destroyed, so letting go of a Check still at work lasts until the file is done.
struct SoundSettings::Check {
    ReminderSounds::Kind kind;
    std::future<Result<std::filesystem::path>> copy;
};

SoundSettings::SoundSettings(std::function<void()> changed, std::function<void()> shown)
    : m_changed(std::move(changed))
    , m_shown(std::move(shown))
{
}

// The timers' callbacks hold a bare `this` and are cancelled; 0 means that none is pending. The
// open dialog's answer is not cancelled, so it looks at m_alive instead, through its own copy of
// the pointer.
SoundSettings::~SoundSettings()
{
    *m_alive = false;
    for (auto timer : { m_watch, m_redraw, m_checkWatch })
        if (timer)
            ui::RunLoop::main().cancelTimer(timer);
    if (auto* player = ui::Application::shared().soundPlayer(); player && m_preview)
        player->stop(m_preview);
}

// Does not call m_changed: what has just been read does not count as a change to save.
void SoundSettings::load(MyDB& db)
{
    m_settings = ReminderSounds::read(db);
}

// Leaves the unused copies alone, because the transaction may still be rolled back to a row that
// names them; saved() drops them afterwards.
Result<void> SoundSettings::save(MyDB& db) const
{
    return ReminderSounds::write(db, m_settings);
}

std::unique_ptr<ui::TableViewCell> SoundSettings::cell(int row)
{
    auto cell = std::make_unique<ui::TableViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // The special rows are tested first. For the others an even row is a kind's choice and the odd
    // one after it its buttons: rows 4 and 5 both halve to kind 2. A row outside the range gives a
    // blank cell.
    if (row == volumeRowIndex)
        volumeRow(*cell);
    else if (row == residentRowIndex)
        residentRow(*cell);
    else if (row >= 0 && row < volumeRowIndex && row % 2 == 0)
        choiceRow(*cell, static_cast<Kind>(row / 2));
    else if (row >= 0 && row < volumeRowIndex)
        buttonsRow(*cell, static_cast<Kind>(row / 2));
    return cell;
}

void SoundSettings::volumeRow(ui::TableViewCell& cell)
{
    cell.textLabel().setText("بلندی صدا");
    auto slider = std::make_unique<ui::Slider>(ui::Rect { 124, 13, 136, 23 });
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setValue(static_cast<float>(m_settings.volume));
    auto& sliderView = cell.add(std::move(slider));
    auto value = std::make_unique<ui::Label>(ui::Rect { 264, 13, 38, 15 },
        Utility::ConvertToPersian(std::to_string(m_settings.volume)));
    value->setFont({ "Helvetica", 18 });
    value->setTextAlignment(ui::TextAlignment::Center);
    auto& valueLabel = cell.add(std::move(value));
    // The label is captured by reference, which holds because the same cell owns both the slider
    // and the label. It is updated in place, without a redraw that would replace the slider while
    // it is being dragged.
    sliderView.addTarget(
        [this, &valueLabel](ui::Control& sender) {
            const int volume = static_cast<int>(std::lround(static_cast<ui::Slider&>(sender).value()));
            valueLabel.setText(Utility::ConvertToPersian(std::to_string(volume)));
            // The slider moves in fractions, the setting in whole steps: going from 50 to 50.3
            // rounds to 50 and is not a change, while 50.6 gives 51 and is.
            if (volume == m_settings.volume)
                return;
            m_settings.volume = volume;
            m_changed();
        },
        ui::ControlEvent::ValueChanged);
}

void SoundSettings::residentRow(ui::TableViewCell& cell)
{
    cell.textLabel().setText("اذان تا بستن بماند");
    auto toggle = std::make_unique<ui::Switch>(ui::Rect { 200, 9, 94, 27 });
    toggle->setOn(m_settings.callsResident, false);
    toggle->addTarget(
        [this](ui::Control& sender) {
            m_settings.callsResident = static_cast<ui::Switch&>(sender).isOn();
            m_changed();
        },
        ui::ControlEvent::ValueChanged);
    cell.add(std::move(toggle));
}

void SoundSettings::choiceRow(ui::TableViewCell& cell, Kind kind)
{
    const auto& stored = m_settings.sounds[static_cast<size_t>(kind)];
    cell.textLabel().setText(ReminderSounds::label(kind));
    // At the right edge, where the other rows have their switches.
    auto choice = std::make_unique<ui::Label>(ui::Rect { 150, 12, 152, 20 }, shownChoice(stored));
    choice->setFont({ "Helvetica", 15 });
    choice->setTextAlignment(ui::TextAlignment::Right);
    cell.add(std::move(choice));
}

void SoundSettings::buttonsRow(ui::TableViewCell& cell, Kind kind)
{
    const auto& stored = m_settings.sounds[static_cast<size_t>(kind)];
    // From the right as the screen reads: a file, the shipped sound, none, and the preview.
    struct Action {
        const char* title;
        std::function<void()> act;
        bool enabled;
    };
    // Whether a button is enabled, and the preview's title, are worked out once, when the row is
    // built. A change of choice or of playback therefore needs redraw() to show.
    const Action actions[] = {
        { "فایل…", [this, kind] { choose(kind); }, true },
        { "پیش‌فرض", [this, kind] { setSound(kind, ReminderSounds::shipped); }, stored != ReminderSounds::shipped },
        { "بی‌صدا", [this, kind] { setSound(kind, ReminderSounds::none); }, stored != ReminderSounds::none },
        { previewing(kind) ? "توقف" : "پخش", [this, kind] { preview(kind); }, stored != ReminderSounds::none },
    };
    // The buttons are 70 wide with gaps of 4, placed at 232, 158, 84 and 10. The first ends at
    // 302, like the choice label in the row above.
    float x = 232;
    for (const auto& action : actions) {
        auto button = std::make_unique<ui::Button>(ui::ButtonType::RoundedRect, ui::Rect { x, 7, 70, 30 });
        button->setTitle(action.title);
        button->setFont({ "Helvetica-Bold", 13 });
        button->setEnabled(action.enabled);
        // The action is copied into the callback, since the array it comes from is gone when this
        // method returns.
        button->addTarget([act = action.act](ui::Control&) { act(); }, ui::ControlEvent::TouchUpInside);
        cell.add(std::move(button));
        x -= 74;
    }
}

void SoundSettings::setSound(Kind kind, std::string stored)
{
    auto& sound = m_settings.sounds[static_cast<size_t>(kind)];
    if (sound == stored)
        return;
    // The sound being heard is the earlier choice, so it is stopped before the new one is stored.
    // preview() is a toggle, and the test makes sure that it stops here and does not start.
    if (previewing(kind))
        preview(kind);
    sound = std::move(stored);
    m_changed();
    redraw();
}

void SoundSettings::choose(Kind kind)
{
    auto& application = ui::Application::shared();
    auto* dialogs = application.documentSaver();
    auto* player = application.soundPlayer();
    if (!dialogs || !player) {
        ui::AlertView("", "انتخاب فایل صدا اینجا ممکن نیست.", "Ok").show();
        return;
    }
    const ui::OpenRequest request { ReminderSounds::label(kind), "صدا",
        { "*.wav", "*.flac", "*.ogg", "*.oga", "*.opus", "*.mp3" },
        { "audio/x-wav", "audio/flac", "audio/ogg", "audio/x-opus+ogg", "audio/mpeg" } };
    dialogs->chooseFileToOpen(request, [this, kind, player, alive = m_alive](std::optional<std::filesystem::path> file, std::string error) {
        // The dialog answers later, perhaps after this object has gone, so the flag is tested
        // before a member is touched.
        if (!*alive)
            return;
        if (!file) {
            // A cancel changes nothing and says nothing.
            if (!error.empty())
                ui::AlertView("", "پنجرهٔ انتخاب فایل باز نشد.\n" + error, "Ok").show();
            return;
        }
        if (m_checking)
            return; // one file at a time
        auto check = std::make_shared<Check>();
        check->kind = kind;
        // Captures copies and the player's pointer but not `this`, so the thread never reaches
        // into the settings.
        const auto adopt = [kind, file = *file, player] { return ReminderSounds::adopt(kind, file, *player); };
        try {
            // The launch policy matters: a deferred task would never report ready to watchCheck(),
            // which would then poll for ever. When no thread can be started, the fallback below
            // fills a future at once, and the result takes the same way back.
            check->copy = std::async(std::launch::async, adopt);
        } catch (const std::system_error&) {
            // No thread to spare: checked here, the window waiting meanwhile.
            std::promise<Result<std::filesystem::path>> now;
            now.set_value(adopt());
            check->copy = now.get_future();
        }
        m_checking = std::move(check);
        watchCheck();
    });
}

void SoundSettings::watchCheck()
{
    m_checkWatch = ui::RunLoop::main().after(checkPollMs, [this] {
        m_checkWatch = 0;
        if (m_checking->copy.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            watchCheck();
            return;
        }
        // Moved out before the result is handled, so checking() is already false when checked()
        // shows its alert or reports the change, and another file can be chosen.
        const auto check = std::move(m_checking);
        checked(check->kind, check->copy.get());
    });
}

void SoundSettings::checked(Kind kind, const Result<std::filesystem::path>& copy)
{
    if (!copy) {
        ui::AlertView("", "این فایل صدای یادآوری نمی‌شود؛ چیزی عوض نشد.\n" + copy.error().message, "Ok").show();
        return;
    }
    setSound(kind, copy->string());
}

bool SoundSettings::previewing(Kind kind) const
{
    auto* player = ui::Application::shared().soundPlayer();
    // The player is asked as well, because m_preview keeps its ticket for up to one poll after the
    // sound has ended by itself.
    return player && m_preview && m_previewKind == kind && player->isPlaying(m_preview);
}

void SoundSettings::preview(Kind kind)
{
    auto* player = ui::Application::shared().soundPlayer();
    if (!player)
        return;
    if (previewing(kind)) {
        player->stop(m_preview);
        m_preview = 0;
        redraw();
        return;
    }
    // Taken from m_settings, so a choice can be heard before it is saved. An empty name means
    // there is nothing to play.
    const auto name = ReminderSounds::soundName(m_settings, kind);
    if (name.empty())
        return;
    m_preview = player->play({ .file = name, .fallback = ReminderSounds::shippedSound(kind), .volume = m_settings.volume,
        .role = kind == Kind::Call ? ui::SoundRole::Alarm : ui::SoundRole::Event });
    m_previewKind = kind;
    redraw();
    watchPreview();
}

// Later, not at once: the button that asked is in a row the redrawing replaces.
void SoundSettings::redraw()
{
    // Requests made in the same turn become one: changing a sound while it plays asks twice, once
    // for the stop and once for the new choice, and the rows are drawn once.
    if (m_redraw)
        return;
    m_redraw = ui::RunLoop::main().after(0, [this] {
        // Cleared before m_shown runs, so that a request made during the drawing sets a new timer
        // and is not lost.
        m_redraw = 0;
        m_shown();
    });
}

// The button says «توقف» while the sound plays and «پخش» again once it has ended.
void SoundSettings::watchPreview()
{
    // One timer is enough, even when another kind's preview starts meanwhile: it reads
    // m_previewKind when it fires and so follows the latest one.
    if (m_watch)
        return;
    m_watch = ui::RunLoop::main().after(previewPollMs, [this] {
        m_watch = 0;
        if (previewing(m_previewKind)) {
            watchPreview();
            return;
        }
        m_preview = 0;
        redraw();
    });
}

}
