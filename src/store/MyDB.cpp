#include "store/MyDB.h"

#include "store/Migrations.h"
#include "store/Paths.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tamril {

namespace {

// The window and the background agent share the file; a momentary lock is waited out.
constexpr int busyTimeoutMs = 2000;

// SQLite keeps a rollback journal or WAL beside the file; a stale one must never be applied
// to a different database put in place under the same name.
constexpr const char* companionSuffixes[] = { "-journal", "-wal", "-shm" };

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

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix)
{
    return path.string() + suffix;
}

std::string timestamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Moves the file and its journal files to "<name>.broken-<date>-<time>" (with a counter when that
// name is taken), so nothing the user had is ever lost.
void setAside(const std::filesystem::path& path)
{
    std::string suffix = ".broken-" + timestamp();
    for (int n = 1; fileExists(withSuffix(path, suffix)); ++n)
        suffix = ".broken-" + timestamp() + "-" + std::to_string(n);
    const auto move = [&](const std::string& companion) {
        auto from = withSuffix(path, companion);
        if (!fileExists(from))
            return;
        auto to = withSuffix(path, suffix + companion);
        std::error_code error;
        std::filesystem::rename(from, to, error);
        if (error)
            std::fprintf(stderr, "MyDB: could not set %s aside: %s\n", from.c_str(), error.message().c_str());
        else
            std::fprintf(stderr, "MyDB: set %s aside as %s\n", from.c_str(), to.c_str());
    };
    move("");
    for (const char* companion : companionSuffixes)
        move(companion);
}

bool copyBytes(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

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
    putWorkingCopyInPlace();
    migrateWorkingCopy();
}

MyDB::~MyDB()
{
    finalizePrepared();
    if (m_database)
        sqlite3_close(m_database);
}

bool MyDB::isExist() const
{
    return fileExists(m_dbPath);
}

void MyDB::putWorkingCopyInPlace()
{
    std::error_code error;
    std::filesystem::create_directories(m_dbPath.parent_path(), error);
    if (error)
        std::fprintf(stderr, "MyDB: could not create %s: %s\n", m_dbPath.parent_path().c_str(), error.message().c_str());
    if (isExist()) {
        if (isUsable())
            return;
        setAside(m_dbPath);
    } else {
        for (const char* companion : companionSuffixes) {
            if (fileExists(withSuffix(m_dbPath, companion))) {
                setAside(m_dbPath);
                break;
            }
        }
    }
    copyDB();
}

// A working copy of an earlier version keeps the user's rows and gains what this version adds.
void MyDB::migrateWorkingCopy()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutMs);
        if (auto error = Migrations::migrate(db))
            std::fprintf(stderr, "MyDB: %s: %s\n", m_dbPath.c_str(), error->c_str());
    }
    sqlite3_close(db);
}

// Only a file that SQLite positively rejects, or that lacks tStates, counts as broken: a busy or
// unreadable file may well be a good working copy, and is left alone. Read-write, because a
// read-only connection refuses to play back a leftover journal and so can't judge the file.
bool MyDB::isUsable() const
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    bool usable = true;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutMs);
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tStates'", -1,
            &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            usable = rc == SQLITE_ROW || (rc != SQLITE_DONE && rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT);
        } else {
            usable = rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT;
        }
        sqlite3_finalize(statement);
    } else {
        usable = rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT;
    }
    sqlite3_close(db);
    return usable;
}

