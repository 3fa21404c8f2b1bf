// The statements on the generated database: the program's own, issued by the units that issue
// them (the city list, the search, the day table, a city's times, the month, the settings), on a
// working copy put in place from it; then the shape each of them relies on, statement by
// statement, with the values its callers pass.
#include "ShippedIcons.h"
#include "app/CityList.h"
#include "app/CityTimes.h"
#include "app/DayTable.h"
#include "app/HijriAdjustment.h"
#include "app/MonthTable.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "store/Paths.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

namespace tamril {
namespace {

std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

std::string value(const Rows& rows, std::uint32_t row, const std::string& column)
{
    if (row >= rows.size())
        return "<no row>";
    return MyDB::getValue(rows, row, column).value_or("<missing>");
}

const CivilDate todayDate { 1405, 5, 20 };
const std::string today = DateTimePersian::fromPersian(todayDate).getPersianDate();
const std::string tomorrow = DateTimePersian::fromPersian({ 1405, 5, 21 }).getPersianDate();
constexpr int tehran = 39;
constexpr int tehranProvince = 8;
constexpr int tabriz = 32;

// Part of the day table and the reminder scheduler.
const char* selectedCities = "SELECT tStates.* FROM tStates INNER JOIN tSelectedStates ON tStates.StateID = "
                             "tSelectedStates.StateID ORDER BY Ordering DESC";
const char* dayOfCity = "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = tStates.StateID "
                        "INNER JOIN tSelectedStates ON tSelectedStates.StateID = vTimes.StateID WHERE Date='%s' AND "
                        "tStates.StateID = %d ORDER BY Ordering DESC";
const char* dayOfCentre = "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = tStates.StateID "
                          "WHERE Date='%s' AND tStates.StateID = %d";
const char* centreOf = "SELECT a.StateID FROM tStates a INNER JOIN tStates b ON a.ParentID = b.ParentID WHERE "
                       "a.IsCenter = 1 AND b.StateID = %d";
const char* offsetsOf = "SELECT T1 AS '1', T2 AS '2', T3 AS '3', T4 AS '4', T5 AS '5', T6 AS '6', T1 AS '7', T2 AS "
                        "'8' FROM tTimes WHERE StateID = %d";
const char* listOfCities = "SELECT t1.StateID, t1.Name || ' (' || t2.Name || ')' AS StateName FROM tStates AS t1 "
                           "INNER JOIN tStates AS t2 ON t1.ParentID = t2.StateID LEFT JOIN tSelectedStates ON "
                           "t1.StateID = tSelectedStates.StateID WHERE tSelectedStates.StateID IS NOT NULL ORDER BY "
                           "Ordering";
const char* moveCity = "UPDATE tSelectedStates SET Ordering = %d WHERE StateID = %d";
const char* unselect = "DELETE FROM tSelectedStates WHERE StateID = %d";
const char* deleteCity = "DELETE FROM tStates WHERE StateID = %d";
const char* deleteTimes = "DELETE FROM tTimes WHERE StateID = %d";
const char* searchCities = "SELECT t1.StateID, t1.Name || ' (' || t2.Name || ')' AS StateName FROM tStates AS t1 "
                           "INNER JOIN tStates AS t2 ON t1.ParentID = t2.StateID LEFT JOIN tSelectedStates ON "
                           "t1.StateID = tSelectedStates.StateID WHERE tSelectedStates.StateID IS NULL AND StateName "
                           "LIKE %s";
const char* searchProvinces = "SELECT StateID, Name AS StateName FROM tStates WHERE ParentID IS NULL AND StateName LIKE %s";
const char* countAs = "SELECT COUNT(*) AS Count FROM tSelectedStates";
const char* selectCity = "INSERT INTO tSelectedStates(StateID, Ordering)VALUES(%d, %d)";
const char* insertCity = "INSERT INTO tStates(Name, ParentID, IsCenter)VALUES(%s, %d, 0)";
const char* largestId = "SELECT StateID FROM tStates ORDER BY StateID DESC";
const char* insertOffsets = "INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6)VALUES(%d, %s, %s, %s, %s, %s, %s, %s)";
const char* count = "SELECT COUNT(*) FROM tSelectedStates";
const char* reminderCity = "SELECT tStates.* FROM tStates INNER JOIN tSelectedStates ON tStates.StateID = "
                           "tSelectedStates.StateID ORDER BY Ordering  LIMIT 1";
const char* settings = "SELECT * FROM tSetting";
const char* reminderDays = "SELECT StateID, Date, T1 AS '0', T3 AS '1', T5 AS '2', T1 AS '3', T5 AS '4' FROM tTimes "
                           "WHERE Date >= '%s' AND (StateID = %d OR StateID = %d) ORDER by StateID DESC, Date LIMIT 13";
const char* saveSettings = "UPDATE tSetting SET %s";

std::string likePattern(const std::string& text)
{
    return MyDB::quote("%" + text + "%");
}

class IconsStatements : public testing::Test {
protected:
    // Adds a city the way the search screen does.
    void select(int stateId)
    {
        int selected = Utility::readInt(db.ExecuteScaler(countAs).value_or(""));
        ASSERT_TRUE(db.ExecuteNonQuery(format(selectCity, stateId, selected + 1)));
    }

