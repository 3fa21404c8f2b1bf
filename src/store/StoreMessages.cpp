/*
 * Turns the facts its callers hand over (paths, causes, counts, a salvage report) into finished
 * text, without posting anything itself. Some functions return English fragments, which callers
 * pass on as the problem or cause of a larger message; the others return a Notice made of an
 * English text, a Persian text and a failure flag. Several notices share cannotUsePersian for
 * their Persian half, and the two that report a salvage end with restored and restoredPersian. The
 * functions keep no state, and the one shared piece of data is a constant table of labels, so they
 * can be called in any order.
 */
#include "store/StoreMessages.h"

#include "calendar/Utility.h"

#include <vector>

namespace tamril {

namespace {

// The separator is added only once the text has something in it, so {"a", "b"} with ", " gives "a,
// b", one part stands alone and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// One table's name in the database, with the words that stand for it in each language.
struct Label {
    const char* table;
    const char* english;
    const char* persian;
};

// A table listed here is reported in words; one that is not falls back to its own name, and
// restored also takes its absence here as the sign to give a plain row count.
constexpr Label labels[] = {
    { "tStates", "created cities", "شهرهای ساخته‌شده" },
    { "tTimes", "the offsets of created cities", "اختلاف زمان شهرهای ساخته‌شده" },
    { "tCoordinates", "the places of created cities", "مختصات شهرهای ساخته‌شده" },
    { "tSelectedStates", "selected cities", "شهرهای انتخاب‌شده" },
    { "tSetting", "the reminder settings", "تنظیمات یادآوری" },
};

// Compares by content, case included. The pointer leads into the constant array, so it stays valid
// and must not be freed; null means the table has no label, and callers must check for it.
const Label* labelOf(const std::string& table)
{
    for (const auto& label : labels)
        if (table == label.table)
            return &label;
    return nullptr;
}

}

std::string StoreMessages::inFile(const std::string& sqliteMessage, const Path& path)
{
    return sqliteMessage + " (in " + path.string() + ")";
}

// An empty `holder` drops out together with its semicolon: "(waited 5 s)" against "(process 123,
// sqlite3, holds its write lock; waited 5 s)".
std::string StoreMessages::locked(const Path& path, const std::string& holder, const std::string& waitedSeconds)
{
    return "the database " + path.string() + " is locked by another program (" + (holder.empty() ? "" : holder + "; ")
        + "waited " + waitedSeconds + " s)";
}

// An empty `program` leaves out its comma too: "process 123, holds its write lock".
std::string StoreMessages::holder(long pid, const std::string& program, const std::string& lock)
{
    return "process " + std::to_string(pid) + (program.empty() ? "" : ", " + program) + ", holds " + lock;
}

Notice StoreMessages::unreadable(const std::string& cause)
{
    return { "could not read the data: " + cause, "داده‌ها خوانده نشد:\n" + cause, true };
}

// `described` goes into both texts unchanged, so the Persian one is a heading with the same
// description below it.
Notice StoreMessages::unopened(const std::string& described)
{
    return { described, "پایگاه داده خوانده نشد:\n" + described, true };
}

std::string StoreMessages::cannotUse(const Path& path, const std::string& problem)
{
    return "cannot use the database " + path.string() + ": " + problem;
}

// The heading, the path and the problem each get their own line. The problem is not translated: it
// appears in the language it was passed in.
std::string StoreMessages::cannotUsePersian(const Path& path, const std::string& problem)
{
    return "پایگاه داده خوانده نشد:\n" + path.string() + "\n(" + problem + ")";
}

Notice StoreMessages::unusable(const Path& path, const std::string& problem)
{
    return { cannotUse(path, problem), cannotUsePersian(path, problem), true };
}

// Like the fragments below, it begins with "it" and has no full stop, because it is placed after
// "cannot use the database ...: " or inside the brackets of "is broken (...)".
std::string StoreMessages::missing()
{
    return "it is missing";
}

// `longest` is the greatest length still accepted, not the first one refused.
// WorkingCopy::fileProblem therefore passes its limit less one: with a limit of 512, a path of 512
// bytes is reported against "at most 511".
std::string StoreMessages::pathTooLong(size_t length, size_t longest)
{
    return "its path is " + std::to_string(length) + " bytes long, and SQLite opens paths of at most "
        + std::to_string(longest);
}

std::string StoreMessages::danglingLink(const Path& to)
{
    return "it is a link to " + to.string() + ", which does not exist";
}

std::string StoreMessages::folder()
{
    return "it is a folder, not a file";
}

std::string StoreMessages::pipe()
{
    return "it is a named pipe (FIFO), not a file";
}

std::string StoreMessages::device()
{
    return "it is a device or a socket, not a file";
}

std::string StoreMessages::unreadableFile(const std::string& cause)
{
    return "it cannot be read (" + cause + ")";
}

std::string StoreMessages::lacksTable(const std::string& table)
{
    return "it lacks the table " + table;
}

std::string StoreMessages::lacksColumn(const std::string& column, const std::string& table)
{
    return "it lacks the column " + column + " of " + table;
}

std::string StoreMessages::noSettingsRow()
{
    return "it has no settings row";
}

std::string StoreMessages::lacksTables()
{
    return "it lacks tables of this program";
}

std::string StoreMessages::damagedWhileReading()
{
    return "SQLite found it damaged while reading";
}

std::string StoreMessages::stepFailed(int toVersion, const std::string& description, const std::string& cause)
{
    return "migration to version " + std::to_string(toVersion) + " (" + description + "): " + cause;
}

std::string StoreMessages::migrationFailed(const std::string& cause)
{
    return "migration: " + cause;
}

std::string StoreMessages::noStep(int version, int toVersion)
{
    return "migration: the file is at version " + std::to_string(version) + ", no step leads from it to "
        + std::to_string(toVersion);
}

// Also used for a journal or another companion file, so the text names the file moved and not the
// database. The flag is false because the caller goes on after it.
Notice StoreMessages::notSetAside(const Path& from, const std::string& cause)
{
    return { "could not set " + from.string() + " aside: " + cause, "فایل " + from.string() + " کنار گذاشته نشد.", false };
}

Notice StoreMessages::noFolder(const Path& folder, const std::string& cause)
{
    return { "cannot create the folder " + folder.string() + ": " + cause, cannotUsePersian(folder, cause), true };
}

// The English text names the set-aside copy, which still holds the data; the Persian one names the
// working path and the failure.
Notice StoreMessages::notRestored(const Path& aside, const Path& path, const std::string& failure)
{
    return { "could not restore what " + aside.string() + " holds into a fresh copy of the database: " + failure
            + "; it is kept for the next start",
        cannotUsePersian(path, failure), true };
}

Notice StoreMessages::notPutInPlace(const Path& path, const std::string& cause)
{
    return { "could not put the database in place at " + path.string() + ": " + cause, cannotUsePersian(path, cause), true };
}

Notice StoreMessages::putInPlaceFrom(const Path& path, const Path& from, const Salvage::Report& report)
{
    return { "there was no database at " + path.string() + "; a fresh copy was put in place with what could be read from "
            + from.string() + ". " + restored(report),
        "پایگاه داده نبود و نسخه‌ای تازه جای آن را گرفت.\n" + restoredPersian(report), false };
}

// Not flagged as a failure: WorkingCopy::bringUpToDate posts it only after finding nothing
// lacking, and goes on with the file as it is.
Notice StoreMessages::notUpToDate(const Path& path, const std::string& cause)
{
    return { "could not bring the database " + path.string() + " up to date: " + cause, cannotUsePersian(path, cause),
        false };
}

Notice StoreMessages::versionRepaired(const Path& path, const std::string& repairs)
{
    return { "the database " + path.string() + " gave an earlier version than its tables have; it was brought up to "
             "date, keeping what it had (" + repairs + ")",
        "شمارهٔ نسخهٔ پایگاه داده از جدول‌هایش عقب بود و درست شد.", false };
}

Notice StoreMessages::brokenNotSetAside(const Path& path, const std::string& why, const std::string& cause)
{
    return { "the database " + path.string() + " is broken (" + why + ") and could not be set aside: " + cause,
        cannotUsePersian(path, why), true };
}

// `cause` may be empty, and the colon then goes with it. WorkingCopy::replace leaves it empty when
// copying the shipped file failed, since copyShipped has already posted that cause.
Notice StoreMessages::brokenNotReplaced(const Path& path, const std::string& why, const Path& aside, const std::string& cause)
{
    return { "the database " + path.string() + " was broken (" + why + ") and was set aside as " + aside.string()
            + "; it could not be replaced" + (cause.empty() ? "" : ": " + cause),
        cannotUsePersian(path, why), true };
}

// Only a cause, for use inside brokenNotReplaced; noShippedCopy is the notice that stands by
// itself.
std::string StoreMessages::noShippedCopyAt(const Path& shipped)
{
    return "there is no shipped copy at " + shipped.string();
}

Notice StoreMessages::brokenReplaced(const Path& path, const std::string& why, const Path& aside,
    const Salvage::Report& report, bool failed)
{
    return { "the database " + path.string() + " was broken (" + why + "); it was set aside as " + aside.string()
            + " and replaced by a fresh copy. " + restored(report),
        "پایگاه داده آسیب دیده بود و نسخه‌ای تازه جای آن را گرفت.\n" + restoredPersian(report), failed };
}

Notice StoreMessages::noShippedCopy(const Path& shipped, const std::string& cause)
{
    return { "no shipped copy at " + shipped.string() + ": " + cause, cannotUsePersian(shipped, cause), true };
}

Notice StoreMessages::notCopied(const Path& shipped, const Path& folder, const Path& path, const std::string& cause)
{
    return { "could not copy " + shipped.string() + " into " + folder.string() + ": " + cause, cannotUsePersian(path, cause),
        true };
}

std::string StoreMessages::freshCopyUnopened()
{
    return "cannot open the fresh copy";
}

std::string StoreMessages::label(const std::string& table)
{
    const Label* found = labelOf(table);
    return found ? found->english : table;
}

std::string StoreMessages::persianLabel(const std::string& table)
{
    const Label* found = labelOf(table);
    return found ? found->persian : table;
}

// Collects three lists, then writes a sentence for each that has entries. Three selected cities,
// one created city Qom and a complete settings table give "Restored: 3 selected cities, 1 created
// city (Qom), the reminder settings."
std::string StoreMessages::restored(const Salvage::Report& report)
{
    // When nothing was readable, the rest of the report is not looked at.
    if (!report.readable)
        return "Nothing could be read from it: the selected cities, created cities and reminder settings start afresh.";
    std::vector<std::string> restored;
    std::vector<std::string> unread;
    std::vector<std::string> lost;
    // A pass of its own, so that selected cities come first whatever the order of the report's
    // tables.
    for (const auto& table : report.tables)
        if (table.name == "tSelectedStates" && table.rows > 0)
            restored.push_back(std::to_string(table.rows) + (table.rows == 1 ? " selected city" : " selected cities"));
    // Created cities are counted and named from `cities`; the row counts of tStates, tTimes and
    // tCoordinates are not shown.
    if (!report.cities.empty())
        restored.push_back(std::to_string(report.cities.size())
            + (report.cities.size() == 1 ? " created city (" : " created cities (") + joined(report.cities, ", ") + ")");
    for (const auto& table : report.tables) {
        // Null for a table without a label, which the branch below reports by its row count.
        const Label* carried = labelOf(table.name);
        std::string label = carried ? carried->english : table.name;
        if (table.name == "tSetting" && table.rows > 0)
            restored.push_back(label);
        else if (!carried)
            restored.push_back(std::to_string(table.rows) + " rows of " + table.name);
        // A missing table is tested first, so it is not also called incomplete. An incomplete one
        // says "(in part)" only if some rows came through; with none, the label stands alone.
        if (!table.present)
            unread.push_back(label + " (its table is missing)");
        else if (!table.complete)
            unread.push_back(label + (table.rows > 0 ? " (in part)" : ""));
    }
    if (report.selectionDropped > 0)
        lost.push_back(std::to_string(report.selectionDropped)
            + (report.selectionDropped == 1 ? " selected city whose city was lost" : " selected cities whose cities were lost"));
    for (const auto& name : report.citiesWithoutOffsets)
        lost.push_back(name + " without its offsets or place");
    // Even when nothing was restored, the lists of what was unread or lost still follow.
    std::string text = restored.empty() ? "Nothing of yours was restored." : "Restored: " + joined(restored, ", ") + ".";
    if (!unread.empty())
        text += " Could not be read: " + joined(unread, ", ") + ".";
    if (!lost.empty())
        text += " Not restored: " + joined(lost, ", ") + ".";
    return text;
}

// Follows the order of restored, with counts passed through Utility::ConvertToPersian and the
// Persian comma between parts. It keeps two lists, not three: what was lost joins what was unread.
std::string StoreMessages::restoredPersian(const Salvage::Report& report)
{
    if (!report.readable)
        return "چیزی از آن خوانده نشد؛ شهرهای انتخاب‌شده، شهرهای ساخته‌شده و تنظیمات یادآوری از نو آغاز می‌شوند.";
    std::vector<std::string> restored;
    std::vector<std::string> unread;
    for (const auto& table : report.tables)
        if (table.name == "tSelectedStates" && table.rows > 0)
            restored.push_back(Utility::ConvertToPersian(std::to_string(table.rows)) + " شهر انتخاب‌شده");
    if (!report.cities.empty())
        restored.push_back(Utility::ConvertToPersian(std::to_string(report.cities.size())) + " شهر ساخته‌شده ("
            + joined(report.cities, "، ") + ")");
    for (const auto& table : report.tables) {
        std::string label = persianLabel(table.name);
        if (table.name == "tSetting" && table.rows > 0)
            restored.push_back(label);
        // A missing table gets its label alone here; the note for "in part" needs a table that is
        // present and gave rows. Tables without a label appear only in this list, under their own
        // names.
        if (!table.present || !table.complete)
            unread.push_back(label + (table.present && table.rows > 0 ? " (بخشی)" : ""));
    }
    if (report.selectionDropped > 0)
        unread.push_back(Utility::ConvertToPersian(std::to_string(report.selectionDropped)) + " شهر انتخاب‌شده");
    for (const auto& name : report.citiesWithoutOffsets)
        unread.push_back("اختلاف زمان یا مختصات " + name);
    std::string text = restored.empty() ? "چیزی بازیابی نشد." : "بازیابی شد: " + joined(restored, "، ") + ".";
    // Starts a new line, where the English report goes on in the same one.
    if (!unread.empty())
        text += "\nبازیابی نشد: " + joined(unread, "، ") + ".";
    return text;
}

}
