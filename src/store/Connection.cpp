#include "store/Connection.h"

#include "store/StoreMessages.h"
#include "store/WorkingCopy.h"

#include <sqlite3.h>

#include <ctime>

#include <sys/stat.h>

namespace tamril {

namespace {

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

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}

Connection::Connection(std::filesystem::path path)
    : m_path(std::move(path))
{
}

Result<void> Connection::open(int busyTimeoutMs)
{
    close();
    // No mutex: like the gateway that keeps it, the connection is used by one thread at a time.
    int rc = sqlite3_open_v2(m_path.c_str(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string cause;
        if (!fileExists(m_path))
            cause = StoreMessages::missing();
        else if (auto problem = WorkingCopy::fileProblem(m_path))
            cause = *problem;
        else
            cause = m_database ? sqlite3_errmsg(m_database) : sqlite3_errstr(rc);
        sqlite3_close(m_database);
        m_database = nullptr;
        return Error { rc, WorkingCopy::describeProblem(m_path, cause) };
    }
    sqlite3_busy_timeout(m_database, busyTimeoutMs);
    // Only a WAL is checkpointed on close, and this file never is one; the check costs a stat.
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return {};
}

// SQLite compares the inodes for a file moved; the stamp catches a file rewritten in place.
bool Connection::stillCurrent() const
{
    if (!m_database || !m_stamp || stampOf(m_path) != m_stamp)
        return false;
    int moved = 1;
    return sqlite3_file_control(m_database, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved == 0;
}

void Connection::release(bool drop)
{
    m_stamp.reset();
    if (m_database && !drop) {
        auto stamp = stampOf(m_path);
        if (stamp && !isRecent(stamp->modifiedNs) && !isRecent(stamp->changedNs))
            m_stamp = stamp;
    }
    if (!m_stamp)
        close();
}

void Connection::close()
{
    m_statements.clear();
    if (m_database)
        sqlite3_close(m_database);
    m_database = nullptr;
    m_stamp.reset();
}

void Connection::setBusyTimeout(int busyTimeoutMs)
{
    if (m_database)
        sqlite3_busy_timeout(m_database, busyTimeoutMs);
}

std::optional<Connection::FileStamp> Connection::stampOf(const std::filesystem::path& path)
{
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0)
        return std::nullopt;
    return FileStamp { static_cast<std::uint64_t>(now.st_dev), static_cast<std::uint64_t>(now.st_ino), now.st_size,
        nanoseconds(now.st_mtim), nanoseconds(now.st_ctim) };
}

}
