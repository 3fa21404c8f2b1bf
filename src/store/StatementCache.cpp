/*
 * Keeps compiled SQLite statements in a map keyed by their SQL text, so that running the same text
 * again skips the compile. A run goes through prepare, which finds or compiles the statement, then
 * steps and resets it. Reading rows relies on nameColumns having brought the column names and
 * their sorted order up to date before row uses them.
 */
#include "store/StatementCache.h"

#include "base/Assert.h"

#include <sqlite3.h>

#include <algorithm>

namespace tamril {

namespace {

// The columns in the order of their names, so that each row is built without searching it; of
// columns that share a name only the last, whose value a row keeps.
std::vector<int> sortedColumns(const std::vector<std::string>& names)
{
    std::vector<int> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Stability keeps equal names in column order, so the last of a run is the rightmost: names b,
    // a, b sort to 1, 0, 2 and leave 1, 2.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
    std::vector<int> kept;
    kept.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + 1 == order.size() || names[order[i]] != names[order[i + 1]])
            kept.push_back(order[i]);
    }
    return kept;
}

}

void StatementCache::Prepared::nameColumns()
{
    // SQLite recompiles a statement by itself when the schema changes, which can alter its
    // columns; the count, read without resetting it, shows when the names are stale.
    const int now = sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (prepares != now) {
        prepares = now;
        columns.clear();
        for (int i = 0; i < sqlite3_column_count(handle); ++i) {
            const char* name = sqlite3_column_name(handle, i);
            columns.emplace_back(name ? name : "");
        }
        order = sortedColumns(columns);
    }
    // A row's cells are read by these indexes into the columns the statement has now.
    TAMRIL_ASSERT(std::all_of(order.begin(), order.end(),
        [&](int i) { return i >= 0 && static_cast<size_t>(i) < columns.size(); }));
    TAMRIL_ASSERT(static_cast<int>(columns.size()) == sqlite3_column_count(handle));
}

Row StatementCache::Prepared::row() const
{
    Row row;
    for (int i : order) {
        std::string value;
        switch (sqlite3_column_type(handle, i)) {
        case SQLITE_INTEGER:
            value = std::to_string(sqlite3_column_int(handle, i));
            break;
        case SQLITE_NULL:
            break;
        default:
            // The text call comes first because it may convert the value, and the byte count then
            // measures the converted form. A NULL cell ends up as an empty string.
            if (auto text = sqlite3_column_text(handle, i))
                value.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(handle, i)));
        }
        // Names arrive in ascending order, so the end is the right hint.
        row.emplace_hint(row.end(), columns[static_cast<size_t>(i)], std::move(value));
    }
    return row;
}

StatementCache::Prepared* StatementCache::prepare(sqlite3* database, const std::string& text, int& rc)
{
    rc = SQLITE_OK;
    TAMRIL_ASSERT(database);
    auto found = m_prepared.find(text);
    if (found != m_prepared.end()) {
        // Kept statements die with their connection, and each run leaves its statement reset.
        TAMRIL_ASSERT(sqlite3_db_handle(found->second.handle) == database);
        TAMRIL_ASSERT(!sqlite3_stmt_busy(found->second.handle));
        return &found->second;
    }
    sqlite3_stmt* handle = nullptr;
    rc = sqlite3_prepare_v2(database, text.c_str(), -1, &handle, nullptr);
    // Text holding no statement, such as a lone comment, gives no handle yet leaves rc at
    // SQLITE_OK; run reports that as SQLITE_MISUSE.
    if (!handle)
        return nullptr;
    // A full cache is emptied whole, before the new entry goes in, so pointers returned earlier
    // die here.
    if (m_prepared.size() >= capacity)
        clear();
    Prepared& prepared = m_prepared[text];
    prepared.handle = handle;
    TAMRIL_ASSERT(m_prepared.size() <= capacity);
    return &prepared;
}

int StatementCache::run(sqlite3* database, const std::string& text)
{
    int rc = SQLITE_OK;
    Prepared* prepared = prepare(database, text, rc);
    if (!prepared)
        return rc == SQLITE_OK ? SQLITE_MISUSE : rc;
    rc = sqlite3_step(prepared->handle);
    // Resetting at once, even after an error, keeps the statement from being busy at its next
    // lookup.
    sqlite3_reset(prepared->handle);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void StatementCache::clear()
{
    for (auto& [text, prepared] : m_prepared)
        sqlite3_finalize(prepared.handle);
    m_prepared.clear();
}

}
