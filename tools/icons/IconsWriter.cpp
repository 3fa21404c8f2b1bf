#include "icons/IconsWriter.h"

#include "store/Migrations.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace tamril {

namespace {

// Date has INTEGER affinity, so the text keys in the statements' comparisons and the bare integer
// of an offset row all compare as numbers. tTimes is keyed by (StateID, Date) without a rowid: the
// key (NOT NULL by being that key) is the only index a day's lookup needs. Every statement opens
// the file and parses this whole schema afresh, so it holds nothing a statement doesn't need: each
// day row carries the next day's T1 and T2 as T7 and T8 (the last covered day too), which
// leaves vTimes a bare projection instead of a self-join to plan on every lookup; tSelectedStates
// is keyed by the city itself (one row per city) instead of a separate index; and the one
// statement that matches cities by province reads tStates' single page whole.
constexpr const char* schemaText = R"SQL(
CREATE TABLE tStates(StateID INTEGER PRIMARY KEY, Name TEXT NOT NULL, ParentID INTEGER, IsCenter INTEGER NOT NULL DEFAULT 0);
CREATE TABLE tSelectedStates(StateID INTEGER PRIMARY KEY, Ordering INTEGER);
CREATE TABLE tTimes(StateID INTEGER, Date INTEGER, T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, T7 TEXT, T8 TEXT, PRIMARY KEY(StateID, Date)) WITHOUT ROWID;
CREATE TABLE tSetting(Item0 INTEGER, Item1 INTEGER, Item2 INTEGER, Item3 INTEGER, Item4 INTEGER);
CREATE VIEW vTimes AS SELECT * FROM tTimes;
INSERT INTO tSetting(Item0, Item1, Item2, Item3, Item4) VALUES(1, 1, 1, 0, 0);
)SQL";

class Database {
public:
    Database()
    {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail();
    }
    ~Database()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    void exec(const char* sql)
    {
        if (ok() && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
    void finalize()
    {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    void prepare(const char* sql)
    {
        finalize();
        if (ok() && sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    void bind(int index, int value)
    {
        if (ok() && sqlite3_bind_int(m_statement, index, value) != SQLITE_OK)
            fail();
    }
    void bind(int index, const std::string& value)
    {
        if (ok() && sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
    }
    void bindNull(int index)
    {
        if (ok() && sqlite3_bind_null(m_statement, index) != SQLITE_OK)
            fail();
    }
    void step()
    {
        if (!ok())
            return;
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail();
        sqlite3_reset(m_statement);
    }
    // The shipped file is the first version's schema brought up to date by the same steps as a
    // user's working copy, so the two can never disagree.
    void migrate()
    {
        if (!ok())
            return;
        if (auto failed = Migrations::migrate(m_db))
            m_error = *failed;
    }
    bool close()
    {
        finalize();
        if (sqlite3_close(m_db) != SQLITE_OK && ok())
            m_error = "cannot close the database";
        m_db = nullptr;
        return ok();
    }

private:
    void fail()
    {
        if (m_error.empty())
            m_error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    }

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_statement { nullptr };
    std::string m_error;
};

}

std::optional<std::vector<std::vector<DayTimes>>> IconsWriter::computeAll(const std::vector<Centre>& centres,
    std::string& error)
{
    std::vector<std::optional<std::vector<DayTimes>>> results(centres.size());
    std::atomic<std::size_t> next { 0 };
    auto work = [&] {
        for (std::size_t i = next++; i < centres.size(); i = next++)
            results[i] = TimesTable::compute(centres[i]);
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::jthread> pool;
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    pool.clear();

    std::vector<std::vector<DayTimes>> all;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        if (!results[i]) {
            error = "the sun does not reach every altitude at " + centres[i].name;
            return std::nullopt;
        }
        all.push_back(std::move(*results[i]));
    }
    return all;
}

bool IconsWriter::write(const std::vector<Centre>& centres, const std::filesystem::path& file, std::string& error)
{
    auto days = computeAll(centres, error);
    return days && write(centres, *days, file, error);
}

bool IconsWriter::write(const std::vector<Centre>& centres, const std::vector<std::vector<DayTimes>>& days,
    const std::filesystem::path& file, std::string& error)
{
    if (days.size() != centres.size()) {
        error = "days and centres do not match";
        return false;
    }
    std::filesystem::path temporary = file;
    temporary += ".partial";
    std::error_code ec;
    std::filesystem::remove(temporary, ec);

    std::vector<std::size_t> order(centres.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return centres[a].provinceId < centres[b].provinceId;
    });

    {
        // Built in memory and written out by VACUUM INTO, which lays every table down densely in
        // key order: the smallest file, and the same bytes each time.
        Database db;
        db.exec("PRAGMA page_size=4096");
        db.exec("BEGIN");
        db.exec(schemaText);

        db.prepare("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES(?, ?, ?, ?)");
        for (std::size_t i : order) {
            db.bind(1, centres[i].provinceId);
            db.bind(2, centres[i].province);
            db.bindNull(3);
            db.bind(4, 0);
            db.step();
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return centres[a].centreId < centres[b].centreId;
        });
        for (std::size_t i : order) {
            db.bind(1, centres[i].centreId);
            db.bind(2, centres[i].name);
            db.bind(3, centres[i].provinceId);
            db.bind(4, 1);
            db.step();
        }

        db.prepare("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6, T7, T8) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (std::size_t i : order) {
            for (const DayTimes& day : days[i]) {
                db.bind(1, centres[i].centreId);
                db.bind(2, day.date);
                for (int slot = 0; slot < 8; ++slot)
                    db.bind(3 + slot, day.times[static_cast<std::size_t>(slot)]);
                db.step();
            }
        }
        db.finalize();
        db.exec("COMMIT");
        db.migrate();
        db.prepare("VACUUM INTO ?");
        db.bind(1, temporary.string());
        db.step();
        if (!db.close()) {
            error = db.error();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }

    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot put " + file.string() + " in place: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}
