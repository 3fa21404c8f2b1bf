#include "store/MyDB.h"

#include "base/Assert.h"
#include "store/DatabaseLock.h"
#include "store/DiagnosticLog.h"
#include "store/Notices.h"
#include "store/Paths.h"
#include "store/WorkingCopy.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include <sys/stat.h>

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

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool isDamage(int rc)
{
    return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

bool isBusy(int rc)
{
    return DatabaseLock::isBusy(rc);
}

bool startsWithInsert(const char* sql)
{
    if (!sql)
        return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    return sqlite3_strnicmp(sql, "INSERT", 6) == 0 || sqlite3_strnicmp(sql, "REPLACE", 7) == 0;
}

std::int64_t nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// A change made later in the same tick of the clock that stamps files would leave the same
// stamp, so a stamp that recent is not one to trust.
bool isRecent(std::int64_t stampNs)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return stampNs >= nanoseconds(now);
}

// Statements whose text carries their values would otherwise pile up on a kept connection.
constexpr size_t maxPrepared = 64;

// The columns in the order of their names, so that each row is built without searching it; of
// columns that share a name only the last, whose value a row keeps.
std::vector<int> sortedColumns(const std::vector<std::string>& names)
{
    std::vector<int> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
    std::vector<int> kept;
    kept.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + 1 == order.size() || names[order[i]] != names[order[i + 1]])
            kept.push_back(order[i]);
    }
    return kept;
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
{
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
    if (m_database)
        sqlite3_busy_timeout(m_database, m_busyTimeoutMs);
}

