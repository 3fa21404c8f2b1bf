#include "FuzzInput.h"
#include "store/MyDB.h"

#include <algorithm>
#include <sqlite3.h>

using tamril::MyDB;

// A quoted text is one SQL text literal whatever it holds: the statement around it ends where it
// should, and SQLite reads the literal back as the text (without its NUL bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sqlite3* database = [] {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        return db;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string statement = "SELECT " + MyDB::quote(text) + ", 1";

    sqlite3_stmt* query = nullptr;
    const char* tail = nullptr;
    FUZZ_EXPECT(sqlite3_prepare_v2(database, statement.c_str(), -1, &query, &tail) == SQLITE_OK);
    FUZZ_EXPECT(query != nullptr && *tail == '\0');
    FUZZ_EXPECT(sqlite3_column_count(query) == 2);
    FUZZ_EXPECT(sqlite3_step(query) == SQLITE_ROW);
    std::string expected = text;
    expected.erase(std::remove(expected.begin(), expected.end(), '\0'), expected.end());
    std::string read(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), sqlite3_column_bytes(query, 0));
    FUZZ_EXPECT(read == expected);
    FUZZ_EXPECT(sqlite3_column_int(query, 1) == 1);
    sqlite3_finalize(query);
    return 0;
}
