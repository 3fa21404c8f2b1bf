#include "store/Salvage.h"

#include "calendar/Utility.h"
#include "store/OffsetRow.h"
#include "store/PageWalk.h"
#include "store/StoreMessages.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace tamril {

namespace {

// What the user made, table by table, in the order it is carried. A table that a later version
// adds for the user's own rows is listed here too; its rows are carried with the columns both
// copies have, so a copy of an older version gives what it holds.
struct Carried {
    const char* table;
    // Which rows are the user's; {shipped} stands for the highest StateID of the shipped file,
    // {offsetRow} for the offset row's key.
    const char* where;
    // The table's key: read in its order, so that a read from the other end seeks past a bad page.
    const char* key;
    // The settings: the fresh copy's one row is updated with the user's, not added to.
    bool singleRow;
};

constexpr Carried carried[] = {
    { "tStates", "StateID > {shipped}", "StateID", false },
    { "tTimes", "StateID > {shipped} AND Date = {offsetRow}", "StateID, Date", false },
    { "tCoordinates", "StateID > {shipped}", "StateID", false },
    { "tSelectedStates", "1", "StateID", false },
    { "tSetting", "1", "rowid", true },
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

std::string whereOf(const Carried& carried, const std::string& shipped)
{
    return replaced(replaced(carried.where, "{shipped}", shipped), "{offsetRow}", OffsetRow::dateKey);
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
    // Only a size that its writer stamped (the version-valid-for number equals the change
    // counter) counts: random bytes there could ask for a gigabyte.
    size_t stated = (static_cast<size_t>(static_cast<unsigned char>(bytes[28])) << 24)
        | (static_cast<size_t>(static_cast<unsigned char>(bytes[29])) << 16)
        | (static_cast<size_t>(static_cast<unsigned char>(bytes[30])) << 8) | static_cast<unsigned char>(bytes[31]);
    if (stated > pages && stated * pageSize <= maximumImage && std::memcmp(bytes.data() + 24, bytes.data() + 92, 4) == 0)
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
    // The fields a reader refuses or misreads when they are out of place: no freelist (only
    // writers need it), this system's schema format and UTF-8 text, no auto-vacuum.
    put32(image, 32, 0);
    put32(image, 36, 0);
    if (unsigned format = static_cast<unsigned char>(image[47]); image.compare(44, 3, std::string(3, '\0')) != 0
        || format < 1 || format > 4)
        put32(image, 44, 4);
    put32(image, 52, 0);
    put32(image, 56, 1);
    put32(image, 64, 0);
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

struct Broken {
    std::string bytes;
    unsigned pageSize { 0 }; // that SQLite read it with, or the likeliest
    unsigned reserved { 0 };
};

// The page size whose pages most often start like a b-tree page.
unsigned likeliestPageSize(const std::string& bytes)
{
    unsigned best = 4096;
    size_t bestCount = 0;
    for (unsigned size = 512; size <= 65536; size *= 2) {
        size_t count = 0;
        for (size_t at = size; at < bytes.size(); at += size) {
            auto type = static_cast<unsigned char>(bytes[at]);
            count += type == 2 || type == 5 || type == 10 || type == 13;
        }
        // A smaller size sees every page of a larger one: it must find more to win.
        if (count * size > bestCount * best || (bestCount == 0 && count > 0)) {
            best = size;
            bestCount = count;
        }
    }
    return best;
}

// The file's own page size first, then the usual ones.
bool openBroken(Connection& connection, const std::filesystem::path& path, Broken& broken)
{
    std::ifstream in(path, std::ios::binary);
    broken.bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string& bytes = broken.bytes;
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
        // No reserved bytes first: this system never asks for them, and a wrong number read
        // from an overwritten header still opens the schema, then misreads every page.
        for (unsigned char tried : { static_cast<unsigned char>(0), reserved }) {
            if (openImage(connection, mended(bytes, size, tried))) {
                broken.pageSize = size;
                broken.reserved = tried;
                return true;
            }
            if (reserved == 0)
                break;
        }
    }
    broken.pageSize = sizes.front() == stated ? stated : likeliestPageSize(bytes);
    broken.reserved = reserved < broken.pageSize / 8 ? reserved : 0;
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
    if (!db)
        return out;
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

// What the page walk found of a table, in place of what SQLite read of a file that fails its
// check: SQLite follows a damaged cell index to wherever it points, and what it decodes there
// need not be a row, nor does a read without an error mean that every row was seen.
void useWalked(sqlite3* walked, const Carried& carried, const std::string& where, Scanned& out)
{
    Scanned found;
    std::set<std::string> seen;
    readRows(walked, "SELECT * FROM " + identifier(carried.table) + " WHERE " + where + " ORDER BY " + carried.key,
        found, seen);
    out.columns = std::move(found.columns);
    out.rows = std::move(found.rows);
}

// The table's columns, in their order.
std::vector<std::string> declaredColumns(sqlite3* db, const std::string& table)
{
    std::vector<std::string> names;
    Statement statement(db, "PRAGMA table_info(" + identifier(table) + ")");
    while (statement.handle && sqlite3_step(statement.handle) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 1)));
    return names;
}

bool validUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2))
            return false;
        std::uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2)
                return false;
            point = point << 6 | (next & 0x3F);
        }
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF))
            || (point >= 0xD800 && point <= 0xDFFF) || c == 0)
            return false;
        i += length;
    }
    return true;
}

