/*
 * Checks the generated database through SQL: the provinces and their centres, the default
 * settings, the times of each covered day, and the view that puts the next day's first two times
 * beside a day's own. The fixture opens the database through ShippedIcons, and the tests read
 * result columns by name through value(). The expected dates come from the calendar code in
 * coveredKeys(), so a gap in the stored days can't hide itself. Times are turned into minutes
 * before they are ordered or measured, because a night's times can lie on both sides of 00:00.
 */
#include "ShippedIcons.h"
#include "base/ResultPrinting.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace tamril {
namespace {

// An absent column gives a marker rather than an empty string, because a NULL reads as "" here:
// the ParentID check on provinces relies on telling the two apart.
std::string value(const Row& row, const std::string& column)
{
    auto found = row.find(column);
    return found == row.end() ? std::string("<missing>") : found->second;
}

int minutesOf(const std::string& time)
{
    // Text not shaped like HH:MM gives a number far below zero, so a missing column fails the
    // range check on the times instead of passing as 00:00. "05:07" gives 5 * 60 + 7 = 307.
    if (time.size() != 5 || time[2] != ':')
        return -100000;
    return std::atoi(time.substr(0, 2).c_str()) * 60 + std::atoi(time.substr(3, 2).c_str());
}

// Minutes from `from` forward to `to` on a 24-hour clock.
int forward(int from, int to)
{
    // The remainder of a negative difference is negative in C++, so a day is added and the
    // remainder taken again, which keeps the result in 0..1439. From 23:50 (1430) to 00:10 (10):
    // -1420 + 1440 = 20.
    return ((to - from) % 1440 + 1440) % 1440;
}

// Walks day numbers instead of counting up the keys, so month lengths and leap years come from the
// calendar: 14040631 is followed by 14040701.
std::vector<std::string> coveredKeys()
{
    std::vector<std::string> keys;
    // The end is exclusive: 1 Farvardin 1431 is not a covered day, and the last key is 14301229.
    long long end = PersianCalendar::daysFromPersian({ 1431, 1, 1 });
    for (long long day = PersianCalendar::daysFromPersian({ 1404, 1, 1 }); day < end; ++day)
        keys.push_back(DateTimePersian::fromPersian(PersianCalendar::persianFromDays(day)).getPersianDate());
    return keys;
}

class IconsData : public testing::Test {
protected:
    ShippedIcons icons;
    // Must stay below icons: members are initialised in the order of declaration, and this
    // reference is taken from icons.
    MyDB& db = icons.db();
};

TEST_F(IconsData, ThirtyOneProvincesEachWithOneCentre)
{
    Rows provinces = test::valueOf(db.Execute("SELECT StateID, Name, ParentID FROM tStates WHERE ParentID IS NULL ORDER BY StateID"));
    Rows centres = test::valueOf(db.Execute("SELECT StateID, Name, ParentID, IsCenter FROM tStates WHERE ParentID IS NOT NULL ORDER BY StateID"));
    ASSERT_EQ(provinces.size(), 31u);
    ASSERT_EQ(centres.size(), 31u);
    std::map<std::string, int> centresOf;
    std::set<std::string> names;
    for (const Row& province : provinces) {
        EXPECT_EQ(value(province, "ParentID"), "");
        EXPECT_LE(Utility::readInt(value(province, "StateID")), 62);
        // Every province starts at zero, so one without a centre is still in the map and fails the
        // count below.
        centresOf[value(province, "StateID")] = 0;
        names.insert(value(province, "Name"));
    }
    for (const Row& centre : centres) {
        EXPECT_EQ(value(centre, "IsCenter"), "1");
        int id = Utility::readInt(value(centre, "StateID"));
        EXPECT_LE(id, 62);
        EXPECT_GT(id, Utility::readInt(value(centre, "ParentID")));
        // Stops before the increment, since operator[] would quietly add an entry for an unknown
        // province.
        ASSERT_TRUE(centresOf.count(value(centre, "ParentID"))) << "a centre of no province";
        ++centresOf[value(centre, "ParentID")];
    }
    for (auto& [province, count] : centresOf)
        EXPECT_EQ(count, 1) << "province " << province;
    // A set drops duplicates, so 31 entries mean that no two provinces share a name.
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tStates"), "62");
}

TEST_F(IconsData, NamesAreInTheFoldedLetterForms)
{
    for (const Row& row : test::valueOf(db.Execute("SELECT Name FROM tStates"))) {
        const std::string& name = value(row, "Name");
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(Utility::GetProperString(name), name);
        // Arabic yeh, alef maksura and Arabic kaf look like the Persian letters but are other code
        // points, so a search typed with the Persian ones would not match them.
        for (const char* arabic : { "\u064A", "\u0649", "\u0643" })
            EXPECT_EQ(name.find(arabic), std::string::npos) << name;
    }
    EXPECT_EQ(db.ExecuteScaler("SELECT StateID FROM tStates WHERE Name = 'تهران' AND IsCenter = 1"), "39");
}

TEST_F(IconsData, SettingsCallsOnWarningsOffAndNoSelection)
{
    Rows settings = test::valueOf(db.Execute("SELECT * FROM tSetting"));
    // Fatal, because settings[0] is read right after it.
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(value(settings[0], "Item0"), "1");
    EXPECT_EQ(value(settings[0], "Item1"), "1");
    EXPECT_EQ(value(settings[0], "Item2"), "1");
    EXPECT_EQ(value(settings[0], "Item3"), "0");
    EXPECT_EQ(value(settings[0], "Item4"), "0");
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"), "0");
}

TEST_F(IconsData, EveryCentreHasEveryDayWithTimesInOrderAndTheNextDayBeside)
{
    const std::vector<std::string> keys = coveredKeys();
    ASSERT_EQ(keys.front(), "14040101");
    ASSERT_EQ(keys.back(), "14301229");
    Rows centres = test::valueOf(db.Execute("SELECT StateID, Name FROM tStates WHERE IsCenter = 1 ORDER BY StateID"));
    ASSERT_EQ(centres.size(), 31u);
    for (const Row& centre : centres) {
        SCOPED_TRACE(value(centre, "Name"));
        // Sorted by date, the rows can be matched with the keys one to one: equal sizes and equal
        // keys at each index rule out gaps, duplicates and extra days.
        Rows days = test::valueOf(db.Execute("SELECT * FROM vTimes WHERE StateID = " + value(centre, "StateID") + " ORDER BY Date"));
        ASSERT_EQ(days.size(), keys.size());
        int worstJump[6] = {};
        for (std::size_t i = 0; i < days.size(); ++i) {
            ASSERT_EQ(value(days[i], "Date"), keys[i]);
            int t[6];
            for (int slot = 0; slot < 6; ++slot) {
                t[slot] = minutesOf(value(days[i], "T" + std::to_string(slot + 1)));
                ASSERT_GE(t[slot], 0) << keys[i];
                ASSERT_LT(t[slot], 1440) << keys[i];
            }
            // The sixth time is left out: it may fall past 00:00 and then be the smallest number
            // of the day.
            ASSERT_TRUE(t[0] < t[1] && t[1] < t[2] && t[2] < t[3] && t[3] < t[4]) << keys[i];
            if (i + 1 == days.size()) {
                // The day after the last one is computed for it: 1 Farvardin 1431 is a day later.
                for (int slot = 0; slot < 2; ++slot) {
                    int next = minutesOf(value(days[i], "T" + std::to_string(slot + 7)));
                    EXPECT_LE(std::min(forward(t[slot], next), forward(next, t[slot])), 2) << "T" << slot + 7;
                }
            } else {
                // Compared as text, so the view must repeat the next row's value exactly, not just
                // the same minute.
                ASSERT_EQ(value(days[i], "T7"), value(days[i + 1], "T1")) << keys[i];
                ASSERT_EQ(value(days[i], "T8"), value(days[i + 1], "T2")) << keys[i];
                int nextDawn = minutesOf(value(days[i + 1], "T1"));
                // Midnight lies after the evening call and before the next dawn, maybe past 00:00.
                ASSERT_GT(forward(t[4], t[5]), 0) << keys[i];
                // Both distances start at the evening call, which makes the order hold across
                // 00:00. With 19:00, 00:10 and 04:30 they are 310 and 570 minutes.
                ASSERT_LT(forward(t[4], t[5]), forward(t[4], nextDawn)) << keys[i];
                for (int slot = 0; slot < 6; ++slot) {
                    int next = minutesOf(value(days[i + 1], "T" + std::to_string(slot + 1)));
                    // The shorter way round the clock: from 23:59 to 00:01 is 2 minutes, not 1438.
                    int jump = std::min(forward(t[slot], next), forward(next, t[slot]));
                    worstJump[slot] = std::max(worstJump[slot], jump);
                }
            }
        }
        // Checked once for each centre, after all its days, so a failure gives the largest jump of
        // that slot instead of a line for each day.
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_LE(worstJump[slot], 2) << "T" << slot + 1;
    }
}

TEST_F(IconsData, NoRowHasTheOffsetRowKeyOrALooseKey)
{
    // 14000101 is the key an offset row is stored under. It is looked for as a number and as text,
    // so that a row stored in either form is found.
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE Date = 14000101"), "0");
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE Date = '14000101'"), "0");
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE StateID NOT IN (SELECT StateID FROM tStates WHERE IsCenter = 1)"), "0");
    // Together with the check above, the total leaves room for one row per centre and covered day
    // and nothing else.
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes"), std::to_string(31 * coveredKeys().size()));
}

// The statements compare Date with text literals and an offset row is written with a bare integer:
// all of them must meet as date keys, through the table and through the view.
TEST_F(IconsData, DateKeysCompareAsKeysWhateverTheirForm)
{
    EXPECT_EQ(db.ExecuteScaler("SELECT T1 FROM tTimes WHERE StateID = 39 AND Date = '14050520'"),
        db.ExecuteScaler("SELECT T1 FROM tTimes WHERE StateID = 39 AND Date = 14050520"));
    EXPECT_EQ(db.ExecuteScaler("SELECT T1 FROM vTimes WHERE StateID = 39 AND Date = '14050520'"),
        db.ExecuteScaler("SELECT T1 FROM tTimes WHERE StateID = 39 AND Date = 14050520"));
    // The comparisons above would also hold if both sides failed alike, so this one requires that
    // a value really comes back.
    EXPECT_TRUE(test::valueOf(db.ExecuteScaler("SELECT T1 FROM vTimes WHERE StateID = 39 AND Date = '14050520'")));
    // Esfand 1430 has 29 days, 14301201 to 14301229, and the range runs to the end of the table.
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE StateID = 39 AND Date >= '14301201'"), "29");
    EXPECT_EQ(db.ExecuteScaler("SELECT MIN(Date) FROM vTimes WHERE StateID = 39 AND Date >= '14040631'"), "14040631");

    // 63 is the first number after the 62 shipped places. The values are signed offsets, not clock
    // times, so the table must accept a plain -3.
    ASSERT_TRUE(db.ExecuteNonQuery("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6)VALUES(63, 14000101, -3, 10, 0, 0, 0, 2)"));
    EXPECT_EQ(db.ExecuteScaler("SELECT T1 FROM tTimes WHERE StateID = 63 AND Date = '14000101'"), "-3");
    // SQLite sorts any integer before any text unless the column's affinity converts one of them.
    // Without that conversion 14000101 would not reach '13991229' and the count would be 0.
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE StateID = 63 AND Date >= '13991229'"), "1");
    // The offset key lies below the first covered day, so a range that starts there leaves the row
    // out.
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tTimes WHERE StateID = 63 AND Date >= '14040101'"), "0");
    EXPECT_EQ(db.ExecuteScaler("SELECT typeof(Date) FROM tTimes WHERE StateID = 63"), "integer");
}

TEST_F(IconsData, TheViewAddsTheNextDaysDawnAndSunrise)
{
    struct Case {
        const char* day;
        const char* next;
    };
    // The next day is written out because adding one to a key fails at the end of a month:
    // 14040631 + 1 is no date.
    const Case cases[] = {
        { "14040101", "14040102" },
        { "14040631", "14040701" }, // the last 31-day month
        { "14040730", "14040801" },
        { "14041229", "14050101" }, // a common year's end
        { "14081229", "14081230" }, // 1408 is a leap year
        { "14081230", "14090101" },
    };
    for (int centre : { 32, 39, 62 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << centre << " " << c.day);
            std::string where = " WHERE StateID = " + std::to_string(centre) + " AND Date = '";
            Rows view = test::valueOf(db.Execute(std::string("SELECT * FROM vTimes") + where + c.day + "'"));
            Rows today = test::valueOf(db.Execute(std::string("SELECT * FROM tTimes") + where + c.day + "'"));
            Rows next = test::valueOf(db.Execute(std::string("SELECT * FROM tTimes") + where + c.next + "'"));
            ASSERT_EQ(view.size(), 1u);
            ASSERT_EQ(today.size(), 1u);
            ASSERT_EQ(next.size(), 1u);
            for (const char* column : { "StateID", "Date", "T1", "T2", "T3", "T4", "T5", "T6" })
                EXPECT_EQ(value(view[0], column), value(today[0], column)) << column;
            EXPECT_EQ(value(view[0], "T7"), value(next[0], "T1"));
            EXPECT_EQ(value(view[0], "T8"), value(next[0], "T2"));
        }
        // No row follows this day in tTimes, so its T7 and T8 can't be checked against the table
        // as above.
        Rows last = test::valueOf(db.Execute("SELECT * FROM vTimes WHERE StateID = " + std::to_string(centre) + " AND Date = '14301229'"));
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(value(last[0], "T6").size(), 5u);
        // The last covered day still shows tomorrow's times: those of 1 Farvardin 1431.
        const Centre* place = Centres::find(centre);
        ASSERT_NE(place, nullptr);
        // Computed afresh from the centre's coordinates; indexes 0 and 1 are the times stored as
        // T1 and T2.
        auto firstOf1431 = PrayerTimes::day({ 1431, 1, 1 }, place->latitude, place->longitude);
        ASSERT_TRUE(firstOf1431);
        EXPECT_EQ(value(last[0], "T7"), (*firstOf1431)[0]);
        EXPECT_EQ(value(last[0], "T8"), (*firstOf1431)[1]);
    }
}

