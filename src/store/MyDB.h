#pragma once

#include "base/Result.h"
#include "store/Connection.h"
#include "store/DatabaseLock.h"
#include "store/Row.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tamril {

// The one gateway to the SQLite file "Icons". Its connection and prepared statements stay open
// between calls (Connection) rather than being opened and closed by each statement: opening the
// file, reading its schema and preparing cost more than most of the day table's or the
// reminders' reads. Every statement's failure comes back as a value: SQLite's code and a message for the user.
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

    // The rows changed by the last ExecuteNonQuery that ran to completion.
    int changes() const { return m_changes; }

    // A value for a statement's "?", in order: outside input never becomes SQL text, and a
    // query whose text stays the same is prepared once for as long as the connection is kept.
    using Parameter = std::variant<std::int64_t, std::string>;
    using Parameters = std::vector<Parameter>;

    // A statement that fails gives its error, never the rows read before it. A read that fails
    // is also posted as a Notice, the user's word that their data could not be read; a change
    // that fails is its caller's to report. A lock held past the busy timeout is waited for
    // again, `attempts` times in all; a file found damaged is replaced (its rows carried over)
    // and the statement run again.
    Result<Rows> run(const std::string& statement, const Parameters& parameters = {});
    Result<Rows> Execute(const std::string& statement, const Parameters& parameters = {}) { return run(statement, parameters); }
    // The first column of the first row; nothing when there is no row.
    Result<std::optional<std::string>> ExecuteScaler(const std::string& statement, const Parameters& parameters = {});
    Result<void> ExecuteNonQuery(const std::string& statement);

    static std::optional<std::string> getValue(const Rows& rows, std::uint32_t rowNumber,
        const std::string& coulumnName);

    // Runs `body` on one connection inside BEGIN IMMEDIATE ... COMMIT: every statement operation
    // called in it uses that connection. Commits when `body` succeeds and every changing
    // statement in it succeeded; otherwise rolls back, and gives the error of BEGIN, of `body`,
    // of the first changing statement that failed in it, or of COMMIT.
    Result<void> inTransaction(const std::function<Result<void>()>& body);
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
    Result<void> loadDB();
    Result<Rows> runOnce(const std::string& statement, const Parameters& parameters, bool& readOnly);
    Result<void> nonQueryOnce(const std::string& statement);
    // What a failed step or preparation says, naming the file; the connection is dropped after it.
    Error failure(int rc);
    bool shouldRetry(int rc, int attempt);
    bool replaceDamaged();
    // The end of a call, session or transaction: the connection is kept for the next one, or closed.
    void releaseDB();
    void closeConnection();
    Result<void> finishTransaction(bool commit, Result<void> outcome);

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
    int m_changes { 0 };
    Connection m_connection;
    // Checked (or opened) for the call, session or transaction under way.
    bool m_databaseChecked { false };
    // A failure may leave the connection in a state a fresh one would not have.
    bool m_dropDatabase { false };
    std::vector<std::string> m_columnList;
    bool m_inTransaction { false };
    bool m_inSession { false };
    // The first changing statement that failed in the transaction under way.
    std::optional<Error> m_transactionError;
    std::optional<std::int64_t> m_lastInsertRowId;
};

}
