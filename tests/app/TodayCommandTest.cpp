#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include "app/ComputedDay.h"
#include "app/PageNotes.h"
#include "app/TodayReport.h"
#include "calendar/Utility.h"
#include "store/Migrations.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tamril {
namespace {

// A fresh data folder: the program copies the shipped database into it on first use.
class TodayCommandTest : public ::testing::Test {
protected:
    test::ProgramRun today(std::vector<std::string> extra)
    {
        std::vector<std::string> arguments { "today", "--data-dir", dataDir.string() };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::runTamril(arguments);
    }

    std::filesystem::path database() const { return dataDir / "Documents" / "Icons"; }

    // The rows of a query on the working copy, each row's columns joined by "|".
    std::vector<std::string> query(const std::string& sql) const
    {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open(database().c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    std::string row;
                    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                        auto text = sqlite3_column_text(statement, i);
                        row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
                    }
                    rows.push_back(row);
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    test::TemporaryDirectory temporary { "tamril-today" };
    const std::filesystem::path& dataDir = temporary.path();
};

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

TEST_F(TodayCommandTest, FreshDataFolderHasNoCitySelected)
{
    auto run = today({ "--now", "2026-03-21T07:00+03:30" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(TodayReport::noCitySelected) + "\n");
    EXPECT_TRUE(std::filesystem::exists(database()));
}

// 1 Farvardin 1405: no summer time any more, so every time is the stored one; times 7 and 8
// are the next day's dawn and sunrise.
TEST_F(TodayCommandTest, PrintsEachPageInPageOrderWithTheStoredTimes)
{
    ASSERT_EQ(today({}).exitCode, 0);
    auto centres = query("SELECT StateID, Name FROM tStates WHERE IsCenter = 1 ORDER BY StateID LIMIT 2");
    ASSERT_EQ(centres.size(), 2u);
    auto first = split(centres[0], '|');
    auto second = split(centres[1], '|');
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + first[0] + ", 0), (" + second[0] + ", 1)");

    const char* headings[] = { "اذان صبح", "طلوع آفتاب", "اذان ظهر", "غروب آفتاب", "اذان مغرب", "نیمه شب شرعی",
        "اذان صبح فردا", "طلوع آفتاب فردا" };
    std::string expected;
    for (const auto& city : { second, first }) {
        auto times = query("SELECT T1, T2, T3, T4, T5, T6 FROM tTimes WHERE StateID = " + city[0] + " AND Date = 14050101");
        auto next = query("SELECT T1, T2 FROM tTimes WHERE StateID = " + city[0] + " AND Date = 14050102");
        ASSERT_EQ(times.size(), 1u);
        ASSERT_EQ(next.size(), 1u);
        auto slots = split(times[0] + "|" + next[0], '|');
        ASSERT_EQ(slots.size(), 8u);
        expected += (expected.empty() ? "" : "\n") + city[1] + "\n01 فروردین 1405\n";
        // A centre's page gives its qibla before the times.
        const Centre* place = Centres::find(std::stoi(city[0]));
        ASSERT_TRUE(place);
        CityDay placed;
        placed.place = ComputedDay::shownPlace({ place->latitude, place->longitude });
        expected += PageNotes::qibla(placed)->spoken + "\n";
        for (int k = 0; k < 8; ++k)
            expected += std::string(headings[k]) + ": " + slots[static_cast<size_t>(k)] + "\n";
    }

    auto latin = today({ "--now", "2026-03-21T07:00+03:30", "--latin" });
    EXPECT_EQ(latin.exitCode, 0) << latin.err;
    EXPECT_EQ(latin.out, expected);

    auto persian = today({ "--now", "2026-03-20T20:30Z" }); // midnight in Tehran, the same day
    EXPECT_EQ(persian.exitCode, 0) << persian.err;
    EXPECT_EQ(persian.out, Utility::ConvertToPersian(expected));
}

// Ramadan 1447 began in Iran on 19 February 2026; mid-August 2026 is in Safar.
TEST_F(TodayCommandTest, RamadanDayIsPrintedDuringRamadanOnly)
{
    ASSERT_EQ(today({}).exitCode, 0);
    auto centre = query("SELECT StateID FROM tStates WHERE IsCenter = 1 LIMIT 1");
    ASSERT_EQ(centre.size(), 1u);
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + centre[0] + ", 1)");
    auto run = today({ "--now", "2026-03-05T09:00+03:30", "--latin" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto lines = split(run.out, '\n');
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "15 رمضان");
    EXPECT_EQ(lines[2], "14 اسفند 1404");

    run = today({ "--now", "2026-08-17T09:00+03:30", "--latin" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    lines = split(run.out, '\n');
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "26 مرداد 1405");
}

// A created city's times are derived without leading zeros ("4:7"); shown, every one reads
// with two-digit hours and minutes, in the first half of the year and in the second.
TEST_F(TodayCommandTest, ACreatedCitysTimesReadWithTwoDigits)
{
    ASSERT_EQ(today({}).exitCode, 0);
    auto province = query("SELECT ParentID FROM tStates WHERE IsCenter = 1 LIMIT 1");
    ASSERT_EQ(province.size(), 1u);
    query("INSERT INTO tStates(Name, ParentID, IsCenter) VALUES('شهر نو', " + province[0] + ", 0)");
    auto created = query("SELECT StateID FROM tStates ORDER BY StateID DESC LIMIT 1");
    ASSERT_EQ(created.size(), 1u);
    query("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6)VALUES(" + created[0] + ", 14000101, -3, 2, 0, -1, 4, 7)");
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + created[0] + ", 1)");

    const auto isTwoDigitTime = [](const std::string& line) {
        auto at = line.rfind(": ");
        if (at == std::string::npos || line.size() != at + 7)
            return false;
        std::string time = line.substr(at + 2);
        return std::isdigit(static_cast<unsigned char>(time[0])) && std::isdigit(static_cast<unsigned char>(time[1]))
            && time[2] == ':' && std::isdigit(static_cast<unsigned char>(time[3]))
            && std::isdigit(static_cast<unsigned char>(time[4]));
    };
    for (const char* now : { "2026-03-21T07:00+03:30", "2026-12-22T07:00+03:30" }) { // 1 Farvardin, 1 Dey 1405
        SCOPED_TRACE(now);
        auto run = today({ "--now", now, "--latin" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto lines = split(run.out, '\n');
        ASSERT_EQ(lines.size(), 11u) << run.out; // name, date, eight times, the final newline
        EXPECT_EQ(lines[0], "شهر نو");
        for (size_t i = 2; i < 10; ++i)
            EXPECT_TRUE(isTwoDigitTime(lines[i])) << lines[i];
        EXPECT_EQ(lines[2].substr(lines[2].size() - 5, 1), "0") << "dawn comes before 10:00";

        auto persian = today({ "--now", now });
        EXPECT_EQ(persian.out, Utility::ConvertToPersian(run.out));
    }
}

// A working copy made before the Ramadan day adjustment existed: the program brings it up to date
// in place, keeping the user's choices, and the stored adjustment then moves the Ramadan day.
TEST_F(TodayCommandTest, AWorkingCopyOfThePreviousVersionIsBroughtUpToDateAndKeepsWorking)
{
    ASSERT_EQ(today({}).exitCode, 0);
    query("ALTER TABLE tSetting DROP COLUMN HijriAdjustment");
    query("ALTER TABLE tSetting DROP COLUMN Item5"); // the warnings came after it
    query("ALTER TABLE tSetting DROP COLUMN Item6");
    for (const char* later : { "SoundCall", "SoundPredawn", "SoundIftar", "SoundPresunrise", "SoundPrenoon", "Volume", "CallsResident" })
        query(std::string("ALTER TABLE tSetting DROP COLUMN ") + later);
    query("ALTER TABLE tCoordinates DROP COLUMN Zone"); // and a place's own zone after them
    query("ALTER TABLE tCoordinates DROP COLUMN Country");
    query("ALTER TABLE tCoordinates DROP COLUMN GeonameID");
    query("ALTER TABLE tSetting DROP COLUMN HighLatitudeRule");
    query("PRAGMA user_version = 1");
    query("UPDATE tSetting SET Item3 = 20");
    auto centre = query("SELECT StateID FROM tStates WHERE IsCenter = 1 LIMIT 1");
    ASSERT_EQ(centre.size(), 1u);
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + centre[0] + ", 1)");
    ASSERT_EQ(query("SELECT COUNT(*) FROM pragma_table_info('tSetting') WHERE name = 'HijriAdjustment'"),
        std::vector<std::string> { "0" });

    // 19 February 2026: the first day of Ramadan 1447 in Iran, a day after the computed one.
    auto ramadanLine = [&](const char* now) {
        auto run = today({ "--now", now, "--latin" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        auto lines = split(run.out, '\n');
        return lines.size() > 1 ? lines[1] : std::string("<none>");
    };
    EXPECT_EQ(ramadanLine("2026-02-19T09:00+03:30"), "1 رمضان");
    EXPECT_EQ(query("PRAGMA user_version"), std::vector<std::string> { std::to_string(Migrations::currentVersion()) });
    EXPECT_EQ(query("SELECT HijriAdjustment || ',' || Item3 || ',' || Item5 || ',' || Item6 || ',' || HighLatitudeRule "
                    "FROM tSetting"),
        std::vector<std::string> { "1,20,0,0,1" });
    EXPECT_EQ(query("SELECT StateID FROM tSelectedStates"), centre);

    query("UPDATE tSetting SET HijriAdjustment = 0");
    EXPECT_EQ(ramadanLine("2026-02-19T09:00+03:30"), "2 رمضان");
    query("UPDATE tSetting SET HijriAdjustment = 2");
    EXPECT_EQ(ramadanLine("2026-02-19T09:00+03:30"), "30 بهمن 1404") << "no Ramadan line yet";
    EXPECT_EQ(ramadanLine("2026-02-20T09:00+03:30"), "1 رمضان");
}

// Far beyond the shipped days the page looks as on a stored day, with the computed times.
TEST_F(TodayCommandTest, AYearTheTableDoesNotHoldShowsTheComputedTimes)
{
    ASSERT_EQ(today({}).exitCode, 0);
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(39, 1)");
    auto run = today({ "--now", "2053-03-21T12:00+03:30", "--latin" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Centre& tehran = *Centres::find(39);
    auto clock = PrayerTimes::day({ 1432, 1, 2 }, tehran.latitude, tehran.longitude);
    ASSERT_TRUE(clock);
    std::string expected = "تهران\n02 فروردین 1432\nقبله: 218 درجه از شمال، 1946 کیلومتر تا کعبه\n";
    for (int k = 1; k <= 8; ++k)
        expected += std::string(TodayReport::heading(k)) + ": " + (*clock)[static_cast<std::size_t>(k - 1)] + "\n";
    EXPECT_EQ(run.out, expected);
}

// Another day's pages are the pages the window shows on that day, in either digits; a day with
// summer time, one of the shipped table and one past it alike.
TEST_F(TodayCommandTest, ADatesPagesAreThoseOfThatDay)
{
    ASSERT_EQ(today({}).exitCode, 0);
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(39, 0)");
    struct Case {
        std::string latin;
        std::string persian;
        std::string thatDay; // --now on it
        std::string dateLine;
    };
    const Case cases[] = {
        { "1405-12-01", "۱۴۰۵-۱۲-۰۱", "2027-02-20T09:00+03:30", "01 اسفند 1405" },
        { "1399-03-10", "۱۳۹۹-۰۳-۱۰", "2020-05-30T09:00+04:30", "10 خرداد 1399" },
        { "1431-07-01", "١٤٣١-٠٧-٠١", "2052-09-22T09:00+03:30", "01 مهر 1431" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latin);
        auto expected = today({ "--now", c.thatDay, "--latin" });
        ASSERT_EQ(expected.exitCode, 0) << expected.err;
        ASSERT_NE(expected.out.find("\n" + c.dateLine + "\n"), std::string::npos) << expected.out;
        for (const auto& date : { c.latin, c.persian }) {
            auto run = today({ "--date", date, "--latin" });
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, expected.out);
        }
    }
}

TEST_F(TodayCommandTest, ADayThatIsNoneIsABadCommandLine)
{
    // 1405 is a common year: Esfand has 29 days.
    for (const std::string date : { "1405-12-30", "1405-13-01", "1405-00-10", "1405-01-00", "1405-1-01", "14051201",
             "1405-12-01x", "۱۴۰۵/۱۲/۰۱", "" }) {
        SCOPED_TRACE(date);
        auto run = today({ "--date", date });
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("--date '" + date + "' is not a day of the Solar Hijri calendar"), std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    auto month = test::runTamril({ "month", "--date", "1405-12-01", "--data-dir", dataDir.string() });
    EXPECT_EQ(month.exitCode, 2);
    EXPECT_NE(month.err.find("--date is an option of today"), std::string::npos) << month.err;
}

TEST_F(TodayCommandTest, BadCommandLineExitsWith2AndSaysWhy)
{
    auto run = today({ "--now", "yesterday" });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--now 'yesterday' is not an instant"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tamril --help"), std::string::npos);
    EXPECT_TRUE(run.out.empty());

    auto help = test::runTamril({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: tamril"), std::string::npos);
}

// A working copy made by the version before places kept their own zones: its city by coordinates
// has none, lies in Iran and keeps Iran's clock; the step adds the columns in place and its page
// reads as a city made now at the same place, beside a city abroad on its own clock.
TEST_F(TodayCommandTest, ACopyWithoutThePlacesZonesGainsThemAndItsCitiesKeepIransClock)
{
    ASSERT_EQ(today({}).exitCode, 0);
    query("ALTER TABLE tCoordinates DROP COLUMN Zone");
    query("ALTER TABLE tCoordinates DROP COLUMN Country");
    query("ALTER TABLE tCoordinates DROP COLUMN GeonameID");
    for (const char* later : { "SoundCall", "SoundPredawn", "SoundIftar", "SoundPresunrise", "SoundPrenoon", "Volume", "CallsResident" })
        query(std::string("ALTER TABLE tSetting DROP COLUMN ") + later); // the sounds came in the same release
    query("ALTER TABLE tSetting DROP COLUMN HighLatitudeRule"); // and the high-latitude rule after them
    query("PRAGMA user_version = 4");
    query("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) SELECT 100, 'کوهپایه', ParentID, 0 FROM tStates "
          "WHERE IsCenter = 1 AND Name = 'اصفهان'");
    query("INSERT INTO tCoordinates(StateID, Latitude, Longitude) VALUES(100, 32.71, 52.44)");
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(100, 1)");
    ASSERT_EQ(query("SELECT COUNT(*) FROM pragma_table_info('tCoordinates')"), std::vector<std::string> { "3" });

    auto run = today({ "--now", "2027-03-14T12:00Z", "--latin" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(query("PRAGMA user_version"), std::vector<std::string> { std::to_string(Migrations::currentVersion()) });
    EXPECT_EQ(query("SELECT StateID || '|' || IFNULL(Zone, '-') || '|' || IFNULL(GeonameID, '-') FROM tCoordinates"),
        std::vector<std::string> { "100|-|-" });

    auto made = test::runTamril({ "cities", "create", "کوهپایه نو", "--province", "اصفهان", "--lat", "32.71", "--lon",
        "52.44", "--data-dir", dataDir.string() });
    ASSERT_EQ(made.exitCode, 0) << made.err;
    auto abroad = test::runTamril({ "cities", "add", "Toronto", "--country", "CA", "--data-dir", dataDir.string() });
    ASSERT_EQ(abroad.exitCode, 0) << abroad.err;
    auto pages = split(today({ "--now", "2027-03-14T12:00Z", "--latin" }).out, '\n');
    auto timesOf = [&](const std::string& name) {
        std::vector<std::string> times;
        auto at = std::find(pages.begin(), pages.end(), name);
        for (auto line = at; at != pages.end() && ++line != pages.end() && !line->empty();)
            times.push_back(*line);
        return times;
    };
    auto old = timesOf("کوهپایه");
    ASSERT_EQ(old.size(), 10u) << "its date, its qibla and eight times, no note of its clock";
    EXPECT_EQ(old, timesOf("کوهپایه نو"));
    auto toronto = timesOf("تورنتو");
    ASSERT_EQ(toronto.size(), 11u) << "its date, its clock, its qibla and eight times";
    EXPECT_EQ(toronto[0], "23 اسفند 1405");
    EXPECT_EQ(toronto[1], "به وقت تورنتو، 04:00 عقب‌تر از گرینویچ");
    EXPECT_TRUE(toronto[2].starts_with("قبله")) << toronto[2];
}

}
}

namespace tamril {
namespace {

// Another day is that day on each page's own clock: Toronto, eight and a half hours behind
// Tehran, shows it whether Tehran's morning has already begun it there or not.
TEST_F(TodayCommandTest, ADateIsThatDayOnEveryCitysOwnClock)
{
    ASSERT_EQ(today({}).exitCode, 0);
    query("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(39, 0)");
    auto abroad = test::runTamril({ "cities", "add", "Toronto", "--country", "CA", "--data-dir", dataDir.string() });
    ASSERT_EQ(abroad.exitCode, 0) << abroad.err;
    // 1 Esfand 1405 is 20 February 2027: noon UTC is that day on both clocks.
    auto expected = today({ "--now", "2027-02-20T12:00Z", "--latin" });
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_EQ(split(expected.out, '\n')[0], "تورنتو") << expected.out;
    auto lines = split(expected.out, '\n');
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "01 اسفند 1405"), 2) << expected.out;
    for (const std::string now : { "2027-01-05T01:00+03:30", "2027-01-05T23:30+03:30", "2027-06-01T06:00-04:00" }) {
        SCOPED_TRACE(now);
        auto run = today({ "--now", now, "--date", "1405-12-01", "--latin" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected.out);
    }
}

}
}
