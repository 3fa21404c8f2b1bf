#pragma once

#include "store/Row.h"

#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tamril {

// The queries kept prepared on one connection, each with its column names as its last run found
// them: preparing costs more than most of the reads that use them. Finalized with the connection.
class StatementCache {
public:
    // Statements whose text carries their values would otherwise pile up on a kept connection.
    static constexpr size_t capacity = 64;

    struct Prepared {
        sqlite3_stmt* handle { nullptr };
        std::vector<std::string> columns;
        std::vector<int> order; // of columns, by name
        int prepares { -1 };    // SQLite's count of preparing it again when it was named

        // Names the columns after the first step: a statement kept prepared is prepared again
        // there when the schema changed since, and its columns may have changed with it.
        void nameColumns();
        // The current row, each column by its name; of columns that share a name, the last.
        Row row() const;
    };

    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement of `text` on `database`, prepared once for all its runs there. Nothing when
    // the text holds no statement or does not prepare (`rc` says which).
    Prepared* prepare(sqlite3* database, const std::string& text, int& rc);
    // A statement without rows or parameters, such as BEGIN, kept prepared like a query.
    int run(sqlite3* database, const std::string& text);
    void clear();

private:
    std::unordered_map<std::string, Prepared> m_prepared;
};

}