// A carried table as the fresh copy declares it: what a record of it can hold.
struct Shape {
    struct Column {
        std::string name;
        char affinity { 'B' }; // SQLite's: Integer, Text, Real, Numeric or Blob (none)
        bool notNull { false };
        bool hasDefault { false };
    };
    std::string create;
    std::vector<Column> columns;
    bool withoutRowid { false };
    int alias { -1 }; // the INTEGER PRIMARY KEY column, stored as the rowid
    bool noNulls { false }; // the settings: every item this system writes is a number

    static char affinityOf(std::string type)
    {
        for (auto& c : type)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (type.find("INT") != std::string::npos)
            return 'I';
        if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos
            || type.find("TEXT") != std::string::npos)
            return 'T';
        if (type.empty() || type.find("BLOB") != std::string::npos)
            return 'B';
        if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos
            || type.find("DOUB") != std::string::npos)
            return 'R';
        return 'N';
    }

    static Shape of(sqlite3* db, const std::string& table)
    {
        Shape shape;
        {
            Statement create(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
            sqlite3_bind_text(create.handle, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            if (create.handle && sqlite3_step(create.handle) == SQLITE_ROW)
                if (auto* sql = sqlite3_column_text(create.handle, 0))
                    shape.create = reinterpret_cast<const char*>(sql);
        }
        std::string upper = shape.create;
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        shape.withoutRowid = upper.find("WITHOUT ROWID") != std::string::npos;
        Statement columns(db, "PRAGMA table_info(" + identifier(table) + ")");
        int keys = 0;
        int key = -1;
        while (columns.handle && sqlite3_step(columns.handle) == SQLITE_ROW) {
            Column column;
            column.name = reinterpret_cast<const char*>(sqlite3_column_text(columns.handle, 1));
            auto* type = sqlite3_column_text(columns.handle, 2);
            std::string declared = type ? reinterpret_cast<const char*>(type) : "";
            column.affinity = affinityOf(declared);
            column.notNull = sqlite3_column_int(columns.handle, 3) != 0;
            column.hasDefault = sqlite3_column_type(columns.handle, 4) != SQLITE_NULL;
            if (sqlite3_column_int(columns.handle, 5) > 0) {
                ++keys;
                if (sqlite3_strnicmp(declared.c_str(), "INTEGER", 8) == 0 && declared.size() == 7)
                    key = static_cast<int>(shape.columns.size());
            }
            shape.columns.push_back(std::move(column));
        }
        if (keys == 1 && !shape.withoutRowid)
            shape.alias = key;
        return shape;
    }

    // Whether a value of this storage class (its bytes, for text) is one the column stores.
    bool holds(const Column& column, int type, const std::string& bytes) const
    {
        switch (type) {
        case SQLITE_NULL:
            return !column.notNull && !noNulls;
        case SQLITE_INTEGER:
            return column.affinity != 'T';
        case SQLITE_FLOAT:
            return column.affinity == 'R' || column.affinity == 'N' || column.affinity == 'B';
        case SQLITE_TEXT:
            // This system writes UTF-8 only: anything else is not a row of its.
            return (column.affinity == 'T' || column.affinity == 'N' || column.affinity == 'B') && validUtf8(bytes);
        default:
            return column.affinity == 'B';
        }
    }

    // The same for a row that SQLite read, by its columns' names: a damaged record can still
    // decode, into values that no row of this system holds.
    bool fitsRow(const std::vector<std::string>& names, const std::vector<Value>& row) const
    {
        bool someValue = false;
        for (size_t i = 0; i < names.size() && i < row.size(); ++i) {
            auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == names[i]; });
            if (column == columns.end())
                continue;
            int type = sqlite3_value_type(row[i].get());
            if (static_cast<int>(column - columns.begin()) == alias) {
                if (type != SQLITE_INTEGER || sqlite3_value_int64(row[i].get()) <= 0)
                    return false;
                someValue = true;
                continue;
            }
            auto* text = static_cast<const char*>(sqlite3_value_blob(row[i].get()));
            std::string bytes = type == SQLITE_TEXT && text ? std::string(text, static_cast<size_t>(sqlite3_value_bytes(row[i].get())))
                                                            : std::string();
            if (!holds(*column, type, bytes))
                return false;
            someValue = someValue || type != SQLITE_NULL;
        }
        return someValue;
    }

    // Whether the cell can be a row of this table: as many fields or fewer (a column added
    // later is read as its default), each of a kind its column stores.
    bool fits(const PageWalk::Cell& cell) const
    {
        size_t n = cell.fields.size();
        if (columns.empty() || cell.inTable == withoutRowid || n > columns.size() || (alias >= 0 && cell.rowid <= 0))
            return false;
        for (size_t i = n; i < columns.size(); ++i)
            if (!columns[i].hasDefault)
                return false;
        // A record of nothing but NULLs says nothing; a few bytes of damage can look like one.
        bool someValue = false;
        for (size_t i = 0; i < n; ++i)
            someValue = someValue || (static_cast<int>(i) != alias && cell.fields[i].type != SQLITE_NULL);
        if (!someValue)
            return false;
        for (size_t i = 0; i < n; ++i) {
            const auto& field = cell.fields[i];
            if (static_cast<int>(i) == alias ? field.type != SQLITE_NULL : !holds(columns[i], field.type, field.bytes))
                return false;
        }
        return true;
    }
};

