#include "store/Migrations.h"

#include <sqlite3.h>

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
    };
    return table;
}

int Migrations::currentVersion()
{
    return steps().empty() ? 0 : steps().back().toVersion;
}

int Migrations::version(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int found = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        found = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return found;
}

std::optional<std::string> Migrations::migrate(sqlite3* db)
{
    return migrate(db, steps());
}

std::optional<std::string> Migrations::migrate(sqlite3* db, const std::vector<MigrationStep>& steps)
{
    const auto failure = [db](const MigrationStep* step) -> std::optional<std::string> {
        std::string message = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (step)
            return "migration to version " + std::to_string(step->toVersion) + " (" + step->description + "): " + message;
        return "migration: " + message;
    };
    for (const auto& step : steps) {
        if (version(db) >= step.toVersion)
            continue;
        // IMMEDIATE, and the version read again under the lock: the window and the agent may both
        // open an old file at once, and only one of them may apply the step.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(nullptr);
        int now = version(db);
        if (now < 0)
            return failure(&step);
        if (now >= step.toVersion) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            continue;
        }
        if (now != step.toVersion - 1) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return "migration: the file is at version " + std::to_string(now) + ", no step leads from it to "
                + std::to_string(step.toVersion);
        }
        std::string sql = std::string(step.sql) + ";\nPRAGMA user_version = " + std::to_string(step.toVersion) + ";";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(&step);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(&step);
    }
    return std::nullopt;
}

}
