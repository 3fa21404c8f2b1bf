#include "app/SettingsCommand.h"

#include "app/MyNotification.h"
#include "app/ReminderSounds.h"
#include "app/SettingRange.h"
#include "app/TamrilAppDelegate.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/Host.h"
#include "ui/SoundPlayer.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tamril {

namespace {

constexpr int failed = 1;
constexpr int badValue = CommandLine::badUsageExitCode;

// The reminder switches in the settings row's order: the calls are on or off, the rest off or
// minutes ahead.
constexpr std::array<const char*, 7> reminderKeys { "reminder.dawn", "reminder.noon", "reminder.evening",
    "reminder.predawn", "reminder.iftar", "reminder.presunrise", "reminder.prenoon" };
constexpr const char* volumeKey = "volume";
constexpr const char* expiryKey = "calls.expiry";

std::optional<int> whole(const std::string& text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string list(const Rows& row)
{
    std::string out;
    for (size_t i = 0; i < reminderKeys.size(); ++i) {
        const int item = static_cast<int>(i);
        const int value = SettingRange::clamp(item,
            Utility::readInt(MyDB::getValue(row, 0, "Item" + std::to_string(item)).value_or("")));
        const std::string shown = value == 0 ? "off" : item < SettingRange::firstMinuteItem ? "on" : std::to_string(value);
        out += std::string(reminderKeys[i]) + '\t' + shown + '\n';
    }
    const auto sounds = ReminderSounds::read(row);
    for (int k = 0; k < ReminderSounds::kindCount; ++k)
        out += std::string(ReminderSounds::key(static_cast<ReminderSounds::Kind>(k))) + '\t'
            + sounds.sounds[static_cast<size_t>(k)] + '\n';
    out += std::string(volumeKey) + '\t' + std::to_string(sounds.volume) + '\n';
    out += std::string(expiryKey) + '\t' + (sounds.callsResident ? "never" : "server") + '\n';
    return out;
}

// The value a reminder switch stores, as the screen could have stored it.
std::optional<int> reminderValue(int item, const std::string& value, std::string& error)
{
    if (value == "off")
        return 0;
    if (item < SettingRange::firstMinuteItem) {
        if (value == "on")
            return 1;
        error = "'" + value + "' is not a value of " + reminderKeys[static_cast<size_t>(item)] + ": on or off";
        return std::nullopt;
    }
    const auto minutes = whole(value);
    if (minutes && *minutes >= SettingRange::minimumMinutes && *minutes <= SettingRange::maximumMinutes && *minutes % 5 == 0)
        return *minutes;
    error = "'" + value + "' is not a value of " + reminderKeys[static_cast<size_t>(item)]
        + ": off, or the minutes ahead, 5 to 60 in steps of 5";
    return std::nullopt;
}

// Changes `settings` as KEY VALUE say; the exit status.
int setSound(const std::string& key, const std::string& value, const ui::SoundPlayer& player,
    ReminderSounds::Settings& settings, std::string& error)
{
    if (key == volumeKey) {
        const auto volume = whole(value);
        if (!volume || *volume < 0 || *volume > 100) {
            error = "'" + value + "' is not a volume: a whole number from 0 to 100";
            return badValue;
        }
        settings.volume = *volume;
        return 0;
    }
    if (key == expiryKey) {
        if (value != "never" && value != "server") {
            error = "'" + value + "' is not a value of calls.expiry: never (a call stays until closed) or server";
            return badValue;
        }
        settings.callsResident = value == "never";
        return 0;
    }
    const auto kind = ReminderSounds::kindOfKey(key);
    auto& sound = settings.sounds[static_cast<size_t>(*kind)];
    if (value == ReminderSounds::shipped || value == ReminderSounds::none) {
        sound = value;
        return 0;
    }
    if (value.empty()) {
        error = key + " needs default, none or a sound file";
        return badValue;
    }
    std::string why;
    auto copy = ReminderSounds::adopt(*kind, value, player, why);
    if (!copy) {
        error = "not changed: " + why;
        return badValue;
    }
    sound = copy->string();
    return 0;
}

bool isKey(const std::string& key)
{
    return key == volumeKey || key == expiryKey || ReminderSounds::kindOfKey(key)
        || std::find(reminderKeys.begin(), reminderKeys.end(), key) != reminderKeys.end();
}

}

int SettingsCommand::run(const CommandLine& options, const ui::SoundPlayer& player, std::string& out, std::string& error)
{
    const auto& operands = options.operands;
    MyDB& db = MyDB::initialize();
    if (operands.empty()) {
        // What can't be read (said already) lists as the defaults, and the command fails.
        const auto row = db.Execute("SELECT * FROM tSetting");
        out = list(row.valueOr({}));
        return row ? 0 : failed;
    }
    if (operands[0] != "set" || operands.size() != 3) {
        error = "settings takes nothing, or set KEY VALUE (tamril --help names the keys)";
        return badValue;
    }
    const std::string& key = operands[1];
    const std::string& value = operands[2];
    if (!isKey(key)) {
        error = "'" + key + "' is not a setting: tamril settings lists them";
        return badValue;
    }

    if (auto rows = db.ExecuteScaler("SELECT COUNT(*) FROM tSetting"); !rows || rows->value_or("0") == "0") {
        error = "could not change " + key + ": " + (!rows ? rows.error().message : "there is no settings row in " + db.getDBPath().string());
        return failed;
    }
    Result<void> written;
    if (const auto item = std::find(reminderKeys.begin(), reminderKeys.end(), key); item != reminderKeys.end()) {
        const int index = static_cast<int>(item - reminderKeys.begin());
        const auto stored = reminderValue(index, value, error);
        if (!stored)
            return badValue;
        if (auto updated = db.run("UPDATE tSetting SET Item" + std::to_string(index) + " = ?", { std::int64_t(*stored) }); !updated)
            written = updated.error();
    } else {
        auto sounds = ReminderSounds::read(db);
        if (int status = setSound(key, value, player, sounds, error))
            return status;
        written = ReminderSounds::write(db, sounds);
        if (written)
            ReminderSounds::forgetUnused(sounds);
    }
    if (!written) {
        error = "could not change " + key + ": " + written.error().message;
        return failed;
    }
    if (auto rescheduled = MyNotification::initialize().update(); !rescheduled) {
        error = key + " has changed, but the reminders could not be rescheduled: " + rescheduled.error;
        return failed;
    }
    return 0;
}

namespace {

int runSettings(Invocation& invocation)
{
    TamrilAppDelegate::installNotificationService();
    auto player = invocation.desktop.makeSoundPlayer(Paths::resourcesDirectory());
    std::string out, error;
    int status = SettingsCommand::run(invocation.options, *player, out, error);
    return commandOutput::reported(status, out, error);
}

}

const ProgramCommand SettingsCommand::command {
    .name = CommandLine::Command::Settings,
    .help = "  settings             the reminder settings, one a line: key and value, tab-separated\n"
            "  settings set KEY VALUE\n"
            "                       change one, with the settings screen's checks: reminder.dawn,\n"
            "                       reminder.noon, reminder.evening (on, off); reminder.predawn,\n"
            "                       reminder.iftar, reminder.presunrise, reminder.prenoon (off, or\n"
            "                       5 to 60 minutes ahead in steps of 5); sound.call, sound.predawn,\n"
            "                       sound.iftar, sound.presunrise, sound.prenoon (default, none, or\n"
            "                       a sound file, which is copied into the data folder); volume (0 to\n"
            "                       100); calls.expiry (never: a call stays until closed; server:\n"
            "                       the notification server's own time)\n",
    .run = runSettings,
    .operand = commandOutput::keepOperand,
};

}