int MyDB::loadDB()
{
    if (m_database && m_databaseChecked)
        return SQLITE_OK;
    if (m_database && connectionStillCurrent()) {
        m_databaseChecked = true;
        return SQLITE_OK;
    }
    closeConnection();
    // Locked at start: checked and brought up to date now, with the one wait for the lock.
    if (m_checkDeferred) {
        auto outcome = WorkingCopy(m_dbPath, m_resourcesDirectory / m_fileName).bringUpToDate();
        if (outcome == WorkingCopy::Outcome::locked) {
            m_lastError = Error { SQLITE_BUSY, DatabaseLock::lockedMessage(m_dbPath, DatabaseLock::waitMs) };
            return SQLITE_BUSY;
        }
        m_checkDeferred = false;
        m_ready = outcome == WorkingCopy::Outcome::ready;
    }
    // A file that is not a regular, readable one is never given to SQLite (a FIFO would read
    // as an empty database); checked only while set-up found it so, since it costs system calls.
    if (!m_ready) {
        if (auto problem = WorkingCopy::fileProblem(m_dbPath)) {
            m_lastError = Error { SQLITE_CANTOPEN, WorkingCopy::describeProblem(m_dbPath, *problem) };
            return SQLITE_CANTOPEN;
        }
    }
    // Never SQLITE_OPEN_CREATE: a missing working copy must not turn into an empty database.
    // No mutex: like the rest of this object, the connection is used by one thread at a time.
    int rc = sqlite3_open_v2(m_dbPath.c_str(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string cause;
        if (!fileExists(m_dbPath))
            cause = "it is missing";
        else if (auto problem = WorkingCopy::fileProblem(m_dbPath))
            cause = *problem;
        else
            cause = m_database ? sqlite3_errmsg(m_database) : sqlite3_errstr(rc);
        m_lastError = Error { rc, WorkingCopy::describeProblem(m_dbPath, cause) };
        sqlite3_close(m_database);
        m_database = nullptr;
        return rc;
    }
    sqlite3_busy_timeout(m_database, m_busyTimeoutMs);
    // Only a WAL is checkpointed on close, and this file never is one; the check costs a stat.
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    m_databaseChecked = true;
    return rc;
}

// SQLite sees another connection's change by the file's change counter, but not a file put in
// place by rename nor bytes written by anything else: the path must still name the file the
// connection has open (SQLite compares the inodes), and that file must look as we left it.
bool MyDB::connectionStillCurrent() const
{
    if (!m_databaseStamp || stampOf(m_dbPath) != m_databaseStamp)
        return false;
    int moved = 1;
    return sqlite3_file_control(m_database, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved == 0;
}

void MyDB::releaseDB()
{
    if (m_inTransaction || m_inSession)
        return;
    m_databaseChecked = false;
    m_databaseStamp.reset();
    if (m_database && !m_dropDatabase) {
        auto stamp = stampOf(m_dbPath);
        if (stamp && !isRecent(stamp->modifiedNs) && !isRecent(stamp->changedNs))
            m_databaseStamp = stamp;
    }
    if (!m_databaseStamp)
        closeConnection();
}

std::optional<MyDB::FileStamp> MyDB::stampOf(const std::filesystem::path& path)
{
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0)
        return std::nullopt;
    return FileStamp { static_cast<std::uint64_t>(now.st_dev), static_cast<std::uint64_t>(now.st_ino), now.st_size,
        nanoseconds(now.st_mtim), nanoseconds(now.st_ctim) };
}

void MyDB::closeConnection()
{
    finalizePrepared();
    if (m_database)
        sqlite3_close(m_database);
    m_database = nullptr;
    m_databaseChecked = false;
    m_dropDatabase = false;
    m_databaseStamp.reset();
}

// A query is prepared once for all its runs on the connection. Nothing when the text holds no
// statement or does not prepare.
MyDB::Prepared* MyDB::prepare(const std::string& statement, int& rc)
{
    rc = SQLITE_OK;
    TAMRIL_ASSERT(m_database);
    auto found = m_prepared.find(statement);
    if (found != m_prepared.end()) {
        // Kept statements die with their connection, and each run leaves its statement reset.
        TAMRIL_ASSERT(sqlite3_db_handle(found->second.handle) == m_database);
        TAMRIL_ASSERT(!sqlite3_stmt_busy(found->second.handle));
        return &found->second;
    }
    sqlite3_stmt* handle = nullptr;
    rc = sqlite3_prepare_v2(m_database, statement.c_str(), -1, &handle, nullptr);
    if (!handle)
        return nullptr;
    if (m_prepared.size() >= maxPrepared)
        finalizePrepared();
    Prepared& prepared = m_prepared[statement];
    prepared.handle = handle;
    TAMRIL_ASSERT(m_prepared.size() <= maxPrepared);
    return &prepared;
}

// A statement without rows or parameters, such as BEGIN, kept prepared like a query.
int MyDB::runPrepared(const std::string& statement)
{
    int rc = SQLITE_OK;
    Prepared* prepared = prepare(statement, rc);
    if (!prepared)
        return rc == SQLITE_OK ? SQLITE_MISUSE : rc;
    rc = sqlite3_step(prepared->handle);
    sqlite3_reset(prepared->handle);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void MyDB::finalizePrepared()
{
    for (auto& [text, prepared] : m_prepared)
        sqlite3_finalize(prepared.handle);
    m_prepared.clear();
}

void MyDB::fail(int rc)
{
    m_dropDatabase = true;
    if (m_database)
        m_lastError = Error { rc, std::string(sqlite3_errmsg(m_database)) + " (in " + m_dbPath.string() + ")" };
    else if (!m_lastError)
        m_lastError = Error { rc, sqlite3_errstr(rc) };
    if (isBusy(rc))
        m_lastError->message = DatabaseLock::lockedMessage(m_dbPath, m_busyTimeoutMs * m_lockAttempts);
}

// Outside a transaction a statement can be run again as a whole: after a lock, and once after
// the working copy was found damaged and replaced.
bool MyDB::shouldRetry(int rc, int attempt)
{
    if (m_inTransaction) {
        m_damagedInTransaction = m_damagedInTransaction || isDamage(rc);
        return false;
    }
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
    ++m_replacements;
    closeConnection();
    m_ready = WorkingCopy(m_dbPath, m_resourcesDirectory / m_fileName).replaceDamaged();
    return m_ready;
}

int MyDB::runOnce(const std::string& statement, const Parameters& parameters, Rows& rows, bool& readOnly)
{
    rows.clear();
    int rc = loadDB();
    if (rc != SQLITE_OK) {
        releaseDB();
        return rc;
    }
    {
        Prepared* prepared = prepare(statement, rc);
        sqlite3_stmt* handle = prepared ? prepared->handle : nullptr;
        bool bound = bind(handle, parameters);
        if (rc == SQLITE_OK && !bound)
            rc = SQLITE_RANGE;
        // Named after the first step: a statement kept prepared is prepared again there when the
        // schema changed since, and its columns may have changed with it. Otherwise the names
        // found at its last run still hold.
        const std::vector<int>* order = nullptr;
        const auto nameColumns = [&] {
            static const Prepared none;
            const Prepared* named = prepared ? prepared : &none;
            if (prepared) {
                const int prepares = sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_REPREPARE, 0);
                if (prepared->prepares != prepares) {
                    prepared->prepares = prepares;
                    prepared->columns.clear();
                    for (int i = 0; i < sqlite3_column_count(handle); ++i) {
                        const char* name = sqlite3_column_name(handle, i);
                        prepared->columns.emplace_back(name ? name : "");
                    }
                    prepared->order = sortedColumns(prepared->columns);
                }
            }
            if (m_columnList != named->columns)
                m_columnList = named->columns;
            // A row's cells are read by these indexes into the columns the statement has now.
            TAMRIL_ASSERT(std::all_of(named->order.begin(), named->order.end(),
                [&](int i) { return i >= 0 && static_cast<size_t>(i) < named->columns.size(); }));
            TAMRIL_ASSERT(!prepared || static_cast<int>(named->columns.size()) == sqlite3_column_count(handle));
            order = &named->order;
        };
        readOnly = !handle || sqlite3_stmt_readonly(handle);
        if (rc == SQLITE_OK)
            rc = SQLITE_DONE;
        bool named = false;
        while (handle && bound && (rc = sqlite3_step(handle)) == SQLITE_ROW) {
            if (!named) {
                nameColumns();
                named = true;
            }
            Row row;
            for (int i : *order) {
                std::string value;
                switch (sqlite3_column_type(handle, i)) {
                case SQLITE_INTEGER:
                    value = std::to_string(sqlite3_column_int(handle, i));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    if (auto text = sqlite3_column_text(handle, i))
                        value.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(handle, i)));
                }
                row.emplace_hint(row.end(), m_columnList[i], std::move(value));
            }
            rows.push_back(std::move(row));
        }
        if (!named)
            nameColumns();
        if (rc != SQLITE_DONE)
            fail(rc);
        if (m_inTransaction && rc != SQLITE_DONE && handle && !readOnly)
            m_transactionFailed = true;
        if (handle) {
            sqlite3_reset(handle);
            sqlite3_clear_bindings(handle);
        }
    }
    releaseDB();
    return rc;
}