// The rows that the page walk found, each in the one carried table whose shape it fits, kept
// in a database of their own so that the same statements pick the user's among them.
struct Walked {
    Connection db;
    bool any { false };
};

void walk(const Broken& broken, const std::vector<Shape>& shapes, Walked& walked)
{
    if (broken.bytes.size() < 512 || broken.pageSize == 0
        || sqlite3_open_v2(":memory:", &walked.db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return;
    for (const auto& shape : shapes)
        if (!shape.create.empty())
            sqlite3_exec(walked.db.db, shape.create.c_str(), nullptr, nullptr, nullptr);
    std::string image = broken.bytes;
    image.resize(image.size() / broken.pageSize * broken.pageSize);
    sqlite3_exec(walked.db.db, "BEGIN", nullptr, nullptr, nullptr);
    // One statement a table and number of fields, finalized before the transaction ends.
    std::map<std::pair<size_t, size_t>, std::unique_ptr<Statement>> inserts;
    // A header overwritten gives no freelist to pass over.
    bool header = std::memcmp(image.data(), magic, sizeof magic) == 0
        && std::memcmp(image.data() + 24, image.data() + 92, 4) == 0;
    for (const auto& cell : PageWalk::cells(image, broken.pageSize, broken.reserved, header)) {
        const Shape* only = nullptr;
        size_t index = 0;
        int fitting = 0;
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i].fits(cell)) {
                only = &shapes[i];
                index = i;
                ++fitting;
            }
        }
        // A cell that could be a row of two tables is no one's: nothing is made up.
        if (fitting != 1)
            continue;
        std::string names;
        std::string marks;
        bool rowid = !only->withoutRowid && only->alias < 0;
        if (rowid) {
            names = "rowid";
            marks = "?";
        }
        for (size_t i = 0; i < cell.fields.size(); ++i) {
            names += (names.empty() ? "" : ", ") + identifier(only->columns[i].name);
            marks += marks.empty() ? "?" : ", ?";
        }
        auto& prepared = inserts[{ index, cell.fields.size() }];
        if (!prepared)
            prepared = std::make_unique<Statement>(walked.db.db, "INSERT OR IGNORE INTO "
                    + identifier(carried[index].table) + " (" + names + ") VALUES (" + marks + ")");
        Statement& insert = *prepared;
        if (!insert.handle)
            continue;
        sqlite3_reset(insert.handle);
        int at = 1;
        if (rowid)
            sqlite3_bind_int64(insert.handle, at++, cell.rowid);
        for (size_t i = 0; i < cell.fields.size(); ++i, ++at) {
            const auto& field = cell.fields[i];
            if (static_cast<int>(i) == only->alias)
                sqlite3_bind_int64(insert.handle, at, cell.rowid);
            else if (field.type == SQLITE_INTEGER)
                sqlite3_bind_int64(insert.handle, at, field.integer);
            else if (field.type == SQLITE_FLOAT)
                sqlite3_bind_double(insert.handle, at, field.real);
            else if (field.type == SQLITE_TEXT)
                sqlite3_bind_text(insert.handle, at, field.bytes.data(), static_cast<int>(field.bytes.size()),
                    SQLITE_TRANSIENT);
            else if (field.type == SQLITE_BLOB)
                sqlite3_bind_blob(insert.handle, at, field.bytes.data(), static_cast<int>(field.bytes.size()),
                    SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert.handle) == SQLITE_DONE && sqlite3_changes(walked.db.db) > 0)
            walked.any = true;
    }
    inserts.clear();
    sqlite3_exec(walked.db.db, "COMMIT", nullptr, nullptr, nullptr);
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

}

