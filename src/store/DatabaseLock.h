#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace tamril {

// How long any wait for the database's lock lasts, and what is said when it runs out: the same
// few seconds at start, in migrations and for every statement, so that a held lock costs a
// command one wait, not one a step.
class DatabaseLock {
public:
    static constexpr int waitMs = 5000;

    // "the database PATH is locked by another program (process 123, sqlite3, holds its write
    // lock; waited 5 s)"; the holder is named when the file's locks tell it (not for a
    // connection of this same process).
    static std::string lockedMessage(const std::filesystem::path& path, int waitedMs);
    static bool isBusy(int rc);
};

}