Rows MyDB::run(const std::string& statement, const Parameters& parameters)
{
    Rows rows;
    m_lastError.reset();
    for (int attempt = 1;; ++attempt) {
        bool readOnly = true;
        int rc = runOnce(statement, parameters, rows, readOnly);
        if (rc == SQLITE_DONE)
            return rows;
        if (shouldRetry(rc, attempt)) {
            m_lastError.reset();
            continue;
        }
        // The rows read before a failure are kept, as they always were. A working copy that
        // set-up could not put in place was said, with its cause: not again with another.
        if (m_lastError && rc == SQLITE_CANTOPEN && m_setUpFailed)
            return rows;
        if (m_lastError && rc == SQLITE_CANTOPEN)
            Notices::post({ m_lastError->message, "پایگاه داده خوانده نشد:\n" + m_lastError->message, true });
        else if (readOnly && m_lastError)
            Notices::post({ "could not read the data: " + m_lastError->message,
                "داده‌ها خوانده نشد:\n" + m_lastError->message, true });
        return rows;
    }
}

std::optional<std::string> MyDB::ExecuteScaler(const std::string& statement, const Parameters& parameters)
{
    auto rows = run(statement, parameters);
    if (rows.empty() || m_columnList.empty())
        return std::nullopt;
    return getValue(rows, 0, m_columnList[0]);
}