TEST_F(IconsData, TheViewsColumnsLeaveTheJoinsUnambiguous)
{
    ASSERT_TRUE(db.Execute("SELECT * FROM vTimes LIMIT 1"));
    // columnList() describes the statement just run, so each check needs its own Execute before
    // it. The lookups use Name, Date and Ordering without a table name, which works only while a
    // single joined table has each of them.
    EXPECT_EQ(db.columnList(), (std::vector<std::string> { "StateID", "Date", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8" }));
    ASSERT_TRUE(db.Execute("SELECT * FROM tStates LIMIT 1"));
    EXPECT_EQ(db.columnList(), (std::vector<std::string> { "StateID", "Name", "ParentID", "IsCenter" }));
    // This table ships empty, yet its column names must still be reported.
    ASSERT_TRUE(db.Execute("SELECT * FROM tSelectedStates LIMIT 1"));
    EXPECT_EQ(db.columnList(), (std::vector<std::string> { "StateID", "Ordering" }));
}

// The day table looks up each centre once on every rebuild: it must go straight to its row.
TEST_F(IconsData, ADayLookupUsesIndexesOnly)
{
    // The same lookup with and without the join on the selection, as a centre can be shown without
    // being selected.
    const std::string lookups[] = {
        "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = tStates.StateID INNER JOIN "
        "tSelectedStates ON tSelectedStates.StateID = vTimes.StateID WHERE Date='14050520' AND tStates.StateID = 39 "
        "ORDER BY Ordering DESC",
        "SELECT Name, vTimes.* FROM vTimes INNER JOIN tStates ON vTimes.StateID = tStates.StateID WHERE "
        "Date='14050520' AND tStates.StateID = 39",
    };
    for (const std::string& lookup : lookups) {
        Rows plan = test::valueOf(db.Execute("EXPLAIN QUERY PLAN " + lookup));
        ASSERT_FALSE(plan.empty());
        std::string details;
        for (const Row& step : plan) {
            const std::string& detail = value(step, "detail");
            details += detail + "\n";
            // rfind with position 0 tests the start of the text only: a step that begins with SCAN
            // reads a whole table or index.
            EXPECT_NE(detail.rfind("SCAN", 0), 0u) << detail;
            // An AUTOMATIC index is one SQLite builds for a single run of the query, which costs a
            // pass over the table each time.
            EXPECT_EQ(detail.find("AUTOMATIC"), std::string::npos) << detail;
        }
        // Both key columns must be bound by equality. SQLite words it this way for a table stored
        // without a rowid, so a change of the table's layout fails here too.
        EXPECT_NE(details.find("USING PRIMARY KEY (StateID=? AND Date=?)"), std::string::npos) << details;
    }
}

}
}
