/*
 * Runs SQL text against the working copy over one kept connection and turns SQLite's result codes
 * into errors with readable messages. Queries and changes follow the same path: load the
 * connection, prepare, step, let go of the statement, then release the connection, with the whole
 * round repeated after a lock or a replaced file. Inside a transaction, session or snapshot the
 * release does nothing, so the statements share one connection until the outermost scope ends. A
 * failure marks the connection to be dropped at that release. Only creating and destroying the
 * shared instance is guarded by a mutex.
 */
#include "store/MyDB.h"

#include "base/Assert.h"
#include "store/DatabaseLock.h"
#include "store/DiagnosticLog.h"
#include "store/Notices.h"
#include "store/Paths.h"
#include "store/StoreMessages.h"
#include "store/WorkingCopy.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>

namespace tamril {

namespace {

// SQLite's memory accounting takes a global lock around every one of the few hundred
// allocations a statement makes on a fresh connection; nothing here reads those statistics.
// It must be set before anything else in the process starts SQLite.
void configureSqliteOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // Comes after the setting, because sqlite3_config is refused once the library is
        // initialized.
        sqlite3_initialize();
    });
}

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<MyDB>& instance()
{
    static std::unique_ptr<MyDB> db;
    return db;
}

// The link itself is examined, so a dangling symlink counts as existing. An error reads as absent
// instead of throwing.
bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF gives 11, SQLITE_CORRUPT.
bool isDamage(int rc)
{
    return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

bool isBusy(int rc)
{
    return DatabaseLock::isBusy(rc);
}

// REPLACE is SQLite's short form of INSERT OR REPLACE, so it too sets the last row id. Case is
// ignored.
bool startsWithInsert(const char* sql)
{
    if (!sql)
        return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    return sqlite3_strnicmp(sql, "INSERT", 6) == 0 || sqlite3_strnicmp(sql, "REPLACE", 7) == 0;
}

struct Statement {
    sqlite3_stmt* handle { nullptr };
    ~Statement() { sqlite3_finalize(handle); }
};

// The parameters live until the statement is reset, so SQLite need not copy them. A statement
// given the wrong number of them is not run.
bool bind(sqlite3_stmt* handle, const MyDB::Parameters& parameters)
{
    if (!handle)
        return parameters.empty();
    if (sqlite3_bind_parameter_count(handle) != static_cast<int>(parameters.size()))
        return false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, so parameters[0] goes to index 1.
        int index = static_cast<int>(i) + 1;
        int rc = std::holds_alternative<std::int64_t>(parameters[i])
            ? sqlite3_bind_int64(handle, index, std::get<std::int64_t>(parameters[i]))
            : sqlite3_bind_text(handle, index, std::get<std::string>(parameters[i]).data(),
                  static_cast<int>(std::get<std::string>(parameters[i]).size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

}

// The mutex covers creation only; the reference is used after it is released, so none may be kept
// across reset(), which destroys the object.
MyDB& MyDB::initialize()
{
    std::lock_guard lock(instanceMutex());
    auto& db = instance();
    if (!db)
        db = std::make_unique<MyDB>(Paths::documentsDirectory(), Paths::resourcesDirectory());
    return *db;
}

void MyDB::reset()
{
    std::lock_guard lock(instanceMutex());
    instance().reset();
}

MyDB::MyDB(std::filesystem::path documentsDirectory, std::filesystem::path resourcesDirectory, std::string fileName)
    : m_fileName(std::move(fileName))
    , m_dbPath(documentsDirectory / m_fileName)
    , m_resourcesDirectory(std::move(resourcesDirectory))
    , m_connection(m_dbPath)
{
    // Must precede the working copy's set-up, which may start SQLite; m_connection has so far only
    // stored its path.
    configureSqliteOnce();
    WorkingCopy copy(m_dbPath, m_resourcesDirectory / m_fileName);
    m_ready = copy.putInPlace();
    m_setUpFailed = copy.saidWhyMissing();
    m_checkDeferred = copy.deferred();
}

MyDB::~MyDB()
{
    closeConnection();
}

bool MyDB::isExist() const
{
    return fileExists(m_dbPath);
}

void MyDB::setLockWait(int busyTimeoutMs, int attempts)
{
    m_busyTimeoutMs = busyTimeoutMs;
    m_lockAttempts = attempts;
    m_connection.setBusyTimeout(m_busyTimeoutMs);
}

// Once checked, an open connection is reused without another look at the file until releaseDB()
// clears the flag. The first load after that compares the file's stamp, and a mismatch closes the
// connection and opens the path afresh.
Result<void> MyDB::loadDB()
{
    if (m_connection.isOpen() && (m_databaseChecked || m_connection.stillCurrent())) {
        m_databaseChecked = true;
        return {};
    }
    closeConnection();
    // Locked at start: checked and brought up to date now, with the one wait for the lock.
    if (m_checkDeferred) {
        // A file still locked leaves m_checkDeferred set, so the next load tries the check again.
        auto outcome = WorkingCopy(m_dbPath, m_resourcesDirectory / m_fileName).bringUpToDate();
        if (outcome == WorkingCopy::Outcome::locked)
            return Error { SQLITE_BUSY, DatabaseLock::lockedMessage(m_dbPath, DatabaseLock::waitMs) };
        m_checkDeferred = false;
        m_ready = outcome == WorkingCopy::Outcome::ready;
    }
    // A file that is not a regular, readable one is never given to SQLite (a FIFO would read
    // as an empty database); checked only while set-up found it so, since it costs system calls.
    if (!m_ready) {
        if (auto problem = WorkingCopy::fileProblem(m_dbPath))
            return Error { SQLITE_CANTOPEN, WorkingCopy::describeProblem(m_dbPath, *problem) };
    }
    auto opened = m_connection.open(m_busyTimeoutMs);
    m_databaseChecked = opened.ok();
    return opened;
}

// Called on the way out of every statement, but effective only at the outermost level. A drop
// asked for by a failure inside a transaction or session therefore waits until that scope ends.
void MyDB::releaseDB()
{
    if (m_inTransaction || m_inSession)
        return;
    m_databaseChecked = false;
    m_connection.release(m_dropDatabase);
    m_dropDatabase = false;
}

void MyDB::closeConnection()
{
    m_connection.close();
    m_databaseChecked = false;
    m_dropDatabase = false;
}

// Call it before any other SQLite call on the connection, since sqlite3_errmsg tells only of the
// latest one.
Error MyDB::failure(int rc)
{
    m_dropDatabase = true;
    // The wait reported is the total: 2500 ms with 2 attempts makes 5000, shown as 5 s.
    if (isBusy(rc))
        return Error { rc, DatabaseLock::lockedMessage(m_dbPath, m_busyTimeoutMs * m_lockAttempts) };
    if (m_connection.isOpen())
        return Error { rc, StoreMessages::inFile(sqlite3_errmsg(m_connection.handle()), m_dbPath) };
    return Error { rc, sqlite3_errstr(rc) };
}

// Outside a transaction a statement can be run again as a whole: after a lock, and once after
// the working copy was found damaged and replaced.
bool MyDB::shouldRetry(int rc, int attempt)
{
    // The statement can't be repeated apart from those before it. Damage is only noted here, and
    // finishTransaction() replaces the file after the rollback.
    if (m_inTransaction) {
        m_damagedInTransaction = m_damagedInTransaction || isDamage(rc);
        return false;
    }
    // With m_lockAttempts at 3, failures 1 and 2 are retried and the third is returned.
    if (isBusy(rc))
        return attempt < m_lockAttempts;
    if (isDamage(rc))
        return replaceDamaged();
    return false;
}

bool MyDB::replaceDamaged()
{
    if (m_replacements > 0)
        return false;
    // Counted before the attempt, so a replacement that fails isn't tried again either. The
    // connection is closed first because the file under it is about to change.
    ++m_replacements;
    closeConnection();
    m_ready = WorkingCopy(m_dbPath, m_resourcesDirectory / m_fileName).replaceDamaged();
    return m_ready;
}

Result<Rows> MyDB::runOnce(const std::string& statement, const Parameters& parameters, bool& readOnly)
{
    if (auto loaded = loadDB(); !loaded) {
        releaseDB();
        return loaded.error();
    }
    Rows rows;
    int rc = SQLITE_OK;
    StatementCache::Prepared* prepared = m_connection.statements().prepare(m_connection.handle(), statement, rc);
    sqlite3_stmt* handle = prepared ? prepared->handle : nullptr;
    bool bound = bind(handle, parameters);
    // A wrong parameter count or a failed bind leaves rc at SQLITE_OK, so it is given an error
    // code of its own here.
    if (rc == SQLITE_OK && !bound)
        rc = SQLITE_RANGE;
    readOnly = !handle || sqlite3_stmt_readonly(handle);
    // Covers text that prepares without error to no statement: the loop below is skipped, and the
    // result is a success with no rows.
    if (rc == SQLITE_OK)
        rc = SQLITE_DONE;
    // Named after the first step; otherwise the names found at its last run still hold.
    bool named = false;
    const auto nameColumns = [&] {
        named = true;
        if (!prepared) {
            m_columnList.clear();
            return;
        }
        prepared->nameColumns();
        if (m_columnList != prepared->columns)
            m_columnList = prepared->columns;
    };
    while (handle && bound && (rc = sqlite3_step(handle)) == SQLITE_ROW) {
        if (!named)
            nameColumns();
        rows.push_back(prepared->row());
    }
    // A query without rows is named here, so m_columnList never keeps the columns of the statement
    // before it.
    if (!named)
        nameColumns();
    std::optional<Error> error;
    // Taken before the release below, which may close the connection that holds the message.
    if (rc != SQLITE_DONE)
        error = failure(rc);
    // The first failed change is remembered, so the transaction is rolled back even if its body
    // ignores the result. Failed reads don't count.
    if (m_inTransaction && error && handle && !readOnly && !m_transactionError)
        m_transactionError = error;
    if (handle) {
        // The reset ends the statement's hold on the file, so it must precede the release.
        // Clearing the bindings drops pointers into the caller's parameters, which the cached
        // statement may outlive.
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
    }
    releaseDB();
    if (error)
        return *error;
    return rows;
}

Result<Rows> MyDB::run(const std::string& statement, const Parameters& parameters)
{
    for (int attempt = 1;; ++attempt) {
        bool readOnly = true;
        auto rows = runOnce(statement, parameters, readOnly);
        if (rows.ok())
            return rows;
        const Error& error = rows.error();
        if (shouldRetry(error.code, attempt))
            continue;
        // A working copy that set-up could not put in place was said, with its cause: not again
        // with another.
        if (error.code == SQLITE_CANTOPEN && m_setUpFailed)
            return rows;
        // A file that can't be opened is announced for any statement, other failures only for
        // reads; a failed change is reported by the returned error alone.
        if (error.code == SQLITE_CANTOPEN)
            Notices::post(StoreMessages::unopened(error.message));
        else if (readOnly)
            Notices::post(StoreMessages::unreadable(error.message));
        return rows;
    }
}

Result<std::optional<std::string>> MyDB::ExecuteScaler(const std::string& statement, const Parameters& parameters)
{
    auto rows = run(statement, parameters);
    if (!rows)
        return rows.error();
    if (rows->empty() || m_columnList.empty())
        return std::optional<std::string>();
    // Rows are looked up by name, so the column list is what tells which column comes first.
    return getValue(*rows, 0, m_columnList[0]);
}

Result<void> MyDB::nonQueryOnce(const std::string& statement)
{
    if (auto loaded = loadDB(); !loaded) {
        DiagnosticLog::line(loaded.error().message);
        releaseDB();
        return loaded;
    }
    Result<void> outcome;
    {
        sqlite3* database = m_connection.handle();
        // Finalized at the end of this block, before releaseDB(): sqlite3_close refuses a
        // connection that still has a statement. Only the first statement of the text is compiled.
        Statement prepared;
        int rc = sqlite3_prepare_v2(database, statement.c_str(), -1, &prepared.handle, nullptr);
        if (rc != SQLITE_OK) {
            DiagnosticLog::line(sqlite3_errmsg(database));
            outcome = failure(rc);
        } else if (!prepared.handle) {
            // An empty text prepares to no statement: nothing ran, and nothing is logged.
            outcome = Error { SQLITE_MISUSE, "the statement text holds no statement" };
        } else {
            rc = sqlite3_step(prepared.handle);
            if (rc == SQLITE_ROW)
                outcome = Error { rc, "the statement gives rows, and only changes are run here" };
            else if (rc != SQLITE_DONE)
                outcome = failure(rc);
            m_changes = rc == SQLITE_DONE ? sqlite3_changes(database) : 0;
        }
        if (m_inTransaction) {
            // An INSERT OR IGNORE that adds nothing leaves the change count at 0; the connection's
            // last row id would then be an earlier insert's, so it isn't taken.
            if (!outcome && !m_transactionError)
                m_transactionError = outcome.error();
            else if (outcome && startsWithInsert(sqlite3_sql(prepared.handle)) && sqlite3_changes(database) > 0)
                m_lastInsertRowId = sqlite3_last_insert_rowid(database);
        }
    }
    releaseDB();
    return outcome;
}

Result<void> MyDB::ExecuteNonQuery(const std::string& statement)
{
    // Cleared up front, because a failed load or prepare never reaches the line that sets it.
    m_changes = 0;
    for (int attempt = 1;; ++attempt) {
        auto done = nonQueryOnce(statement);
        if (!done && shouldRetry(done.error().code, attempt))
            continue;
        return done;
    }
}

std::optional<std::string> MyDB::getValue(const Rows& rows, std::uint32_t rowNumber, const std::string& coulumnName)
{
    if (rowNumber >= rows.size())
        return std::nullopt;
    const Row& row = rows[rowNumber];
    auto found = row.find(coulumnName);
    if (found == row.end())
        return std::nullopt;
    return found->second;
}

Result<void> MyDB::inTransaction(const std::function<Result<void>()>& body)
{
    // A nested call joins the transaction already open: it neither begins nor ends one, and the
    // outermost call decides between commit and rollback.
    if (m_inTransaction) {
        auto outcome = body();
        if (outcome && m_transactionError)
            return *m_transactionError;
        return outcome;
    }
    m_lastInsertRowId.reset();
    for (int attempt = 1;; ++attempt) {
        auto loaded = loadDB();
        Result<void> begun = loaded;
        if (loaded) {
            // Taking the write lock here puts the waiting and retrying before the body, which
            // therefore runs once at most.
            int rc = sqlite3_exec(m_connection.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                begun = failure(rc);
        } else {
            // A failed load didn't pass through failure(), so the drop is asked for here.
            m_dropDatabase = true;
        }
        if (begun)
            break;
        releaseDB();
        if (!shouldRetry(begun.error().code, attempt))
            return begun;
    }
    m_inTransaction = true;
    m_transactionError.reset();
    m_damagedInTransaction = false;
    Result<void> outcome;
    try {
        outcome = body();
    } catch (...) {
        (void)finishTransaction(false, outcome);
        throw;
    }
    // A body that reports success after a failed change is still rolled back, with that change's
    // error.
    if (outcome && m_transactionError)
        outcome = *m_transactionError;
    return finishTransaction(outcome.ok(), std::move(outcome));
}

void MyDB::inSession(const std::function<void()>& body)
{
    if (m_inTransaction || m_inSession) {
        body();
        return;
    }
    m_inSession = true;
    try {
        body();
    } catch (...) {
        m_inSession = false;
        releaseDB();
        throw;
    }
    // The flag goes down first; with it up, releaseDB() would return without doing anything.
    m_inSession = false;
    releaseDB();
}

void MyDB::inSnapshot(const std::function<void()>& body)
{
    // The destructor ends the snapshot even when the body throws.
    Snapshot snapshot(*this);
    body();
}

MyDB::Snapshot::Snapshot(MyDB& db)
{
    // Within an outer scope m_db isn't set, so the destructor leaves that scope's transaction and
    // connection alone.
    if (db.m_inTransaction || db.m_inSession)
        return;
    m_db = &db;
    db.m_inSession = true;
    // Without the transaction every statement is still read correctly, each on its own.
    m_begun = db.loadDB().ok() && db.m_connection.statements().run(db.m_connection.handle(), "BEGIN") == SQLITE_OK;
}

MyDB::Snapshot::~Snapshot()
{
    if (!m_db)
        return;
    // Nothing was written, so ending it either way releases the same lock.
    auto& statements = m_db->m_connection.statements();
    sqlite3* database = m_db->m_connection.handle();
    if (m_begun && statements.run(database, "COMMIT") != SQLITE_OK)
        statements.run(database, "ROLLBACK");
    m_db->m_inSession = false;
    m_db->releaseDB();
}

// Ends the outermost transaction and returns the body's outcome, or the COMMIT's error if that
// fails. The error text is read before the ROLLBACK, which would overwrite it.
Result<void> MyDB::finishTransaction(bool commit, Result<void> outcome)
{
    bool committed = false;
    if (commit) {
        int rc = sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
        committed = rc == SQLITE_OK;
        if (!committed)
            outcome = failure(rc);
    }
    if (!committed) {
        // A failed COMMIT can leave the transaction open, so it is rolled back too. If SQLite has
        // already ended it, this call fails without effect.
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_lastInsertRowId.reset();
    }
    m_inTransaction = false;
    m_transactionError.reset();
    releaseDB();
    // Its changes are lost with it; what the user had before is carried into the new copy.
    if (m_damagedInTransaction)
        replaceDamaged();
    m_damagedInTransaction = false;
    return outcome;
}

// Set by inserts run through ExecuteNonQuery() inside a transaction; empty again after a rollback
// or when the next outermost transaction starts.
std::optional<std::int64_t> MyDB::lastInsertRowId() const
{
    return m_lastInsertRowId;
}

// Returns the text with its enclosing quotes, inner ones doubled: it's becomes 'it''s', and an
// empty text becomes ''.
std::string MyDB::quote(std::string_view text)
{
    std::string literal = "'";
    for (char c : text) {
        // A NUL would end the statement text early and cut the literal open.
        if (c == '\0')
            continue;
        if (c == '\'')
            literal += '\'';
        literal += c;
    }
    literal += '\'';
    return literal;
}

}
