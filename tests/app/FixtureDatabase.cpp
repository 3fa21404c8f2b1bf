/*
 * Builds a small SQLite database in a temporary folder from concatenated SQL and points Paths and
 * MyDB at it while a FixtureDatabase lives. The helpers that add or change rows end in execute,
 * which uses the fixture's own path and so does not depend on Paths. DatabaseOpenCounter swaps
 * SQLite's default file layer for one that counts; its state is global, so counters share one
 * number. The free functions turn Solar Hijri dates into instants and date keys, and can tie the
 * application's clock to the toolkit's manual one.
 */
#include "FixtureDatabase.h"

#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "store/MyDB.h"
#include "store/OffsetRow.h"
#include "store/Paths.h"
#include "ui/platform/Clock.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace tamril::test {

namespace {

// In vTimes, T7 and T8 are T1 and T2 of the same StateID's next stored date, which need not be the
// next calendar day. With rows 14050210 and 14050212, the first takes its T7 from the second, and
// the second gets '' because nothing follows it. The tables are created without IF NOT EXISTS, so
// this runs once on a new file.
constexpr const char* schemaText = R"SQL(
CREATE TABLE tStates(StateID INTEGER PRIMARY KEY, Name TEXT NOT NULL, ParentID INTEGER, IsCenter INTEGER NOT NULL DEFAULT 0);
CREATE TABLE tSelectedStates(StateID INTEGER, Ordering INTEGER);
CREATE TABLE tTimes(StateID INTEGER NOT NULL, Date INTEGER NOT NULL, T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, PRIMARY KEY(StateID, Date)) WITHOUT ROWID;
CREATE TABLE tSetting(Item0 INTEGER, Item1 INTEGER, Item2 INTEGER, Item3 INTEGER, Item4 INTEGER);
CREATE VIEW vTimes AS SELECT d.StateID AS StateID, d.Date AS Date, d.T1 AS T1, d.T2 AS T2, d.T3 AS T3, d.T4 AS T4, d.T5 AS T5, d.T6 AS T6,
  COALESCE((SELECT n.T1 FROM tTimes AS n WHERE n.StateID = d.StateID AND n.Date > d.Date ORDER BY n.Date LIMIT 1), '') AS T7,
  COALESCE((SELECT n.T2 FROM tTimes AS n WHERE n.StateID = d.StateID AND n.Date > d.Date ORDER BY n.Date LIMIT 1), '') AS T8
  FROM tTimes AS d;
INSERT INTO tSetting(Item0, Item1, Item2, Item3, Item4) VALUES(1, 1, 1, 0, 0);
)SQL";

// Statements are joined from strings, not bound, so names, dates and times pass through here
// before they enter the SQL.
std::string quote(const std::string& text)
{
    return MyDB::quote(text);
}

std::string number(int value)
{
    return std::to_string(value);
}

}

const char* FixtureDatabase::schema()
{
    return schemaText;
}

FixtureDatabase::FixtureDatabase()
{
    // SQLite can create a missing file but not its folder, so the folders come before the first
    // execute.
    std::filesystem::create_directories(databasePath().parent_path());
    std::filesystem::create_directories(resourcesDirectory());
    execute(schemaText);
    Paths::setDataDirectory(dataDirectory());
    Paths::setResourcesDirectory(resourcesDirectory());
    // Comes after both paths are set, so what MyDB looks up from here on lies in this fixture's
    // folders.
    MyDB::reset();
}

// m_directory is destroyed after this body, so the folder still exists while MyDB is reset and the
// paths are cleared.
FixtureDatabase::~FixtureDatabase()
{
    MyDB::reset();
    Paths::setDataDirectory({});
    Paths::setResourcesDirectory({});
}

// A province is a row with no parent. A StateID already in tStates is refused by the primary key,
// whether it belongs to a province, a centre or a city.
void FixtureDatabase::addProvince(int stateID, const std::string& name)
{
    execute("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES(" + number(stateID) + ", " + quote(name)
        + ", NULL, 0)");
}

void FixtureDatabase::addCentre(int stateID, const std::string& name, int provinceID, const std::vector<DayTimes>& days)
{
    execute("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES(" + number(stateID) + ", " + quote(name)
        + ", " + number(provinceID) + ", 1)");
    addDays(stateID, days);
}

void FixtureDatabase::addProvinceWithCentre(int provinceID, const std::string& provinceName, int centreID,
    const std::string& centreName, const std::vector<DayTimes>& days)
{
    addProvince(provinceID, provinceName);
    addCentre(centreID, centreName, provinceID, days);
}

// Each day is its own INSERT. The date arrives as quoted text, but the column's INTEGER affinity
// stores '14050210' as a number, so vTimes compares dates numerically. The same date twice for one
// StateID breaks the primary key.
void FixtureDatabase::addDays(int stateID, const std::vector<DayTimes>& days)
{
    for (const auto& day : days) {
        std::string sql = "INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES(" + number(stateID) + ", "
            + quote(day.date);
        for (const auto& time : day.times)
            sql += ", " + quote(time);
        execute(sql + ")");
    }
}

// The offsets share tTimes with the centres' day rows, under the special date OffsetRow::dateKey.
// The T columns are TEXT, so an offset of 5 is stored as '5'.
void FixtureDatabase::addCity(int stateID, const std::string& name, int provinceID, const std::array<int, 6>& offsets)
{
    addCityWithoutOffsets(stateID, name, provinceID);
    std::string sql = "INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES(" + number(stateID)
        + ", " + OffsetRow::dateKey;
    for (int offset : offsets)
        sql += ", " + number(offset);
    execute(sql + ")");
}

