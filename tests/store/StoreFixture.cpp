#include "StoreFixture.h"
#include "SqlOnFile.h"

#include "store/Migrations.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tamril::test {

TemporaryDirectory::TemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tamril-store-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code error;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

void makeDatabase(const std::filesystem::path& path, const std::string& sql) { executeIn(path, sql); }

void makeShippedDatabase(const std::filesystem::path& path)
{
    makeDatabase(path, R"sql(
        CREATE TABLE tStates (StateID INTEGER PRIMARY KEY, Name TEXT NOT NULL, ParentID INTEGER, IsCenter INTEGER);
        INSERT INTO tStates VALUES (1, 'تهران', NULL, 0), (2, 'کرمان', NULL, 0), (30, 'تهران', 1, 1);
        CREATE TABLE tSelectedStates (StateID INTEGER NOT NULL UNIQUE, Ordering INTEGER);
        CREATE TABLE tTimes (StateID INTEGER, Date INTEGER, T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT,
            PRIMARY KEY (StateID, Date)) WITHOUT ROWID;
        CREATE VIEW vTimes AS SELECT * FROM tTimes;
        CREATE TABLE tSetting (Item0 INTEGER, Item1 INTEGER, Item2 INTEGER, Item3 INTEGER, Item4 INTEGER);
        INSERT INTO tSetting VALUES (1, 1, 1, 0, 0);
        CREATE TABLE tValues (Name TEXT PRIMARY KEY, Value);
        INSERT INTO tValues VALUES ('key', 14000101), ('negative', -5), ('big', 5000000000),
            ('keyText', '14000101'), ('negativeText', '-5'), ('half', 1.5), ('nothing', NULL),
            ('blob', X'616263'), ('persian', 'اذان صبح');
    )sql");
    // The build brings the shipped file up to the current version, and so does this.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    auto error = Migrations::migrate(db);
    sqlite3_close(db);
    if (error)
        throw std::runtime_error("fixture migration failed: " + *error);
}

std::string scalar(const std::filesystem::path& path, const std::string& sql) { return scalarIn(path, sql); }

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}
