#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tamril::test {

// The first column of the first row of a query on the database file at `path`, or "<none>", on
// a connection of its own. One that may write rolls back what a writer killed midway left in the
// journal; a read-only one fails on it.
inline std::string scalarIn(const std::filesystem::path& path, const std::string& sql, bool mayWrite = false)
{
    sqlite3* db = nullptr;
    std::string result = "<none>";
    if (sqlite3_open_v2(path.c_str(), &db, mayWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            auto text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Statements on the database file at `path` (made if missing), as another program would run
// them; throws when one fails.
inline void executeIn(const std::filesystem::path& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.string());
    }
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + error + " in " + sql);
}

}
