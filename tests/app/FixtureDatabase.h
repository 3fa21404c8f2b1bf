#pragma once

#include "TemporaryDirectory.h"
#include "store/SqlOnFile.h"

#include "calendar/Clock.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tamril::test {

// One day row of a centre: its date key and six times of day.
struct DayTimes {
    std::string date;
    std::array<std::string, 6> times;
};

// A data folder in a temporary directory holding a small database of the shipped shape
// (tStates, tSelectedStates, tTimes, the view vTimes, one tSetting row) as the working copy.
// While it lives, Paths and MyDB point at it; the destructor puts them back and removes it.
class FixtureDatabase {
public:
    FixtureDatabase();
    ~FixtureDatabase();
    FixtureDatabase(const FixtureDatabase&) = delete;
    FixtureDatabase& operator=(const FixtureDatabase&) = delete;

    const std::filesystem::path& directory() const { return m_directory.path(); }
    std::filesystem::path dataDirectory() const { return directory() / "data"; }
    std::filesystem::path resourcesDirectory() const { return directory() / "resources"; }
    std::filesystem::path databasePath() const { return dataDirectory() / "Documents" / "Icons"; }

    void addProvince(int stateID, const std::string& name);
    void addCentre(int stateID, const std::string& name, int provinceID, const std::vector<DayTimes>& days = {});
    // A province and its centre in one go.
    void addProvinceWithCentre(int provinceID, const std::string& provinceName, int centreID,
        const std::string& centreName, const std::vector<DayTimes>& days = {});
    void addDays(int stateID, const std::vector<DayTimes>& days);
    // A non-centre city with its offset row (T1 to T6 in minutes).
    void addCity(int stateID, const std::string& name, int provinceID, const std::array<int, 6>& offsets);
    // A non-centre city without an offset row.
    void addCityWithoutOffsets(int stateID, const std::string& name, int provinceID);
    void select(int stateID, int ordering);
    // Kashmar, the centre of Khorasan Razavi, with these days, the one city selected: the
    // background programs' tests remind of its calls.
    void selectKashmar(const std::vector<DayTimes>& days);
    void setSettings(const std::array<int, 5>& items);

    void execute(const std::string& sql) const;
    // The first column of the first row, or "<none>".
    std::string scalar(const std::string& sql) const;

    // The database's shape, as the shipped file has it.
    static const char* schema();

private:
    TemporaryDirectory m_directory { "tamril-app" };
};

// Counts the openings of database files (MyDB opens the file once for every statement) while
// it lives, through a counting layer over SQLite's default file system.
class DatabaseOpenCounter {
public:
    DatabaseOpenCounter();
    ~DatabaseOpenCounter();
    DatabaseOpenCounter(const DatabaseOpenCounter&) = delete;
    DatabaseOpenCounter& operator=(const DatabaseOpenCounter&) = delete;

    int count() const;
    void clear();
};

// Noon (or the given hour) on Iran's clock of a Solar Hijri date.
Instant persianMoment(int year, int month, int day, int hour = 12, int minute = 0);
// Both clocks on the toolkit's manual one, set to `at`: stepping it moves "today" as well.
void followManualClockFrom(Instant at);
// The moment of a day of the year of a Solar Hijri year.
Instant persianDayOfYear(int year, int dayOfYear, int hour = 12);
// "1405/2/10 04:35": the Solar Hijri date and the time of an instant (ms) on Iran's clock.
std::string onIranClock(std::int64_t instantMs);
// The date key of the day `days` after the Solar Hijri date.
std::string dateKey(int year, int month, int day, int days = 0);
// `count` days from 1405/2/10 on, each with the same six times (noon call 13:05, evening 19:28).
std::vector<DayTimes> sameTimesFrom14050210(int count);

}
