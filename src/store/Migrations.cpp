#include "store/Migrations.h"

#include "store/StoreMessages.h"

#include <sqlite3.h>

#include <algorithm>

namespace tamril {

const std::vector<MigrationStep>& Migrations::steps()
{
    // Append new steps at the end, one version each; never edit a step that has shipped.
    static const std::vector<MigrationStep> table = {
        // A province's centre is found without reading every city. Partial, so that only the
        // statements asking for a centre can use it and every other statement keeps its order.
        { 1, "an index of the centres by province",
            "CREATE INDEX tStatesCentreByProvince ON tStates(ParentID, IsCenter) WHERE IsCenter = 1" },
        { 2, "the Ramadan day adjustment setting",
            "ALTER TABLE tSetting ADD COLUMN HijriAdjustment INTEGER NOT NULL DEFAULT 1" },
        { 3, "cities given by their coordinates",
            // A city of this table has no offset row: its times are computed for its place. It
            // goes with its tStates row, whichever screen or command deletes that.
            "CREATE TABLE IF NOT EXISTS tCoordinates(StateID INTEGER PRIMARY KEY, Latitude REAL NOT NULL, "
            "Longitude REAL NOT NULL);"
            "CREATE TRIGGER IF NOT EXISTS tCoordinatesFollowTheirCity AFTER DELETE ON tStates BEGIN "
            "DELETE FROM tCoordinates WHERE StateID = old.StateID; END" },
        { 4, "warnings before sunrise and before the noon call, off",
            "ALTER TABLE tSetting ADD COLUMN Item5 INTEGER NOT NULL DEFAULT 0;"
            "ALTER TABLE tSetting ADD COLUMN Item6 INTEGER NOT NULL DEFAULT 0" },
        { 5, "a sound for each kind of reminder, their volume, and calls that stay until seen",
            // A sound is 'default' (the shipped one), 'none', or the path of the user's copy.
            "ALTER TABLE tSetting ADD COLUMN SoundCall TEXT NOT NULL DEFAULT 'default';"
            "ALTER TABLE tSetting ADD COLUMN SoundPredawn TEXT NOT NULL DEFAULT 'default';"
            "ALTER TABLE tSetting ADD COLUMN SoundIftar TEXT NOT NULL DEFAULT 'default';"
            "ALTER TABLE tSetting ADD COLUMN SoundPresunrise TEXT NOT NULL DEFAULT 'default';"
            "ALTER TABLE tSetting ADD COLUMN SoundPrenoon TEXT NOT NULL DEFAULT 'default';"
            "ALTER TABLE tSetting ADD COLUMN Volume INTEGER NOT NULL DEFAULT 100;"
            "ALTER TABLE tSetting ADD COLUMN CallsResident INTEGER NOT NULL DEFAULT 1" },
        { 6, "a chosen place's own zone, country and gazetteer id",
            // Kept with the city, so that a newer gazetteer never moves it. A city without a zone
            // lies in Iran, where every city of an earlier version lies, and keeps Iran's clock.
            "ALTER TABLE tCoordinates ADD COLUMN Zone TEXT;"
            "ALTER TABLE tCoordinates ADD COLUMN Country TEXT;"
            "ALTER TABLE tCoordinates ADD COLUMN GeonameID INTEGER" },
        { 7, "the high-latitude rule setting, a seventh of the night",
            "ALTER TABLE tSetting ADD COLUMN HighLatitudeRule INTEGER NOT NULL DEFAULT 1" },
    };
    return table;
}

int Migrations::currentVersion()
{
    return steps().empty() ? 0 : steps().back().toVersion;
}

namespace {

// False when the version could not be read (the file locked, say); a negative one reads as 0.
bool readVersion(sqlite3* db, int& version)
{
    sqlite3_stmt* statement = nullptr;
    bool read = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW;
    if (read)
        version = std::max(0, sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    return read;
}

// What a step adds may be there already when the file's version was set back or lost: that
// part of the step is done, and the rest of it still runs.
bool alreadyThere(const std::string& message)
{
    return message.starts_with("duplicate column name") || message.ends_with("already exists");
}

// The step's statements one by one, each whole (a trigger's body holds semicolons of its own).
// False on the first that fails for another reason.
bool runStep(sqlite3* db, const std::string& sql, bool& repaired)
{
    std::string statement;
    size_t from = 0;
    while (from <= sql.size()) {
        auto end = sql.find(';', from);
        statement += sql.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
        from = end == std::string::npos ? sql.size() + 1 : end + 1;
        if (end != std::string::npos && !sqlite3_complete(statement.c_str()))
            continue;
        if (statement.find_first_not_of(" \t\r\n;") != std::string::npos
            && sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (!alreadyThere(sqlite3_errmsg(db)))
                return false;
            repaired = true;
        }
        statement.clear();
    }
    return true;
}

}

int Migrations::version(sqlite3* db)
{
    int found = -1;
    return readVersion(db, found) ? found : -1;
}

std::optional<std::string> Migrations::migrate(sqlite3* db)
{
    return migrate(db, steps());
}

std::optional<std::string> Migrations::migrate(sqlite3* db, const std::vector<MigrationStep>& steps, std::string* repairs)
{
    // Outside a transaction the error code stays the failure's own, for the caller to tell a
    // held lock.
    const auto failure = [db](const MigrationStep* step) -> std::optional<std::string> {
        std::string message = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (step)
            return StoreMessages::stepFailed(step->toVersion, step->description, message);
        return StoreMessages::migrationFailed(message);
    };
    int now = 0;
    if (!readVersion(db, now))
        return failure(nullptr);
    // A file at this version asks for no write lock: it has nothing to wait for.
    if (steps.empty() || now >= steps.back().toVersion)
        return std::nullopt;
    for (const auto& step : steps) {
        if (now >= step.toVersion)
            continue;
        // IMMEDIATE, and the version read again under the lock: the window and the agent may both
        // open an old file at once, and only one of them may apply the step.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(nullptr);
        if (!readVersion(db, now))
            return failure(&step);
        if (now >= step.toVersion) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            continue;
        }
        if (now != step.toVersion - 1) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return StoreMessages::noStep(now, step.toVersion);
        }
        bool repaired = false;
        if (!runStep(db, step.sql, repaired))
            return failure(&step);
        std::string version = "PRAGMA user_version = " + std::to_string(step.toVersion);
        if (sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(&step);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(&step);
        now = step.toVersion;
        if (repaired && repairs)
            *repairs += std::string(repairs->empty() ? "" : ", ") + step.description;
    }
    return std::nullopt;
}

}