// Copies to a temporary file in the same folder and links it into place, so the working copy is
// either whole or absent, and one that appeared meanwhile (another process) is not replaced.
bool MyDB::copyDB()
{
    auto shipped = m_resourcesDirectory / m_fileName;
    int from = ::open(shipped.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        std::fprintf(stderr, "MyDB: no shipped copy at %s: %s\n", shipped.c_str(), std::strerror(errno));
        return false;
    }
    std::string temporary = withSuffix(m_dbPath.parent_path() / ("." + m_fileName), ".XXXXXX").string();
    int to = ::mkstemp(temporary.data());
    if (to < 0) {
        std::fprintf(stderr, "MyDB: could not write in %s: %s\n", m_dbPath.parent_path().c_str(), std::strerror(errno));
        ::close(from);
        return false;
    }
    bool ok = copyBytes(from, to) && ::fchmod(to, 0644) == 0 && ::fsync(to) == 0;
    ::close(from);
    ok = ::close(to) == 0 && ok;
    if (ok) {
        if (::link(temporary.c_str(), m_dbPath.c_str()) != 0 && errno != EEXIST) {
            // Some file systems have no hard links; rename is atomic too.
            ok = ::rename(temporary.c_str(), m_dbPath.c_str()) == 0;
        }
    }
    if (!ok)
        std::fprintf(stderr, "MyDB: could not copy %s to %s: %s\n", shipped.c_str(), m_dbPath.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return ok;
}

int MyDB::loadDB()
{
    if ((m_inTransaction || m_inSession) && m_database)
        return SQLITE_OK;
    if (m_database) {
        finalizePrepared();
        sqlite3_close(m_database);
        m_database = nullptr;
    }
    // Never SQLITE_OPEN_CREATE: a missing working copy must not turn into an empty database.
    // No mutex: a connection lives within one call on one thread.
    int rc = sqlite3_open_v2(m_dbPath.c_str(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (m_database) {
        sqlite3_busy_timeout(m_database, busyTimeoutMs);
        // Only a WAL is checkpointed on close, and this file never is one; the check costs a stat.
        sqlite3_db_config(m_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return rc;
}

void MyDB::closeDB()
{
    if (m_inTransaction || m_inSession)
        return;
    finalizePrepared();
    sqlite3_close(m_database);
    m_database = nullptr;
}

// Outside a session a statement is prepared for one run; inside one, once for all its runs.
sqlite3_stmt* MyDB::prepare(const std::string& statement, bool& cached)
{
    cached = m_inTransaction || m_inSession;
    if (cached) {
        auto found = m_prepared.find(statement);
        if (found != m_prepared.end())
            return found->second;
    }
    sqlite3_stmt* handle = nullptr;
    sqlite3_prepare_v2(m_database, statement.c_str(), -1, &handle, nullptr);
    if (!handle)
        cached = false;
    else if (cached)
        m_prepared.emplace(statement, handle);
    return handle;
}

void MyDB::finalizePrepared()
{
    for (auto& [text, handle] : m_prepared)
        sqlite3_finalize(handle);
    m_prepared.clear();
}

Rows MyDB::run(const std::string& statement, const Parameters& parameters)
{
    Rows rows;
    if (loadDB() != SQLITE_OK) {
        closeDB();
        return rows;
    }
    {
        bool cached = false;
        sqlite3_stmt* handle = prepare(statement, cached);
        Statement owned { cached ? nullptr : handle };
        bool bound = bind(handle, parameters);
        int columns = sqlite3_column_count(handle);
        m_columnList.clear();
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(handle, i);
            m_columnList.emplace_back(name ? name : "");
        }
        int rc = SQLITE_DONE;
        while (handle && bound && (rc = sqlite3_step(handle)) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < columns; ++i) {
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
                row[m_columnList[i]] = std::move(value);
            }
            rows.push_back(std::move(row));
        }
        if (m_inTransaction && rc != SQLITE_DONE && handle && !sqlite3_stmt_readonly(handle))
            m_transactionFailed = true;
        if (cached) {
            sqlite3_reset(handle);
            sqlite3_clear_bindings(handle);
        }
    }
    closeDB();
    return rows;
}

std::optional<std::string> MyDB::ExecuteScaler(const std::string& statement, const Parameters& parameters)
{
    auto rows = run(statement, parameters);
    if (rows.empty() || m_columnList.empty())
        return std::nullopt;
    return getValue(rows, 0, m_columnList[0]);
}

bool MyDB::ExecuteNonQuery(const std::string& statement)
{
    loadDB();
    if (!m_database)
        return false;
    int rc;
    {
        Statement prepared;
        if (sqlite3_prepare_v2(m_database, statement.c_str(), -1, &prepared.handle, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_database));
        rc = sqlite3_step(prepared.handle);
        if (m_inTransaction) {
            if (rc != SQLITE_DONE)
                m_transactionFailed = true;
            else if (startsWithInsert(sqlite3_sql(prepared.handle)) && sqlite3_changes(m_database) > 0)
                m_lastInsertRowId = sqlite3_last_insert_rowid(m_database);
        }
    }
    closeDB();
    return rc == SQLITE_DONE;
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
    if (loadDB() != SQLITE_OK) {
        closeDB();
        return false;
    }
    if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        closeDB();
        return false;
    }
    m_inTransaction = true;
    m_transactionFailed = false;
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
        closeDB();
        throw;
    }
    m_inSession = false;
    closeDB();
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
    m_begun = db.loadDB() == SQLITE_OK && sqlite3_exec(db.m_database, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

MyDB::Snapshot::~Snapshot()
{
    if (!m_db)
        return;
    // Nothing was written, so ending it either way releases the same lock.
    if (m_begun && sqlite3_exec(m_db->m_database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db->m_database, "ROLLBACK", nullptr, nullptr, nullptr);
    m_db->m_inSession = false;
    m_db->closeDB();
}

bool MyDB::finishTransaction(bool commit)
{
    bool committed = commit && sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed) {
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        m_lastInsertRowId.reset();
    }
    m_inTransaction = false;
    closeDB();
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
