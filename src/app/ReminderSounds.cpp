/*
 * Moves the reminder sound settings between the settings row, the callers and the copies of sound
 * files on disk. One constant table, indexed by Kind, supplies the key, column, label and shipped
 * file, so reading, writing and the lookups agree on a single order. adopt() only brings a file
 * into the folder and returns its path; the path counts once a caller puts it in a Settings and
 * passes that to write(). forgetUnused() deletes by comparing the folder with the Settings it is
 * given, so it belongs after a successful write, with the settings that were saved.
 */
#include "app/ReminderSounds.h"

#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/platform/SoundPlayer.h"

#include <algorithm>
#include <system_error>

namespace tamril {

namespace {

struct KindInfo {
    const char* key;
    const char* column;
    const char* label;
    const char* shippedSound;
};

// Rows stand in the order of the Kind enumerators, because info() indexes with the enum's value
// and Settings::sounds uses the same index. Keys need the six-character prefix "sound.", which
// adopt() cuts off to name a folder.
constexpr std::array<KindInfo, ReminderSounds::kindCount> kinds { {
    { "sound.call", "SoundCall", "صدای اذان", "0.wav" },
    { "sound.predawn", "SoundPredawn", "صدای سحر", "1.wav" },
    { "sound.iftar", "SoundIftar", "صدای افطار", "2.wav" },
    { "sound.presunrise", "SoundPresunrise", "پیش از طلوع", "1.wav" },
    { "sound.prenoon", "SoundPrenoon", "پیش از ظهر", "1.wav" },
} };

const KindInfo& info(ReminderSounds::Kind kind)
{
    return kinds[static_cast<size_t>(kind)];
}

}

ReminderSounds::Settings ReminderSounds::read(const Rows& settingsRow)
{
    Settings settings;
    for (size_t k = 0; k < kinds.size(); ++k) {
        // A missing column becomes the empty text, which is neither "none" nor absolute, so the
        // default from Settings stays. A stored "default" takes the same way out: it is not
        // absolute, and the field already holds it.
        const auto stored = MyDB::getValue(settingsRow, 0, kinds[k].column).value_or("");
        // A path that is not absolute was written by hand: it could only lead somewhere unmeant.
        if (stored == none || std::filesystem::path(stored).is_absolute())
            settings.sounds[k] = stored;
    }
    // Out-of-range numbers are pulled in, not rejected: a stored 150 gives 100.
    if (const auto volume = MyDB::getValue(settingsRow, 0, "Volume"); volume && !volume->empty())
        settings.volume = std::clamp(Utility::readInt(*volume), 0, 100);
    if (const auto resident = MyDB::getValue(settingsRow, 0, "CallsResident"); resident && !resident->empty())
        settings.callsResident = Utility::readInt(*resident) != 0;
    return settings;
}

ReminderSounds::Settings ReminderSounds::read(MyDB& db)
{
    // A row that can't be read (said already) reads as the defaults.
    return read(db.Execute("SELECT * FROM tSetting").valueOr({}));
}

Result<void> ReminderSounds::write(MyDB& db, const Settings& settings)
{
    // Only column names from the constant table are joined into the statement; the values are
    // bound. Parameters must be appended in the order of the question marks: volume, resident
    // flag, then the sounds in Kind order.
    std::string statement = "UPDATE tSetting SET Volume = ?, CallsResident = ?";
    MyDB::Parameters parameters { std::int64_t(std::clamp(settings.volume, 0, 100)), std::int64_t(settings.callsResident ? 1 : 0) };
    for (size_t k = 0; k < kinds.size(); ++k) {
        statement += std::string(", ") + kinds[k].column + " = ?";
        parameters.emplace_back(settings.sounds[k]);
    }
    if (auto written = db.run(statement, parameters); !written)
        return written.error();
    return {};
}

ReminderSounds::Kind ReminderSounds::kindOf(int reminderType)
{
    // Types 0 to 2 have no case of their own and reach the default, as would a number outside the
    // known range.
    switch (reminderType) {
    case 3:
        return Kind::Predawn;
    case 4:
        return Kind::Iftar;
    case 5:
        return Kind::Presunrise;
    case 6:
        return Kind::Prenoon;
    default:
        return Kind::Call;
    }
}

const char* ReminderSounds::key(Kind kind)
{
    return info(kind).key;
}

const char* ReminderSounds::label(Kind kind)
{
    return info(kind).label;
}

const char* ReminderSounds::shippedSound(Kind kind)
{
    return info(kind).shippedSound;
}

std::optional<ReminderSounds::Kind> ReminderSounds::kindOfKey(const std::string& key)
{
    for (size_t k = 0; k < kinds.size(); ++k)
        if (key == kinds[k].key)
            return static_cast<Kind>(k);
    return std::nullopt;
}

std::string ReminderSounds::soundName(const Settings& settings, Kind kind)
{
    const auto& stored = settings.sounds[static_cast<size_t>(kind)];
    if (stored == none)
        return "";
    if (stored == shipped)
        return shippedSound(kind);
    return stored;
}

std::string ReminderSounds::shown(const std::string& stored)
{
    if (stored == shipped || stored == none)
        return stored;
    return std::filesystem::path(stored).filename().string();
}

std::filesystem::path ReminderSounds::folder()
{
    return Paths::dataDirectory() / "sounds";
}

Result<std::filesystem::path> ReminderSounds::adopt(Kind kind, const std::filesystem::path& file, const ui::SoundPlayer& player)
{
    // Checked before a folder or file is made, so a refused file leaves the disk as it was.
    if (auto problem = player.problemWith(file))
        return Error { 0, file.string() + " " + *problem };
    // The path is made absolute because read() ignores a stored relative one. "sound.call" without
    // its first six characters gives the folder "call".
    std::error_code failed;
    // A folder a kind, so that the copy keeps the file's own name.
    const auto here = std::filesystem::absolute(folder(), failed) / std::string(key(kind)).substr(6);
    // A copy chosen again is kept as it is.
    if (std::filesystem::equivalent(file.parent_path(), here, failed))
        return std::filesystem::weakly_canonical(file, failed);
    std::filesystem::create_directories(here, failed);
    // A name of its own for each copy: the one it replaces may still be the saved setting.
    std::filesystem::path copy = here / file.filename();
    // With a.wav and a-2.wav present, the next copy of a.wav becomes a-3.wav.
    for (int n = 2; std::filesystem::exists(copy, failed); ++n)
        copy = here / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    // Whole or not at all: copied beside it, then put in place.
    const auto part = here / ("." + copy.filename().string() + ".part");
    // A part file left by an interrupted copy is overwritten. The rename returns nothing, so the
    // comma expression tests the error code it sets.
    if (!std::filesystem::copy_file(file, part, std::filesystem::copy_options::overwrite_existing, failed)
        || (std::filesystem::rename(part, copy, failed), failed)) {
        // The message is built before the clean-up, since remove() reuses `failed` and would
        // replace the cause.
        Error error { 0, "could not copy " + file.string() + " into " + here.string() + ": " + failed.message() };
        std::filesystem::remove(part, failed);
        return error;
    }
    return copy;
}

void ReminderSounds::forgetUnused(const Settings& settings)
{
    // An error here, such as a folder that does not exist yet, ends the walk without throwing.
    std::error_code failed;
    for (std::filesystem::recursive_directory_iterator it(folder(), failed), end; !failed && it != end; it.increment(failed)) {
        if (!it->is_regular_file())
            continue;
        const auto path = it->path().string();
        // "default" and "none" match no file's path, and a leftover part file is named by no
        // setting, so it goes too.
        if (std::find(settings.sounds.begin(), settings.sounds.end(), path) == settings.sounds.end()) {
            // A separate error code, so that one file that can't be removed does not stop the
            // loop.
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}