    // Creates a city the way the new-city form does; returns its StateID.
    int createCity(const std::string& name, int province, const char* offsets[6])
    {
        EXPECT_TRUE(db.ExecuteNonQuery(format(insertCity, MyDB::quote(name).c_str(), province)));
        int id = Utility::readInt(db.ExecuteScaler(largestId).value_or(""));
        EXPECT_TRUE(db.ExecuteNonQuery(format(insertOffsets, id, "14000101", offsets[0], offsets[1], offsets[2],
            offsets[3], offsets[4], offsets[5])));
        int selected = Utility::readInt(db.ExecuteScaler(count).value_or(""));
        EXPECT_TRUE(db.ExecuteNonQuery(format(selectCity, id, selected + 1)));
        return id;
    }

    ShippedIcons icons;
    MyDB& db = icons.db();
};

TEST_F(IconsStatements, AFreshCopyHasNoSelectionAndTheCallsOn)
{
    EXPECT_TRUE(db.Execute(selectedCities).empty());
    EXPECT_TRUE(db.Execute(reminderCity).empty());
    EXPECT_TRUE(db.Execute(listOfCities).empty());
    EXPECT_EQ(db.ExecuteScaler(countAs), "0");
    EXPECT_EQ(db.columnList(), std::vector<std::string> { "Count" });
    EXPECT_EQ(db.ExecuteScaler(count), "0");
    EXPECT_EQ(db.columnList(), std::vector<std::string> { "COUNT(*)" });
    Rows row = db.Execute(settings);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(value(row, 0, "Item0") + value(row, 0, "Item1") + value(row, 0, "Item2") + value(row, 0, "Item3")
            + value(row, 0, "Item4"),
        "11100");
}

TEST_F(IconsStatements, SearchFindsCitiesUnderTheirProvinceAndProvincesByName)
{
    Rows all = db.run(format(searchCities, likePattern("").c_str()));
    EXPECT_EQ(all.size(), 31u);
    Rows found = db.run(format(searchCities, likePattern("تبریز").c_str()));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(value(found, 0, "StateID"), std::to_string(tabriz));
    EXPECT_EQ(value(found, 0, "StateName"), "تبریز (آذربایجان شرقی)");
    // The province's name is part of the display name, so it finds its centre too.
    EXPECT_EQ(db.run(format(searchCities, likePattern("آذربایجان").c_str())).size(), 2u);
    EXPECT_TRUE(db.run(format(searchCities, likePattern("it's").c_str())).empty());

    Rows provinces = db.run(format(searchProvinces, likePattern("خراسان").c_str()));
    ASSERT_EQ(provinces.size(), 3u);
    for (std::uint32_t i = 0; i < provinces.size(); ++i) {
        EXPECT_EQ(value(provinces, i, "StateName").rfind("خراسان", 0), 0u);
        EXPECT_LE(Utility::readInt(value(provinces, i, "StateID")), 31);
    }
    EXPECT_EQ(db.run(format(searchProvinces, likePattern("").c_str())).size(), 31u);

    select(tabriz);
    EXPECT_TRUE(db.run(format(searchCities, likePattern("تبریز").c_str())).empty());
}

TEST_F(IconsStatements, ASelectedCentreHasItsDay)
{
    select(tehran);
    Rows cities = db.Execute(selectedCities);
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(value(cities, 0, "StateID"), std::to_string(tehran));
    EXPECT_EQ(value(cities, 0, "Name"), "تهران");
    EXPECT_EQ(value(cities, 0, "IsCenter"), "1");

    Rows day = db.Execute(format(dayOfCity, today.c_str(), tehran));
    ASSERT_EQ(day.size(), 1u);
    Rows next = db.Execute(format("SELECT * FROM tTimes WHERE StateID = %d AND Date = '%s'", tehran, tomorrow.c_str()));
    EXPECT_EQ(value(day, 0, "Name"), "تهران");
    EXPECT_EQ(value(day, 0, "StateID"), std::to_string(tehran));
    EXPECT_EQ(value(day, 0, "Date"), today);
    for (const char* slot : { "T1", "T2", "T3", "T4", "T5", "T6" })
        EXPECT_EQ(value(day, 0, slot).size(), 5u) << slot;
    EXPECT_EQ(value(day, 0, "T7"), value(next, 0, "T1"));
    EXPECT_EQ(value(day, 0, "T8"), value(next, 0, "T2"));

    // A centre need not be selected for a city of its province to be shown.
    Rows centre = db.Execute(format(dayOfCentre, today.c_str(), tabriz));
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(value(centre, 0, "Name"), "تبریز");
    EXPECT_EQ(value(centre, 0, "T8").size(), 5u);
    EXPECT_TRUE(db.Execute(format(dayOfCity, today.c_str(), tabriz)).empty());
}

// The centre is looked up once a province for each day table; with many created cities a
// search through every city would dominate it. The other statements on tStates keep their plans.
TEST_F(IconsStatements, ACentreIsFoundThroughAnIndexAndNothingElseUsesIt)
{
    const auto plan = [&](const std::string& statement) {
        std::string text;
        for (const Row& row : db.Execute("EXPLAIN QUERY PLAN " + statement))
            text += value({ row }, 0, "detail") + "\n";
        return text;
    };
    std::string centre = plan(format(centreOf, tehran));
    EXPECT_NE(centre.find("SEARCH a USING COVERING INDEX"), std::string::npos) << centre;
    EXPECT_EQ(centre.find("SCAN"), std::string::npos) << centre;
    for (const std::string& statement : { std::string(listOfCities), format(searchCities, likePattern("ت").c_str()),
             format(searchProvinces, likePattern("ت").c_str()) })
        EXPECT_EQ(plan(statement).find("CentreByProvince"), std::string::npos) << statement;
}

TEST_F(IconsStatements, ANewCityIsDerivedFromItsCentreAndRemindedWithIt)
{
    select(tabriz);
    const char* offsets[6] = { "-3", "10", "0", "2", "-1", "5" };
    const std::string name = "شهر 'ری'";
    int city = createCity(name, tehranProvince, offsets);
    EXPECT_EQ(city, 63);
    EXPECT_EQ(db.ExecuteScaler(format("SELECT Name FROM tStates WHERE StateID = %d", city)), name);

    EXPECT_EQ(db.ExecuteScaler(format(centreOf, city)), std::to_string(tehran));
    Rows row = db.Execute(format(offsetsOf, city));
    ASSERT_EQ(row.size(), 1u);
    const char* expected[8] = { "-3", "10", "0", "2", "-1", "5", "-3", "10" };
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(value(row, 0, std::to_string(slot + 1)), expected[slot]) << slot + 1;
    // The offset row is never a day of the city.
    EXPECT_TRUE(db.Execute(format(dayOfCity, today.c_str(), city)).empty());

    Rows list = db.Execute(listOfCities);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(value(list, 0, "StateName"), "تبریز (آذربایجان شرقی)");
    EXPECT_EQ(value(list, 1, "StateID"), std::to_string(city));
    EXPECT_EQ(value(list, 1, "StateName"), name + " (تهران)");
    Rows pages = db.Execute(selectedCities);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(value(pages, 0, "StateID"), std::to_string(city));
    EXPECT_EQ(value(pages, 0, "IsCenter"), "0");

    // The reminders serve the first city of the list: move the new city there.
    ASSERT_TRUE(db.ExecuteNonQuery(format(moveCity, 0, city)));
    ASSERT_TRUE(db.ExecuteNonQuery(format(moveCity, 1, tabriz)));
    Rows first = db.Execute(reminderCity);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(value(first, 0, "StateID"), std::to_string(city));
    EXPECT_EQ(value(first, 0, "Name"), name);
    EXPECT_EQ(value(first, 0, "IsCenter"), "0");
    int centre = Utility::readInt(db.ExecuteScaler(format(centreOf, city)).value_or(""));
    ASSERT_EQ(centre, tehran);

    Rows days = db.Execute(format(reminderDays, today.c_str(), city, centre));
    ASSERT_EQ(days.size(), 13u);
    Rows todays = db.Execute(format("SELECT * FROM tTimes WHERE StateID = %d AND Date = '%s'", tehran, today.c_str()));
    EXPECT_EQ(value(days, 0, "Date"), today);
    EXPECT_EQ(value(days, 1, "Date"), tomorrow);
    EXPECT_EQ(value(days, 0, "0"), value(todays, 0, "T1"));
    EXPECT_EQ(value(days, 0, "1"), value(todays, 0, "T3"));
    EXPECT_EQ(value(days, 0, "2"), value(todays, 0, "T5"));
    EXPECT_EQ(value(days, 0, "3"), value(todays, 0, "T1"));
    EXPECT_EQ(value(days, 0, "4"), value(todays, 0, "T5"));
    EXPECT_EQ(value(days, 12, "Date"), DateTimePersian::fromPersian({ 1405, 6, 1 }).getPersianDate());
    // A centre passes its own StateID twice.
    EXPECT_EQ(db.Execute(format(reminderDays, today.c_str(), tehran, tehran)).size(), 13u);
    EXPECT_EQ(db.Execute(format(reminderDays, "14301225", tehran, tehran)).size(), 5u);
}

TEST_F(IconsStatements, RemovingCitiesKeepsShippedPlaces)
{
    const char* offsets[6] = { "0", "0", "0", "0", "0", "0" };
    int city = createCity("ورامین", tehranProvince, offsets);
    select(tehran);

    ASSERT_TRUE(db.ExecuteNonQuery(format(unselect, city)));
    ASSERT_TRUE(db.ExecuteNonQuery(format(deleteCity, city)));
    ASSERT_TRUE(db.ExecuteNonQuery(format(deleteTimes, city)));
    EXPECT_FALSE(db.ExecuteScaler(format(centreOf, city)));
    EXPECT_TRUE(db.Execute(format(offsetsOf, city)).empty());

    // A shipped city only leaves the selection, and can be found again.
    ASSERT_TRUE(db.ExecuteNonQuery(format(unselect, tehran)));
    EXPECT_TRUE(db.Execute(listOfCities).empty());
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tStates"), "62");
    EXPECT_EQ(db.run(format(searchCities, likePattern("تهران").c_str())).size(), 1u);
    EXPECT_EQ(db.ExecuteScaler(format("SELECT COUNT(*) FROM tTimes WHERE StateID = %d", tehran)), "9861");

    // The next new city takes the next key again.
    EXPECT_EQ(createCity("ری", tehranProvince, offsets), 63);
}

TEST_F(IconsStatements, SettingsAreSavedWhole)
{
    ASSERT_TRUE(db.ExecuteNonQuery(format(saveSettings, "Item0 = 0, Item1 = 1, Item2 = 0, Item3 = 30, Item4 = 15")));
    Rows row = db.Execute(settings);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(value(row, 0, "Item0"), "0");
    EXPECT_EQ(value(row, 0, "Item1"), "1");
    EXPECT_EQ(value(row, 0, "Item2"), "0");
    EXPECT_EQ(value(row, 0, "Item3"), "30");
    EXPECT_EQ(value(row, 0, "Item4"), "15");
}

// The program's units on a working copy the program itself puts in place from the generated file.
class ProgramStatements : public testing::Test {
protected:
    void SetUp() override
    {
        MyDB::reset();
        Paths::setDataDirectory(data.path());
        Paths::setResourcesDirectory(ShippedIcons::resourcesDirectory());
    }
    void TearDown() override { MyDB::reset(); }

