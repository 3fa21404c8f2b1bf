#pragma once

#include "store/Notices.h"
#include "store/Salvage.h"

#include <filesystem>
#include <string>

namespace tamril {

// What the store tells the user, in one place to read and translate: English for the terminal
// and the errors statements give back, Persian for the window's alert. A cause (SQLite's
// message, the system's) is passed in as it comes.
class StoreMessages {
public:
    using Path = std::filesystem::path;

    // A statement that failed, naming the file.
    static std::string inFile(const std::string& sqliteMessage, const Path& path);
    static std::string locked(const Path& path, const std::string& holder, const std::string& waitedSeconds);
    // How a holder of the lock is named: "process 123, sqlite3, holds its write lock".
    static std::string holder(long pid, const std::string& program, const std::string& lock);
    static Notice unreadable(const std::string& cause);
    // The file could not be opened; `described` is cannotUse's.
    static Notice unopened(const std::string& described);

    // Why the file at the path can't be used, and its Persian form.
    static std::string cannotUse(const Path& path, const std::string& problem);
    static std::string cannotUsePersian(const Path& path, const std::string& problem);
    static Notice unusable(const Path& path, const std::string& problem);
    static std::string missing();
    static std::string pathTooLong(size_t length, size_t longest);
    static std::string danglingLink(const Path& to);
    static std::string folder();
    static std::string pipe();
    static std::string device();
    static std::string unreadableFile(const std::string& cause);
    static std::string lacksTable(const std::string& table);
    static std::string lacksColumn(const std::string& column, const std::string& table);
    static std::string noSettingsRow();
    static std::string lacksTables();
    static std::string damagedWhileReading();

    // Bringing a file up to date, one step a version.
    static std::string stepFailed(int toVersion, const std::string& description, const std::string& cause);
    static std::string migrationFailed(const std::string& cause);
    static std::string noStep(int version, int toVersion);

    // Putting the working copy in place, bringing it up to date, replacing a broken one.
    static Notice notSetAside(const Path& from, const std::string& cause);
    static Notice noFolder(const Path& folder, const std::string& cause);
    static Notice notRestored(const Path& aside, const Path& path, const std::string& failure);
    static Notice notPutInPlace(const Path& path, const std::string& cause);
    static Notice putInPlaceFrom(const Path& path, const Path& from, const Salvage::Report& report);
    static Notice notUpToDate(const Path& path, const std::string& cause);
    static Notice versionRepaired(const Path& path, const std::string& repairs);
    static Notice brokenNotSetAside(const Path& path, const std::string& why, const std::string& cause);
    static Notice brokenNotReplaced(const Path& path, const std::string& why, const Path& aside, const std::string& cause);
    static std::string noShippedCopyAt(const Path& shipped);
    static Notice brokenReplaced(const Path& path, const std::string& why, const Path& aside,
        const Salvage::Report& report, bool failed);
    static Notice noShippedCopy(const Path& shipped, const std::string& cause);
    static Notice notCopied(const Path& shipped, const Path& folder, const Path& path, const std::string& cause);

    static std::string freshCopyUnopened();
    // What a salvage restored and what it could not: the table's label (for the five tables
    // carried), and the whole report.
    static std::string label(const std::string& table);
    static std::string persianLabel(const std::string& table);
    static std::string restored(const Salvage::Report& report);
    static std::string restoredPersian(const Salvage::Report& report);
};

}
