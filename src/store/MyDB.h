#pragma once

#include "store/Row.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tamril {

// The one gateway to the SQLite file "Icons". Each statement opens the working copy, runs and
// closes it again; nothing stays open between calls (except inside inTransaction).
class MyDB {
public:
    // The process-wide instance, on the Documents and resources directories of Paths; the first
    // call puts the working copy in place.
    static MyDB& initialize();
    // Drops the process-wide instance so the next initialize() starts afresh (tests, --data-dir).
    static void reset();

    MyDB(std::filesystem::path documentsDirectory, std::filesystem::path resourcesDirectory,
        std::string fileName = "Icons");
    ~MyDB();
    MyDB(const MyDB&) = delete;
    MyDB& operator=(const MyDB&) = delete;

    const std::string& fileName() const { return m_fileName; }
    const std::filesystem::path& getDBPath() const { return m_dbPath; }
    bool isExist() const;

    // The error of the most recent statement (of opening the file, preparing or stepping), or
    // nothing when it succeeded: an empty result and a failed statement are told apart.
    struct Error {
        int code { 0 };      // SQLite's result code
        std::string message; // for the user, naming the file where the file is the cause
        friend bool operator==(const Error&, const Error&) = default;
    };
    const std::optional<Error>& lastError() const { return m_lastError; }
    // The rows changed by the last ExecuteNonQuery that ran to completion.
    int changes() const { return m_changes; }

    // A value for a statement's "?", in order: outside input never becomes SQL text, and a
    // statement whose text stays the same is prepared once a session.
    using Parameter = std::variant<std::int64_t, std::string>;
    using Parameters = std::vector<Parameter>;

    // A read that fails is posted as a Notice; a change that fails is its caller's to report.
    // A lock held past the busy timeout is waited for again, `attempts` times in all; a file
    // found damaged is replaced (its rows carried over) and the statement run again.
    Rows run(const std::string& statement, const Parameters& parameters = {});
    Rows Execute(const std::string& statement, const Parameters& parameters = {}) { return run(statement, parameters); }
    std::optional<std::string> ExecuteScaler(const std::string& statement, const Parameters& parameters = {});
    bool ExecuteNonQuery(const std::string& statement);

    static std::optional<std::string> getValue(const Rows& rows, std::uint32_t rowNumber,
        const std::string& coulumnName);

    // Runs `body` on one connection inside BEGIN IMMEDIATE ... COMMIT: every statement operation
    // called in it uses that connection. Commits when `body` returns true and every changing
    // statement in it succeeded; otherwise rolls back. Returns whether it committed.
    bool inTransaction(const std::function<bool()>& body);
    // Runs `body` with one connection held open for all of its statements, each still its own
    // implicit transaction: a build that reads many small results (the day table, the reminders)
    // pays for opening the file and reading its schema once instead of once a statement, and for
    // preparing each query text once.
    void inSession(const std::function<void()>& body);
    // inSession inside one read transaction: its queries see the file as one moment left it, and
    // take the file's lock and look for a journal once instead of once a statement. For reading
    // only; a writer elsewhere waits for it to end (the busy timeout).
    void inSnapshot(const std::function<void()>& body);
    // inSnapshot for the rest of a scope.
    class Snapshot {
    public:
        explicit Snapshot(MyDB& db);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

    private:
        MyDB* m_db { nullptr }; // null when nested in a session or transaction
        bool m_begun { false };
    };
    // The rowid of the last successful INSERT (or REPLACE) run by ExecuteNonQuery in the current
    // or last committed transaction, or nothing (also after a rollback).
    std::optional<std::int64_t> lastInsertRowId() const;

    // An SQL text literal: in single quotes, every single quote doubled, NUL bytes dropped.
    static std::string quote(std::string_view text);

    const std::vector<std::string>& columnList() const { return m_columnList; }

    void setLockWait(int busyTimeoutMs, int attempts);

private:
    int loadDB();
    int runOnce(const std::string& statement, const Parameters& parameters, Rows& rows, bool& readOnly);
    int nonQueryOnce(const std::string& statement);
    bool shouldRetry(int rc, int attempt);
    void fail(int rc);
    bool replaceDamaged();
    void closeDB();
    sqlite3_stmt* prepare(const std::string& statement, bool& cached, int& rc);
    void finalizePrepared();
    bool finishTransaction(bool commit);

    std::string m_fileName;
    std::filesystem::path m_dbPath;
    std::filesystem::path m_resourcesDirectory;
    bool m_ready { false };
    int m_replacements { 0 };
    bool m_damagedInTransaction { false };
    int m_busyTimeoutMs { 2000 };
    int m_lockAttempts { 3 };
    std::optional<Error> m_lastError;
    int m_changes { 0 };
    sqlite3* m_database { nullptr };
    // Queries prepared on the connection held open by a session or transaction; finalized with it.
    std::unordered_map<std::string, sqlite3_stmt*> m_prepared;
    std::vector<std::string> m_columnList;
    bool m_inTransaction { false };
    bool m_inSession { false };
    bool m_transactionFailed { false };
    std::optional<std::int64_t> m_lastInsertRowId;
};

}
