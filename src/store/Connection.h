#pragma once

#include "base/Result.h"
#include "store/StatementCache.h"

#include <cstdint>
#include <filesystem>
#include <optional>

struct sqlite3;

namespace tamril {

// The connection to the working copy, kept between calls while the path still names the file it
// has open, unchanged since our last statement. SQLite itself sees other connections' changes by
// the file's change counter, but not a file put in place by rename nor bytes written by anything
// else; otherwise the file is opened afresh. Between calls it holds no lock and no transaction.
class Connection {
public:
    explicit Connection(std::filesystem::path path);
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_database; }
    bool isOpen() const { return m_database != nullptr; }
    StatementCache& statements() { return m_statements; }

    // Opens the file for reading and writing, never creating it: a missing working copy must not
    // turn into an empty database. The error names the file and the cause.
    Result<void> open(int busyTimeoutMs);
    // Whether the path still names the file open, and that file looks as our last statement left it.
    bool stillCurrent() const;
    // The end of a call: kept for the next one with the file's stamp, or closed when the stamp
    // can't be told from a later change, or when `drop` (a failure may leave the connection in
    // a state a fresh one would not have).
    void release(bool drop);
    void close();
    void setBusyTimeout(int busyTimeoutMs);

private:
    // The file's identity and last change, as stat() gives them.
    struct FileStamp {
        std::uint64_t device { 0 };
        std::uint64_t inode { 0 };
        std::int64_t size { 0 };
        std::int64_t modifiedNs { 0 };
        std::int64_t changedNs { 0 };
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    static std::optional<FileStamp> stampOf(const std::filesystem::path& path);

    std::filesystem::path m_path;
    sqlite3* m_database { nullptr };
    // The file as our last statement left it; nothing when that can't be told from a later change.
    std::optional<FileStamp> m_stamp;
    StatementCache m_statements;
};

}