Salvage::Report Salvage::carry(const std::filesystem::path& broken, const std::filesystem::path& fresh)
{
    Report report;
    for (const auto& c : carried)
        report.tables.push_back({ c.table });
    Connection source;
    Broken image;
    bool opened = openBroken(source, broken, image);
    Connection target;
    const auto failure = [&](Report& failed) {
        failed.failed = true;
        failed.failure = target.db ? sqlite3_errmsg(target.db) : StoreMessages::freshCopyUnopened();
        return failed;
    };
    if (sqlite3_open_v2(fresh.c_str(), &target.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return failure(report);
    std::string shipped = scalarOf(target.db, "SELECT COALESCE(MAX(StateID), 0) FROM tStates");
    std::vector<Scanned> scans;
    std::vector<Shape> shapes;
    for (const auto& c : carried) {
        scans.push_back(scan(opened ? source.db : nullptr, c, whereOf(c, shipped)));
        shapes.push_back(Shape::of(target.db, c.table));
        shapes.back().noNulls = c.singleRow;
        auto& rows = scans.back().rows;
        std::erase_if(rows, [&](const std::vector<Value>& row) { return !shapes.back().fitsRow(scans.back().columns, row); });
    }
    // Every cell of the file is read by its pages as well. Where the broken copy declares a
    // table as this version does (or as an earlier one, with fewer columns), the walk's rows
    // stand for it: SQLite reads a page that does not belong to a table as if it did (a torn
    // write put another table's page there, say) without finding anything wrong, while the walk
    // takes a cell only for the table whose shape it has. Elsewhere SQLite's reading stands.
    Walked walked;
    walk(image, shapes, walked);
    for (size_t i = 0; i < std::size(carried); ++i) {
        bool sameShape = !opened;
        if (opened && scans[i].present) {
            auto declared = declaredColumns(source.db, carried[i].table);
            sameShape = !declared.empty() && declared.size() <= shapes[i].columns.size();
            for (size_t k = 0; sameShape && k < shapes[i].columns.size(); ++k)
                sameShape = k < declared.size() ? declared[k] == shapes[i].columns[k].name : shapes[i].columns[k].hasDefault;
        }
        if (!sameShape || !walked.db.db)
            continue;
        useWalked(walked.db.db, carried[i], whereOf(carried[i], shipped), scans[i]);
        // Without a schema, a table that gave nothing may still have been there.
        scans[i].present = scans[i].present || !opened;
    }
    report.readable = opened || walked.any;
    if (!report.readable)
        return report;
    if (sqlite3_exec(target.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(report);

    bool offsetsComplete = true;
    for (size_t i = 0; i < std::size(carried); ++i) {
        const Carried& c = carried[i];
        Scanned& scanned = scans[i];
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
                + " AND StateID NOT IN (SELECT StateID FROM tTimes WHERE Date = " + OffsetRow::dateKey + ")"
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

}
