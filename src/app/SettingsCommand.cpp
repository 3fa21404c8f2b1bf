/*
 * Lists the stored reminder settings as tab-separated lines, or changes one of them from the
 * command line. A change is checked in steps: the form of the operands, the key, that there is a
 * settings row to write to, and last the value. Reminder switches go straight to their own column,
 * while sounds, volume and expiry are read together, changed in one place and written back
 * together. The reminders are rescheduled only after a successful write, and errors carry the exit
 * status as their code.
 */
#include "app/SettingsCommand.h"

#include "app/MyNotification.h"
#include "app/ReminderSounds.h"
#include "app/SettingRange.h"
#include "app/TamrilAppDelegate.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/platform/Host.h"
#include "ui/platform/SoundPlayer.h"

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

// The whole text has to be a number. std::from_chars skips no spaces and takes no plus sign, and
// it reports an empty text or an overflow through ec. Reading "12x" stops at the x, so the end
// check refuses it; "-5" is read, and the callers' range checks refuse that.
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
        // Clamped as it is read, so a hand-written 90 in Item3 lists as 60 and -10 as 5. For the
        // calls, items 0 to 2, a value other than 0 lists as "on", whatever its size.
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
Result<int> reminderValue(int item, const std::string& value)
{
    if (value == "off")
        return 0;
    // The position in reminderKeys decides which values are allowed: below firstMinuteItem the
    // switch takes on or off, from there on it takes off or minutes. "on" is therefore refused for
    // reminder.predawn, and "5" for reminder.dawn.
    if (item < SettingRange::firstMinuteItem) {
        if (value == "on")
            return 1;
        return Error { badValue, "'" + value + "' is not a value of " + reminderKeys[static_cast<size_t>(item)] + ": on or off" };
    }
    const auto minutes = whole(value);
    // Stricter than SettingRange::clamp: a typed value is refused, not moved to the nearest one. 5
    // and 60 pass, while 0, 7 and 65 do not; to switch a reminder off, the word "off" is needed.
    if (minutes && *minutes >= SettingRange::minimumMinutes && *minutes <= SettingRange::maximumMinutes && *minutes % 5 == 0)
        return *minutes;
    return Error { badValue, "'" + value + "' is not a value of " + reminderKeys[static_cast<size_t>(item)]
            + ": off, or the minutes ahead, 5 to 60 in steps of 5" };
}

// Changes `settings` as KEY VALUE say.
Result<void> setSound(const std::string& key, const std::string& value, const ui::SoundPlayer& player,
    ReminderSounds::Settings& settings)
{
    if (key == volumeKey) {
        const auto volume = whole(value);
        if (!volume || *volume < 0 || *volume > 100)
            return Error { badValue, "'" + value + "' is not a volume: a whole number from 0 to 100" };
        settings.volume = *volume;
        return {};
    }
    if (key == expiryKey) {
        if (value != "never" && value != "server")
            return Error { badValue, "'" + value + "' is not a value of calls.expiry: never (a call stays until closed) or server" };
        // The same two words that list() prints for this flag, so a listed value can be given back
        // to set.
        settings.callsResident = value == "never";
        return {};
    }
    // The kind is used without a test because the key is known to be a sound's: isKey() has
    // refused unknown keys, run() handles the reminder keys itself, and volume and expiry have
    // returned above.
    const auto kind = ReminderSounds::kindOfKey(key);
    auto& sound = settings.sounds[static_cast<size_t>(*kind)];
    // The two reserved words are compared first and stored as they are, so a file whose bare name
    // is one of them has to be given with a path, such as ./none.
    if (value == ReminderSounds::shipped || value == ReminderSounds::none) {
        sound = value;
        return {};
    }
    if (value.empty())
        return Error { badValue, key + " needs default, none or a sound file" };
    auto copy = ReminderSounds::adopt(*kind, value, player);
    if (!copy)
        return Error { badValue, "not changed: " + copy.error().message };
    // What is stored is the path adopt() returned, not the one the user typed. Until this line the
    // settings are untouched, so a refused file leaves the earlier sound in place.
    sound = copy->string();
    return {};
}