    MyDB& db() { return MyDB::initialize(); }

    TempDirectory data;
};

TEST_F(ProgramStatements, TheSearchFindsCitiesUnderTheirProvinceAndProvincesByName)
{
    Rows found = db().run(CityList::searchQuery(0, "تبریز"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(value(found, 0, "StateID"), std::to_string(tabriz));
    EXPECT_EQ(value(found, 0, "StateName"), "تبریز (آذربایجان شرقی)");
    EXPECT_EQ(db().run(CityList::searchQuery(0, "")).size(), 31u);
    EXPECT_TRUE(db().run(CityList::searchQuery(0, "it's")).empty());
    EXPECT_EQ(db().run(CityList::searchQuery(1, "خراسان")).size(), 3u);
    EXPECT_EQ(db().run(CityList::searchQuery(1, "")).size(), 31u);

    ASSERT_TRUE(CityList::add(tabriz));
    EXPECT_TRUE(db().run(CityList::searchQuery(0, "تبریز")).empty());
}

TEST_F(ProgramStatements, ASelectedCentreHasItsDayOnTheMainScreen)
{
    ASSERT_TRUE(CityList::add(tehran));
    Rows selected = CityList::selected();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(value(selected, 0, "StateName"), "تهران (تهران)");
    EXPECT_EQ(CityList::kind(tehran), CityList::Kind::Centre);

    auto pages = DayTable(db(), todayDate).read();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].name, "تهران");
    EXPECT_EQ(pages[0].date, todayDate);
    for (int k = 1; k <= CityDay::timeCount; ++k)
        EXPECT_TRUE(pages[0].time(k)) << "T" << k;
    auto month = MonthTable::read("تهران", 1405, 5);
    ASSERT_TRUE(month) << month.error().message;
    ASSERT_EQ(month->days.size(), 31u);
    EXPECT_EQ(month->stateID, tehran);
    for (const auto& day : month->days)
        for (const auto& time : day.times)
            EXPECT_EQ(time.size(), 5u);
}

TEST_F(ProgramStatements, ANewCityTakesTheNextKeyAndItsCentresDayMovedByItsOffsets)
{
    ASSERT_TRUE(CityList::add(tabriz));
    auto city = CityList::create("شهر 'ری'", tehranProvince, { -3, 10, 0, 2, -1, 5 });
    ASSERT_EQ(city, 63);
    EXPECT_EQ(CityList::kind(*city), CityList::Kind::Offsets);
    Rows listing = CityList::listing();
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(value(listing, 1, "Name"), "شهر 'ری'");
    EXPECT_EQ(value(listing, 1, "Province"), "تهران");

    auto times = CityTimes::read(db(), *city);
    ASSERT_TRUE(times) << times.error().message;
    EXPECT_EQ(times->centreID(), tehran);
    auto own = times->day(db(), todayDate);
    auto centre = CityTimes::centreDay(db(), tehran, todayDate);
    ASSERT_TRUE(own && centre);
    CityDay moved = *centre;
    CityTimes::moveBy(moved, { -3, 10, 0, 2, -1, 5 });
    for (int k = 1; k <= CityDay::timeCount; ++k)
        EXPECT_EQ(own->time(k), moved.time(k)) << "T" << k;

    ASSERT_TRUE(CityList::reorder({ *city, tabriz }));
    auto first = DayTable(db(), todayDate).readFirst();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "شهر 'ری'");

    ASSERT_TRUE(CityList::remove(*city));
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"), "62");
    EXPECT_EQ(CityList::create("ری", tehranProvince, { 0, 0, 0, 0, 0, 0 }), 63);
}

TEST_F(ProgramStatements, TheHijriAdjustmentIsSavedAndReadBack)
{
    ASSERT_TRUE(db().ExecuteNonQuery(HijriAdjustment::updateStatement(-1)));
    EXPECT_EQ(HijriAdjustment::read(db()), -1);
}

}
}
