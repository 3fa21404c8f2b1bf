#pragma once

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tamril {

// One step of the file format: brings a file at toVersion - 1 to toVersion.
struct MigrationStep {
    int toVersion;
    const char* description;
    const char* sql;
};

// The file format's history, keyed by PRAGMA user_version. A working copy made by an earlier
// version is brought up to date in place at open; the build applies the same steps to the shipped
// file, so both carry the current version.
class Migrations {
public:
    static const std::vector<MigrationStep>& steps();
    static int currentVersion();
    static int version(sqlite3* db);

    // Applies every step above the file's version, each in its own transaction (a negative
    // version counts as 0). A file newer than this program is left alone. Returns the error of the step that failed, if any; the file then
    // stays at the last version that was reached.
    static std::optional<std::string> migrate(sqlite3* db);
    // `repairs` gains the description of each step that found part of its change already made
    // (a version set back behind the tables): the rest of such a step is applied all the same.
    static std::optional<std::string> migrate(sqlite3* db, const std::vector<MigrationStep>& steps,
        std::string* repairs = nullptr);
};

}