// Has to accept exactly the keys that run() and setSound() can handle; a key let through here
// without a branch there would reach the sound lookup with no kind.
bool isKey(const std::string& key)
{
    return key == volumeKey || key == expiryKey || ReminderSounds::kindOfKey(key)
        || std::find(reminderKeys.begin(), reminderKeys.end(), key) != reminderKeys.end();
}

}

Result<void> SettingsCommand::run(const CommandLine& options, const ui::SoundPlayer& player, std::string& out)
{
    const auto& operands = options.operands;
    MyDB& db = MyDB::initialize();
    if (operands.empty()) {
        // What can't be read (said already) lists as the defaults, and the command fails.
        const auto row = db.Execute("SELECT * FROM tSetting");
        out = list(row.valueOr({}));
        if (!row)
            return Error { failed, "" };
        return {};
    }
    if (operands[0] != "set" || operands.size() != 3)
        return Error { badValue, "settings takes nothing, or set KEY VALUE (tamril --help names the keys)" };
    const std::string& key = operands[1];
    const std::string& value = operands[2];
    if (!isKey(key))
        return Error { badValue, "'" + key + "' is not a setting: tamril settings lists them" };

    // Asked before the value is looked at, for two reasons: an UPDATE on an empty table succeeds
    // without changing a thing, and a sound file would be copied for a row that is not there.
    if (auto rows = db.ExecuteScaler("SELECT COUNT(*) FROM tSetting"); !rows || rows->value_or("0") == "0") {
        return Error { failed,
            "could not change " + key + ": " + (!rows ? rows.error().message : "there is no settings row in " + db.getDBPath().string()) };
    }
    Result<void> written;
    if (const auto item = std::find(reminderKeys.begin(), reminderKeys.end(), key); item != reminderKeys.end()) {
        // The index in reminderKeys is also the column's number: reminder.predawn is at 3 and is
        // written to Item3. Reordering the array would send values to the wrong columns.
        const int index = static_cast<int>(item - reminderKeys.begin());
        const auto stored = reminderValue(index, value);
        if (!stored)
            return stored.error();
        if (auto updated = db.run("UPDATE tSetting SET Item" + std::to_string(index) + " = ?", { std::int64_t(*stored) }); !updated)
            written = updated.error();
    } else {
        // The current sound settings are read first because write() takes them as a whole;
        // setSound() changes one field and the others go back as they were.
        auto sounds = ReminderSounds::read(db);
        if (auto set = setSound(key, value, player, sounds); !set)
            return set;
        written = ReminderSounds::write(db, sounds);
        // Unused copies are dropped only once the new settings are stored; after a failed write
        // the row may still name the earlier file.
        if (written)
            ReminderSounds::forgetUnused(sounds);
    }
    if (!written)
        return Error { failed, "could not change " + key + ": " + written.error().message };
    // The change is already stored here and is not taken back when rescheduling fails, so the
    // message says both things and the exit status is 1.
    if (auto rescheduled = MyNotification::initialize().update(); !rescheduled)
        return Error { failed, key + " has changed, but the reminders could not be rescheduled: " + rescheduled.error().message };
    return {};
}

namespace {

int runSettings(Invocation& invocation)
{
    // The service is put in place before run(), whose last step updates the reminders. The player
    // made next is only borrowed by run() and lives until it has returned.
    TamrilAppDelegate::installNotificationService();
    auto player = invocation.desktop.makeSoundPlayer(Paths::resourcesDirectory());
    std::string out;
    auto done = SettingsCommand::run(invocation.options, *player, out);
    return commandOutput::reported(done, out);
}

}

// The keys and limits in the help are written out by hand, so a change to reminderKeys, the sound
// keys or SettingRange's limits has to be repeated here.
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
