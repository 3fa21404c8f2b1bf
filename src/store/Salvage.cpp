#include "store/Salvage.h"

#include "calendar/Utility.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace tamril {

namespace {

// What the user made, table by table, in the order it is carried. A table that a later version
// adds for the user's own rows is listed here too; its rows are carried with the columns both
// copies have, so a copy of an older version gives what it holds.
struct Carried {
    const char* table;
    // Which rows are the user's; {shipped} stands for the highest StateID of the shipped file.
    const char* where;
    // The table's key: read in its order, so that a read from the other end seeks past a bad page.
    const char* key;
    // The settings: the fresh copy's one row is updated with the user's, not added to.
    bool singleRow;
    const char* label;
    const char* persianLabel;
};

constexpr Carried carried[] = {
    { "tStates", "StateID > {shipped}", "StateID", false, "created cities", "شهرهای ساخته‌شده" },
    { "tTimes", "StateID > {shipped} AND Date = 14000101", "StateID, Date", false, "the offsets of created cities",
        "اختلاف زمان شهرهای ساخته‌شده" },
    { "tCoordinates", "StateID > {shipped}", "StateID", false, "the places of created cities",
        "مختصات شهرهای ساخته‌شده" },
    { "tSelectedStates", "1", "StateID", false, "selected cities", "شهرهای انتخاب‌شده" },
    { "tSetting", "1", "rowid", true, "the reminder settings", "تنظیمات یادآوری" },
};

constexpr char magic[] = "SQLite format 3";
constexpr size_t maximumImage = size_t { 1 } << 30;

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using Value = std::unique_ptr<sqlite3_value, ValueFree>;

struct Connection {
    sqlite3* db { nullptr };
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* handle { nullptr };
    Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &handle, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

std::string identifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string descending(const std::string& key)
{
    return replaced(key, ",", " DESC,") + " DESC";
}

void put16(std::string& image, size_t at, unsigned value)
{
    image[at] = static_cast<char>((value >> 8) & 0xFF);
    image[at + 1] = static_cast<char>(value & 0xFF);
}

void put32(std::string& image, size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i)
        image[at + static_cast<size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// The header fields that must hold fixed or consistent values for SQLite to read the file at
// all; a header overwritten by something else is rebuilt around the page size tried.
std::string mended(const std::string& bytes, unsigned pageSize, unsigned char reserved)
{
    std::string image = bytes;
    size_t pages = image.size() / pageSize;
    // A file cut short keeps its schema, which names pages past the cut: they are read as empty,
    // so that only the tables on them fail, not the whole file.
    size_t stated = (static_cast<size_t>(static_cast<unsigned char>(bytes[28])) << 24)
        | (static_cast<size_t>(static_cast<unsigned char>(bytes[29])) << 16)
        | (static_cast<size_t>(static_cast<unsigned char>(bytes[30])) << 8) | static_cast<unsigned char>(bytes[31]);
    if (stated > pages && stated * pageSize <= maximumImage)
        pages = stated;
    image.resize(pages * pageSize);
    std::memcpy(image.data(), magic, sizeof magic);
    put16(image, 16, pageSize == 65536 ? 1 : pageSize);
    image[18] = 1; // read and written as a rollback-journal file, whatever it was
    image[19] = 1;
    image[20] = static_cast<char>(reserved);
    image[21] = 64;
    image[22] = 32;
    image[23] = 32;
    put32(image, 28, static_cast<unsigned>(pages));
    std::memcpy(image.data() + 92, image.data() + 24, 4); // the size above counts
    return image;
}

bool schemaReadable(sqlite3* db)
{
    Statement statement(db, "SELECT COUNT(*) FROM sqlite_master");
    return statement.handle && sqlite3_step(statement.handle) == SQLITE_ROW;
}

bool openImage(Connection& connection, const std::string& image)
{
    sqlite3_close(connection.db);
    connection.db = nullptr;
    if (sqlite3_open_v2(":memory:", &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!buffer)
        return false;
    std::memcpy(buffer, image.data(), image.size());
    auto size = static_cast<sqlite3_int64>(image.size());
    return sqlite3_deserialize(connection.db, "main", buffer, size, size,
               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        == SQLITE_OK
        && schemaReadable(connection.db);
}

// The file's own page size first, then the usual ones.
bool openBroken(Connection& connection, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 512)
        return false;
    unsigned stated = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    stated = stated == 1 ? 65536 : stated;
    std::vector<unsigned> sizes;
    if (stated >= 512 && stated <= 65536 && (stated & (stated - 1)) == 0)
        sizes.push_back(stated);
    for (unsigned size : { 4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u })
        if (size != stated)
            sizes.push_back(size);
    auto reserved = static_cast<unsigned char>(bytes[20]);
    for (unsigned size : sizes) {
        if (bytes.size() < size)
            continue;
        if (openImage(connection, mended(bytes, size, reserved)))
            return true;
        if (reserved != 0 && openImage(connection, mended(bytes, size, 0)))
            return true;
    }
    return false;
}

struct Scanned {
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    bool present { false };
    bool complete { false };
};

std::string rowKey(const std::vector<Value>& row)
{
    std::string key;
    for (const auto& value : row) {
        key += std::to_string(sqlite3_value_type(value.get())) + ":";
        auto* bytes = static_cast<const char*>(sqlite3_value_blob(value.get()));
        key.append(bytes ? bytes : "", static_cast<size_t>(sqlite3_value_bytes(value.get())));
        key += '\x1f';
    }
    return key;
}

int readRows(sqlite3* db, const std::string& sql, Scanned& out, std::set<std::string>& seen)
{
    Statement statement(db, sql);
    if (!statement.handle)
        return sqlite3_errcode(db);
    int columns = sqlite3_column_count(statement.handle);
    if (out.columns.empty())
        for (int i = 0; i < columns; ++i)
            out.columns.emplace_back(sqlite3_column_name(statement.handle, i));
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        std::vector<Value> row;
        for (int i = 0; i < columns; ++i)
            row.emplace_back(sqlite3_value_dup(sqlite3_column_value(statement.handle, i)));
        if (seen.insert(rowKey(row)).second)
            out.rows.push_back(std::move(row));
    }
    return rc;
}

Scanned scan(sqlite3* db, const Carried& carried, const std::string& where)
{
    Scanned out;
    Statement present(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" + std::string(carried.table) + "'");
    out.present = present.handle && sqlite3_step(present.handle) == SQLITE_ROW;
    if (!out.present)
        return out;
    std::string select = "SELECT * FROM " + identifier(carried.table) + " WHERE " + where + " ORDER BY ";
    std::set<std::string> seen;
    out.complete = readRows(db, select + carried.key, out, seen) == SQLITE_DONE;
    if (!out.complete)
        readRows(db, select + descending(carried.key), out, seen);
    return out;
}

std::set<std::string> columnsOf(sqlite3* db, const std::string& table)
{
    std::set<std::string> names;
    Statement statement(db, "PRAGMA table_info(" + identifier(table) + ")");
    while (statement.handle && sqlite3_step(statement.handle) == SQLITE_ROW)
        names.emplace(reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 1)));
    return names;
}

int changesOf(sqlite3* db, const std::string& sql)
{
    Statement statement(db, sql);
    if (!statement.handle || sqlite3_step(statement.handle) != SQLITE_DONE)
        return 0;
    return sqlite3_changes(db);
}

std::string scalarOf(sqlite3* db, const std::string& sql)
{
    Statement statement(db, sql);
    if (!statement.handle || sqlite3_step(statement.handle) != SQLITE_ROW)
        return "";
    auto* text = sqlite3_column_text(statement.handle, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<std::string> namesOf(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> names;
    Statement statement(db, sql);
    while (statement.handle && sqlite3_step(statement.handle) == SQLITE_ROW) {
        auto* text = sqlite3_column_text(statement.handle, 0);
        names.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    return names;
}

// Rows written with the columns both copies have; the count of rows written.
int write(sqlite3* fresh, const Carried& carried, const Scanned& scanned)
{
    auto freshColumns = columnsOf(fresh, carried.table);
    std::vector<int> indexes;
    std::string names;
    std::string marks;
    std::string assignments;
    for (size_t i = 0; i < scanned.columns.size(); ++i) {
        if (!freshColumns.contains(scanned.columns[i]))
            continue;
        indexes.push_back(static_cast<int>(i));
        std::string column = identifier(scanned.columns[i]);
        names += (names.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    }
    if (indexes.empty() || scanned.rows.empty())
        return 0;
    std::string table = identifier(carried.table);
    bool update = carried.singleRow && scalarOf(fresh, "SELECT COUNT(*) FROM " + table) != "0";
    Statement statement(fresh, update ? "UPDATE " + table + " SET " + assignments
                                      : "INSERT OR REPLACE INTO " + table + " (" + names + ") VALUES (" + marks + ")");
    if (!statement.handle)
        return 0;
    int written = 0;
    for (const auto& row : scanned.rows) {
        sqlite3_reset(statement.handle);
        for (size_t i = 0; i < indexes.size(); ++i)
            sqlite3_bind_value(statement.handle, static_cast<int>(i + 1), row[static_cast<size_t>(indexes[i])].get());
        if (sqlite3_step(statement.handle) == SQLITE_DONE)
            ++written;
        if (carried.singleRow)
            break;
    }
    return written;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

const Carried* carriedTable(const std::string& name)
{
    for (const auto& c : carried)
        if (name == c.table)
            return &c;
    return nullptr;
}

}

Salvage::Report Salvage::carry(const std::filesystem::path& broken, const std::filesystem::path& fresh)
{
    Report report;
    for (const auto& c : carried)
        report.tables.push_back({ c.table });
    Connection source;
    report.readable = openBroken(source, broken);
    if (!report.readable)
        return report;
    Connection target;
    const auto failure = [&](Report& failed) {
        failed.failed = true;
        failed.failure = target.db ? sqlite3_errmsg(target.db) : "cannot open the fresh copy";
        return failed;
    };
    if (sqlite3_open_v2(fresh.c_str(), &target.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return failure(report);
    std::string shipped = scalarOf(target.db, "SELECT COALESCE(MAX(StateID), 0) FROM tStates");
    if (sqlite3_exec(target.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(report);

    bool offsetsComplete = true;
    for (size_t i = 0; i < std::size(carried); ++i) {
        const Carried& c = carried[i];
        Scanned scanned = scan(source.db, c, replaced(c.where, "{shipped}", shipped));
        Table& table = report.tables[i];
        table.present = scanned.present;
        table.complete = scanned.complete;
        table.rows = write(target.db, c, scanned);
        if (std::string(c.table) == "tTimes")
            offsetsComplete = scanned.complete;
    }
    // Offsets and selections of cities that were not carried would point at nothing.
    int orphans = changesOf(target.db, "DELETE FROM tTimes WHERE StateID > " + shipped
            + " AND StateID NOT IN (SELECT StateID FROM tStates)");
    bool withPlaces = !columnsOf(target.db, "tCoordinates").empty();
    if (withPlaces)
        changesOf(target.db, "DELETE FROM tCoordinates WHERE StateID NOT IN (SELECT StateID FROM tStates)");
    report.selectionDropped
        = changesOf(target.db, "DELETE FROM tSelectedStates WHERE StateID NOT IN (SELECT StateID FROM tStates)");
    for (auto& table : report.tables) {
        if (table.name == "tTimes")
            table.rows -= orphans;
        if (table.name == "tSelectedStates")
            table.rows -= report.selectionDropped;
    }
    // Positions lost (with the Ordering column) or shared are numbered afresh, 1 to n, in the
    // order they had, then by StateID; in two steps, so that no two rows share one meanwhile.
    changesOf(target.db, "WITH ranked AS (SELECT StateID AS id, ROW_NUMBER() OVER (ORDER BY Ordering IS NULL, "
                         "Ordering, StateID) AS n FROM tSelectedStates) "
                         "UPDATE tSelectedStates SET Ordering = -(SELECT n FROM ranked WHERE id = StateID) "
                         "WHERE (SELECT COUNT(DISTINCT Ordering) < COUNT(*) FROM tSelectedStates)");
    changesOf(target.db, "UPDATE tSelectedStates SET Ordering = -Ordering WHERE Ordering < 0");
    report.cities = namesOf(target.db, "SELECT Name FROM tStates WHERE StateID > " + shipped + " ORDER BY StateID");
    if (!offsetsComplete)
        report.citiesWithoutOffsets = namesOf(target.db, "SELECT Name FROM tStates WHERE StateID > " + shipped
                + " AND StateID NOT IN (SELECT StateID FROM tTimes WHERE Date = 14000101)"
                + (withPlaces ? " AND StateID NOT IN (SELECT StateID FROM tCoordinates)" : "") + " ORDER BY StateID");
    if (sqlite3_exec(target.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Report nothing;
        nothing.tables = std::vector<Table>(report.tables.size());
        for (size_t i = 0; i < report.tables.size(); ++i)
            nothing.tables[i].name = report.tables[i].name;
        nothing.readable = true;
        failure(nothing);
        sqlite3_exec(target.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return nothing;
    }
    return report;
}

std::string Salvage::Report::text() const
{
    if (!readable)
        return "Nothing could be read from it: the selected cities, created cities and reminder settings start afresh.";
    std::vector<std::string> restored;
    std::vector<std::string> unread;
    std::vector<std::string> lost;
    for (const auto& table : tables)
        if (table.name == "tSelectedStates" && table.rows > 0)
            restored.push_back(std::to_string(table.rows) + (table.rows == 1 ? " selected city" : " selected cities"));
    if (!cities.empty())
        restored.push_back(std::to_string(cities.size()) + (cities.size() == 1 ? " created city (" : " created cities (")
            + joined(cities, ", ") + ")");
    for (const auto& table : tables) {
        const Carried* c = carriedTable(table.name);
        std::string label = c ? c->label : table.name;
        if (table.name == "tSetting" && table.rows > 0)
            restored.push_back(label);
        else if (!c || (!std::string(c->where).starts_with("StateID") && table.name != "tSelectedStates" && table.rows > 0))
            restored.push_back(std::to_string(table.rows) + " rows of " + table.name);
        if (!table.present)
            unread.push_back(label + " (its table is missing)");
        else if (!table.complete)
            unread.push_back(label + (table.rows > 0 ? " (in part)" : ""));
    }
    if (selectionDropped > 0)
        lost.push_back(std::to_string(selectionDropped)
            + (selectionDropped == 1 ? " selected city whose city was lost" : " selected cities whose cities were lost"));
    for (const auto& name : citiesWithoutOffsets)
        lost.push_back(name + " without its offsets or place");
    std::string text = restored.empty() ? "Nothing of yours was restored." : "Restored: " + joined(restored, ", ") + ".";
    if (!unread.empty())
        text += " Could not be read: " + joined(unread, ", ") + ".";
    if (!lost.empty())
        text += " Not restored: " + joined(lost, ", ") + ".";
    return text;
}

std::string Salvage::Report::persianText() const
{
    if (!readable)
        return "چیزی از آن خوانده نشد؛ شهرهای انتخاب‌شده، شهرهای ساخته‌شده و تنظیمات یادآوری از نو آغاز می‌شوند.";
    std::vector<std::string> restored;
    std::vector<std::string> unread;
    for (const auto& table : tables)
        if (table.name == "tSelectedStates" && table.rows > 0)
            restored.push_back(Utility::ConvertToPersian(std::to_string(table.rows)) + " شهر انتخاب‌شده");
    if (!cities.empty())
        restored.push_back(Utility::ConvertToPersian(std::to_string(cities.size())) + " شهر ساخته‌شده (" + joined(cities, "، ") + ")");
    for (const auto& table : tables) {
        const Carried* c = carriedTable(table.name);
        std::string label = c ? c->persianLabel : table.name;
        if (table.name == "tSetting" && table.rows > 0)
            restored.push_back(label);
        if (!table.present || !table.complete)
            unread.push_back(label + (table.present && table.rows > 0 ? " (بخشی)" : ""));
    }
    if (selectionDropped > 0)
        unread.push_back(Utility::ConvertToPersian(std::to_string(selectionDropped)) + " شهر انتخاب‌شده");
    for (const auto& name : citiesWithoutOffsets)
        unread.push_back("اختلاف زمان یا مختصات " + name);
    std::string text = restored.empty() ? "چیزی بازیابی نشد." : "بازیابی شد: " + joined(restored, "، ") + ".";
    if (!unread.empty())
        text += "\nبازیابی نشد: " + joined(unread, "، ") + ".";
    return text;
}

}
