#include "calendar/Utility.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace tamril {
namespace {

const std::filesystem::path shippedFile = std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "Icons";

TEST(Centres, TheProgramCarriesTheTableTheShippedFileIsMadeFrom)
{
    auto table = CentreList::read(std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "data" / "centres.tsv");
    ASSERT_TRUE(table) << table.error().message;
    ASSERT_EQ(Centres::all().size(), table->size());
    for (const Centre& centre : *table) {
        const Centre* carried = Centres::find(centre.centreId);
        ASSERT_TRUE(carried) << centre.name;
        EXPECT_EQ(carried->name, centre.name);
        EXPECT_EQ(carried->latitude, centre.latitude);
        EXPECT_EQ(carried->longitude, centre.longitude);
    }
    EXPECT_FALSE(Centres::find(8)) << "a province is no centre";
    EXPECT_FALSE(Centres::find(0));
}

struct StoredDay {
    int date;
    std::string times[8];
};

std::vector<StoredDay> storedDays(int stateId)
{
    std::vector<StoredDay> days;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(shippedFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT Date, T1, T2, T3, T4, T5, T6, T7, T8 FROM vTimes WHERE StateID = ? ORDER BY Date",
               -1, &statement, nullptr)
            == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, stateId);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            StoredDay day;
            day.date = sqlite3_column_int(statement, 0);
            for (int k = 0; k < 8; ++k) {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, k + 1));
                day.times[k] = text ? text : "";
            }
            days.push_back(std::move(day));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return days;
}

// Every stored minute of every centre, computed again one day at a time the way the program
// computes a day the table does not hold.
TEST(ShippedTable, TheEngineGivesEveryStoredMinute)
{
    const std::vector<Centre>& centres = Centres::all();
    std::vector<std::vector<StoredDay>> stored(centres.size());
    std::vector<std::string> mismatches(centres.size());
    std::vector<std::size_t> checked(centres.size());
    auto check = [&](std::size_t i) {
        stored[i] = storedDays(centres[i].centreId);
        for (const StoredDay& day : stored[i]) {
            CivilDate persian { day.date / 10000, day.date / 100 % 100, day.date % 100 };
            auto clock = PrayerTimes::day(persian, centres[i].latitude, centres[i].longitude);
            for (int k = 0; k < 8; ++k) {
                ++checked[i];
                if ((!clock || (*clock)[k] != day.times[k]) && mismatches[i].empty())
                    mismatches[i] = std::to_string(day.date) + " T" + std::to_string(k + 1) + ": stored "
                        + day.times[k] + ", computed " + (clock ? (*clock)[k] : "nothing");
            }
        }
    };
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < centres.size(); ++i)
        workers.emplace_back(check, i);
    workers.clear();

    std::size_t total = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        SCOPED_TRACE(centres[i].name);
        EXPECT_GT(stored[i].size(), 27u * 365) << "the shipped table covers at least 1404 to 1430";
        EXPECT_EQ(mismatches[i], "");
        total += checked[i];
    }
    EXPECT_GT(total, 31u * 27 * 365 * 8 - 31 * 2);
}

}
}