void FixtureDatabase::addCityWithoutOffsets(int stateID, const std::string& name, int provinceID)
{
    execute("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES(" + number(stateID) + ", " + quote(name)
        + ", " + number(provinceID) + ", 0)");
}

// Takes StateIDs 1 and 10, so a test that calls this must use other numbers for its own places.
void FixtureDatabase::selectKashmar(const std::vector<DayTimes>& days)
{
    constexpr int khorasanRazavi = 1;
    constexpr int kashmar = 10;
    addProvinceWithCentre(khorasanRazavi, "خراسان رضوی", kashmar, "کاشمر", days);
    select(kashmar, 1);
}

// tSelectedStates has no key, so selecting a city twice leaves two rows.
void FixtureDatabase::select(int stateID, int ordering)
{
    execute("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + number(stateID) + ", " + number(ordering) + ")");
}

// There is no WHERE: the schema inserts the single tSetting row, and this overwrites its five
// items.
void FixtureDatabase::setSettings(const std::array<int, 5>& items)
{
    execute("UPDATE tSetting SET Item0 = " + number(items[0]) + ", Item1 = " + number(items[1]) + ", Item2 = "
        + number(items[2]) + ", Item3 = " + number(items[3]) + ", Item4 = " + number(items[4]));
}

void FixtureDatabase::execute(const std::string& sql) const
{
    executeIn(databasePath(), sql);
}


std::string FixtureDatabase::scalar(const std::string& sql) const
{
    return scalarIn(databasePath(), sql);
}

namespace {

// Atomic, so that files opened on several threads are all counted.
std::atomic<int> openings { 0 };
sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs countingVfs {};

// Journals and temporary files come through here too; the flag limits the count to main database
// files. The real open gets baseVfs, not the counting copy, as its own layer.
int countingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    if (flags & SQLITE_OPEN_MAIN_DB)
        ++openings;
    return baseVfs->xOpen(baseVfs, name, file, flags, outFlags);
}

}

DatabaseOpenCounter::DatabaseOpenCounter()
{
    sqlite3_initialize();
    // Done once per process. Were the default looked up again while a counter was registered, it
    // could be countingVfs itself, and countingOpen would then call itself without end.
    if (!baseVfs) {
        baseVfs = sqlite3_vfs_find(nullptr);
        // Copying the whole structure keeps the base layer's file size and other methods, so just
        // the name, the list link and xOpen differ.
        countingVfs = *baseVfs;
        countingVfs.zName = "tamril-counting";
        countingVfs.pNext = nullptr;
        countingVfs.xOpen = countingOpen;
    }
    openings = 0;
    // The 1 makes it the default, so connections that name no file layer are counted.
    sqlite3_vfs_register(&countingVfs, 1);
}

DatabaseOpenCounter::~DatabaseOpenCounter()
{
    sqlite3_vfs_unregister(&countingVfs);
    // Registering the base layer again with 1 makes it the default once more.
    sqlite3_vfs_register(baseVfs, 1);
}

int DatabaseOpenCounter::count() const
{
    return openings;
}

void DatabaseOpenCounter::clear()
{
    openings = 0;
}

Instant persianMoment(int year, int month, int day, int hour, int minute)
{
    return IranTime::instant(PersianCalendar::toGregorian({ year, month, day }), hour, minute);
}

// Day 1 is the first of the year, hence the minus one: day 32 is 31 days after 1/1, which is 2/1.
Instant persianDayOfYear(int year, int dayOfYear, int hour)
{
    auto date = PersianCalendar::persianFromDays(PersianCalendar::daysFromPersian({ year, 1, 1 }) + dayOfYear - 1);
    return persianMoment(date.year, date.month, date.day, hour);
}

// The function given to Clock reads ui::Clock on every call instead of keeping `at`, so later
// steps of the manual clock show in both. Instants are handed over as milliseconds.
void followManualClockFrom(Instant at)
{
    ui::Clock::setManual(at.time_since_epoch().count());
    Clock::set([] { return Instant(std::chrono::milliseconds(ui::Clock::now())); });
}

std::string onIranClock(std::int64_t instantMs)
{
    Instant instant { std::chrono::milliseconds(instantMs) };
    DateTimePersian day(instant);
    CivilDateTime clock = IranTime::civil(instant);
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d", day.year(), day.month(), day.day(), clock.hour, clock.minute);
    return text;
}

// Adding to a day number carries over month and year ends: 1405/2/10 plus 22 days gives
// "14050301", as the second month has 31 days. The zero padding keeps keys in date order when
// compared as numbers.
std::string dateKey(int year, int month, int day, int days)
{
    auto date = PersianCalendar::persianFromDays(PersianCalendar::daysFromPersian({ year, month, day }) + days);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", date.year, date.month, date.day);
    return buffer;
}

// A count of 3 gives the keys 14050210, 14050211 and 14050212; zero gives an empty list.
std::vector<DayTimes> sameTimesFrom14050210(int count)
{
    std::vector<DayTimes> days;
    for (int d = 0; d < count; ++d)
        days.push_back({ dateKey(1405, 2, 10, d), { "04:35", "06:02", "13:05", "19:10", "19:28", "23:58" } });
    return days;
}

}
