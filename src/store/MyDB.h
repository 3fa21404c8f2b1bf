#pragma once

#include "store/DatabaseLock.h"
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

// The one gateway to the SQLite file "Icons". Its connection and prepared statements stay open
// between calls, no longer opened and closed by each statement: opening the file, reading its
// schema and preparing cost more than most of the day table's or the reminders' reads. Between
// calls it holds no lock and no transaction, and it is reused only while the working copy at the
// path is still the file it has open, unchanged since our last statement (SQLite itself sees
// other connections' changes); otherwise it is closed and the file opened afresh, as before.
class MyDB {
public:
    // The process-wide instance, on the Documents and resources directories of Paths; the first
    // call puts the working copy in place.
    static MyDB& initialize();
    // Drops the process-wide instance, and closes its connection, so the next initialize()
    // starts afresh (tests, --data-dir). At exit the instance is destroyed, and closed, too.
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
    // query whose text stays the same is prepared once for as long as the connection is kept.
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
    // Runs `body` with one connection held for all of its statements, each still its own
    // implicit transaction: the file is checked once for the whole body instead of once a
    // statement, and a file put in place meanwhile is not seen until it ends.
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
    // The working copy's identity and last change, as stat() gives them.
    struct FileStamp {
        std::uint64_t device { 0 };
        std::uint64_t inode { 0 };
        std::int64_t size { 0 };
        std::int64_t modifiedNs { 0 };
        std::int64_t changedNs { 0 };
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    static std::optional<FileStamp> stampOf(const std::filesystem::path& path);
    int loadDB();
    bool connectionStillCurrent() const;
    void closeConnection();
    int runOnce(const std::string& statement, const Parameters& parameters, Rows& rows, bool& readOnly);
    int nonQueryOnce(const std::string& statement);
    bool shouldRetry(int rc, int attempt);
    void fail(int rc);
    bool replaceDamaged();
    // The end of a call, session or transaction: the connection is kept for the next one, or closed.
    void releaseDB();
    // A query kept prepared, with its column names as its last run found them.
    struct Prepared {
        sqlite3_stmt* handle { nullptr };
        std::vector<std::string> columns;
        std::vector<int> order; // of columns, by name
        int prepares { -1 }; // SQLite's count of preparing it again when it was named
    };
    Prepared* prepare(const std::string& statement, int& rc);
    int runPrepared(const std::string& statement);
    void finalizePrepared();
    bool finishTransaction(bool commit);

    std::string m_fileName;
    std::filesystem::path m_dbPath;
    std::filesystem::path m_resourcesDirectory;
    bool m_ready { false };
    bool m_setUpFailed { false }; // to put a working copy in place, and said why
    int m_replacements { 0 };
    bool m_damagedInTransaction { false };
    bool m_checkDeferred { false };
    int m_busyTimeoutMs { DatabaseLock::waitMs };
    int m_lockAttempts { 1 };
    std::optional<Error> m_lastError;
    int m_changes { 0 };
    sqlite3* m_database { nullptr };
    // Checked (or opened) for the call, session or transaction under way.
    bool m_databaseChecked { false };
    // A failure may leave the connection in a state a fresh one would not have.
    bool m_dropDatabase { false };
    // The file as our last statement left it; nothing when that can't be told from a later change.
    std::optional<FileStamp> m_databaseStamp;
    // Queries prepared on the connection; finalized with it.
    std::unordered_map<std::string, Prepared> m_prepared;
    std::vector<std::string> m_columnList;
    bool m_inTransaction { false };
    bool m_inSession { false };
    bool m_transactionFailed { false };
    std::optional<std::int64_t> m_lastInsertRowId;
};

}
