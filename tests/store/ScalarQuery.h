#pragma once

#include <sqlite3.h>

#include <filesystem>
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

}
