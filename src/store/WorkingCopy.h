#pragma once

#include "base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// Puts the working copy of the database in place and keeps it usable, a job apart from running
// statements: removes the temporary copies of a start that was killed, sets a broken copy aside
// (never deleting it), copies the shipped file in atomically and carries over what the user made
// from the broken one. Whatever the user must know is posted as a Notice.
class WorkingCopy {
public:
    WorkingCopy(std::filesystem::path dbPath, std::filesystem::path shippedPath);

    // At start. False when there is no working copy that statements can use.
    bool putInPlace();
    // The lock was held at start: the copy was neither checked nor brought up to date, which
    // bringUpToDate does once the lock is free.
    bool deferred() const { return m_deferred; }
    // Set-up failed and said why no working copy is in place.
    bool saidWhyMissing() const { return m_saidWhyMissing; }
    enum class Outcome { ready, locked, unusable };
    Outcome bringUpToDate();
    // The copy was found damaged while reading: replaced as at start, with what can be carried.
    bool replaceDamaged();

    // Why SQLite can't be given this file: it is not a regular, readable, writable file, or its
    // path is longer than SQLite accepts. Nothing when it can, or when nothing is there.
    static std::optional<std::string> fileProblem(const std::filesystem::path& path);
    // The same, said for the user, naming the file.
    static std::string describeProblem(const std::filesystem::path& path, const std::string& problem);

private:
    enum class State { usable, broken, locked };
    // What the file is, and why it is broken where it is.
    struct Usability {
        State state { State::usable };
        std::string why;
    };
    Usability isUsable() const;
    bool replace(const std::string& why);
    // Into the temporary file `to`; false, with a Notice, when it could not be done.
    bool copyShipped(int to);
    void removeStaleTemporaries() const;
    std::vector<std::filesystem::path> setAsideCopies() const;
    bool missing();
    // Ready or locked; the error when a step failed.
    Result<Outcome> migrate(const std::filesystem::path& path, std::string& repairs) const;
    std::optional<std::string> lacking() const;

    std::filesystem::path m_dbPath;
    std::filesystem::path m_shippedPath;
    bool m_deferred { false };
    bool m_saidWhyMissing { false };
};

}
