#pragma once

#include "base/Result.h"
#include "store/Row.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace tamril {

class MyDB;
namespace ui {
class SoundPlayer;
}

// Each kind of reminder's sound (the shipped one, none, or a copy of the user's file), their
// volume, and whether a call stays on the desktop until seen: the settings row's columns that
// the settings screen, `tamril settings` and the scheduler share.
class ReminderSounds {
public:
    enum class Kind { Call, Predawn, Iftar, Presunrise, Prenoon };
    static constexpr int kindCount = 5;
    static constexpr const char* shipped = "default";
    static constexpr const char* none = "none";

    struct Settings {
        // shipped, none, or the absolute path of the user's copy
        std::array<std::string, kindCount> sounds { shipped, shipped, shipped, shipped, shipped };
        int volume { 100 };         // 0 to 100
        bool callsResident { true }; // false: a call goes when the server's own time is up
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // From the settings row's columns; a missing or bad value reads as its default.
    static Settings read(const Rows& settingsRow);
    static Settings read(MyDB& db);
    static Result<void> write(MyDB& db, const Settings& settings);

    // The kind of a scheduler's reminder type (0 to 2 the calls, 3, 4, then 5 and 6).
    static Kind kindOf(int reminderType);
    static const char* key(Kind kind);         // "sound.call"
    static const char* label(Kind kind);       // as the settings screen names it
    static const char* shippedSound(Kind kind); // "0.wav"
    static std::optional<Kind> kindOfKey(const std::string& key);

    // What a reminder of the kind plays: the shipped sound's bare name, the user's file, or
    // the empty text for none.
    static std::string soundName(const Settings& settings, Kind kind);
    // How a stored sound reads to the user: "default", "none" or the file's name.
    static std::string shown(const std::string& stored);

    // Where the copies of the user's files are kept: the data folder's "sounds", a folder a kind
    // ("call", "predawn"…).
    static std::filesystem::path folder();
    // Checks `file` with the player and copies it into folder(), so that it outlives the
    // original: the copy's path, or why not (nothing was changed).
    static Result<std::filesystem::path> adopt(Kind kind, const std::filesystem::path& file, const ui::SoundPlayer& player);
    // Removes the copies that `settings` no longer names.
    static void forgetUnused(const Settings& settings);
};

}