int MyDB::nonQueryOnce(const std::string& statement)
{
    int rc = loadDB();
    if (rc != SQLITE_OK) {
        if (m_lastError)
            DiagnosticLog::line(m_lastError->message);
        releaseDB();
        return rc;
    }
    {
        Statement prepared;
        rc = sqlite3_prepare_v2(m_database, statement.c_str(), -1, &prepared.handle, nullptr);
        if (rc != SQLITE_OK) {
            DiagnosticLog::line(sqlite3_errmsg(m_database));
            fail(rc);
        } else if (!prepared.handle) {
            // An empty text prepares to no statement: nothing ran, and there is no error to say.
            rc = SQLITE_MISUSE;
        } else {
            rc = sqlite3_step(prepared.handle);
            if (rc != SQLITE_DONE && rc != SQLITE_ROW)
                fail(rc);
            m_changes = rc == SQLITE_DONE ? sqlite3_changes(m_database) : 0;
        }
        if (m_inTransaction) {
            if (rc != SQLITE_DONE)
                m_transactionFailed = true;
            else if (startsWithInsert(sqlite3_sql(prepared.handle)) && sqlite3_changes(m_database) > 0)
                m_lastInsertRowId = sqlite3_last_insert_rowid(m_database);
        }
    }
    releaseDB();
    return rc;
}

bool MyDB::ExecuteNonQuery(const std::string& statement)
{
    m_lastError.reset();
    m_changes = 0;
    for (int attempt = 1;; ++attempt) {
        int rc = nonQueryOnce(statement);
        if (rc == SQLITE_DONE)
            return true;
        if (m_lastError && shouldRetry(rc, attempt)) {
            m_lastError.reset();
            continue;
        }
        return false;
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

bool MyDB::inTransaction(const std::function<bool()>& body)
{
    if (m_inTransaction)
        return body() && !m_transactionFailed;
    m_lastInsertRowId.reset();
    m_lastError.reset();
    for (int attempt = 1;; ++attempt) {
        int rc = loadDB();
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            break;
        fail(rc);
        releaseDB();
        if (!shouldRetry(rc, attempt))
            return false;
        m_lastError.reset();
    }
    m_inTransaction = true;
    m_transactionFailed = false;
    m_damagedInTransaction = false;
    bool commit = false;
    try {
        commit = body() && !m_transactionFailed;
    } catch (...) {
        finishTransaction(false);
        throw;
    }
    return finishTransaction(commit);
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
    m_inSession = false;
    releaseDB();
}

void MyDB::inSnapshot(const std::function<void()>& body)
{
    Snapshot snapshot(*this);
    body();
}

MyDB::Snapshot::Snapshot(MyDB& db)
{
    if (db.m_inTransaction || db.m_inSession)
        return;
    m_db = &db;
    db.m_inSession = true;
    // Without the transaction every statement is still read correctly, each on its own.
    m_begun = db.loadDB() == SQLITE_OK && db.runPrepared("BEGIN") == SQLITE_OK;
}

MyDB::Snapshot::~Snapshot()
{
    if (!m_db)
        return;
    // Nothing was written, so ending it either way releases the same lock.
    if (m_begun && m_db->runPrepared("COMMIT") != SQLITE_OK)
        m_db->runPrepared("ROLLBACK");
    m_db->m_inSession = false;
    m_db->releaseDB();
}

bool MyDB::finishTransaction(bool commit)
{
    bool committed = false;
    if (commit) {
        int rc = sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr);
        committed = rc == SQLITE_OK;
        if (!committed)
            fail(rc);
    }
    if (!committed) {
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        m_lastInsertRowId.reset();
    }
    m_inTransaction = false;
    releaseDB();
    // Its changes are lost with it; what the user had before is carried into the new copy.
    if (m_damagedInTransaction)
        replaceDamaged();
    m_damagedInTransaction = false;
    return committed;
}

std::optional<std::int64_t> MyDB::lastInsertRowId() const
{
    return m_lastInsertRowId;
}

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
