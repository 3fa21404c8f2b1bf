/*
 * Runs the month command with real arguments and checks its exit code, its messages and the text,
 * CSV, iCalendar and PDF it makes. One fixture holds a small database with times easy to reckon;
 * the other sets up its cities through the cities command and compares every format with what the
 * today command shows for the same day. Files are read back by other programs, python3 with its
 * icalendar module and poppler's pdftoppm, so these have to be installed. Small helpers split
 * output into lines and pick lines by prefix.
 */
#include "CityDayText.h"
#include "FixtureDatabase.h"
#include "ProgramRun.h"

#include "app/CommandLine.h"
#include "app/MonthCalendar.h"
#include "app/MonthPage.h"
#include "app/NextTime.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "TemporaryDirectory.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tamril {
namespace {

// A newline at the end of the text adds no empty line, so counts of lines are exact. Blank lines
// in between are kept, and pagesOn() relies on them to tell pages apart.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        found.push_back(line);
    return found;
}

std::string twoDigits(int value)
{
    // The longest int, -2147483648, takes 11 characters and the terminator one more.
    char buffer[12]; // room for any int, as the compiler asks
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// Tehran with every day of Dey 1405 (30 days, 22 December 2026 to 20 January 2027), its dawn
// call at 05:DD on day DD, and Rey beside it with offsets; Tehran is the first city of the list.
class MonthCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<test::DayTimes> dey;
        for (int day = 1; day <= 30; ++day)
            dey.push_back({ test::dateKey(1405, 10, day),
                { "05:" + twoDigits(day), "07:10", "12:03", "16:55", "17:15", "23:18" } });
        db.addProvinceWithCentre(1, "تهران", 8, "تهران", dey);
        // City 70 belongs to province 1 and has no rows of its own: its six offsets, in minutes,
        // are added to the times of the province's centre, Tehran.
        db.addCity(70, "ری", 1, { -2, -1, 0, 1, 2, 3 });
        db.select(8, 0);
        db.select(70, 1);
    }

    test::ProgramRun month(std::vector<std::string> extra)
    {
        // The 31st of December 2026 is 10 Dey 1405, so a run without --month gives the month that
        // has rows, and one without --city gives Tehran.
        std::vector<std::string> arguments { "month", "--data-dir", db.dataDirectory().string(), "--now",
            "2026-12-31T10:00+03:30" };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::runTamril(arguments);
    }

    // Output files go into the fixture's own directory, beside its database.
    std::filesystem::path file(const std::string& name) const { return db.directory() / name; }

    test::FixtureDatabase db;
};

TEST_F(MonthCommandTest, TextIsAlignedWithPersianNamesAndEitherDigits)
{
    auto run = month({});
    // Asserted before the lines are read, with the program's own error message shown on failure.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto shown = lines(run.out);
    ASSERT_EQ(shown.size(), 32u); // title, headings, 30 days
    EXPECT_EQ(shown[0], "تهران — دی ١٤٠٥");
    EXPECT_TRUE(shown[1].starts_with("روز")) << shown[1];
    EXPECT_NE(shown[1].find("نیمه شب شرعی"), std::string::npos);
    EXPECT_TRUE(shown[2].starts_with("سه شنبه ٠١ ")) << shown[2]; // 22 December 2026 is a Tuesday
    EXPECT_NE(shown[2].find("٠٥:٠١"), std::string::npos);
    EXPECT_TRUE(shown[5].starts_with("جمعه ٠٤ ")) << shown[5];

    // Every day's dawn call begins in the same column as its heading.
    auto column = [](const std::string& line, const std::string& text) {
        // Counts characters, not bytes: a UTF-8 byte of the form 10xxxxxx continues a character
        // and is left out. The word روز is six bytes but three cells.
        auto at = line.find(text);
        size_t cells = 0;
        for (size_t i = 0; i < at; ++i)
            cells += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        return cells;
    };
    size_t dawnColumn = column(shown[1], "اذان صبح");
    // Every dawn call of the month is at five o'clock, so the hour with its colon finds it in each
    // row; the colon keeps the day number 05 from matching.
    for (size_t line = 2; line < shown.size(); ++line)
        EXPECT_EQ(column(shown[line], "٠٥:"), dawnColumn) << shown[line];

    auto latin = month({ "--latin", "--city", "ری", "--month", "1405-10" });
    ASSERT_EQ(latin.exitCode, 0) << latin.err;
    auto latinLines = lines(latin.out);
    ASSERT_EQ(latinLines.size(), 32u);
    EXPECT_EQ(latinLines[0], "ری — دی 1405");
    // Rey's offsets: dawn −2, sunrise −1, noon 0, sunset +1, evening +2, midnight +3.
    EXPECT_NE(latinLines[2].find("04:59  "), std::string::npos) << latinLines[2];
    // The stored 07:10 and 23:18 with Rey's -1 and +3, just as the dawn call's 05:01 became 04:59.
    EXPECT_NE(latinLines[2].find("07:09"), std::string::npos);
    EXPECT_NE(latinLines[2].find("23:21"), std::string::npos);
}

TEST_F(MonthCommandTest, CsvHasAHeaderAndIsoDatesBesideSolarHijriOnes)
{
    auto run = month({ "--format", "csv", "--month", "1405-10", "--city", "ري" }); // Arabic yeh folds
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto rows = lines(run.out);
    // The header and thirty days.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], "date,solar_hijri_date,dawn_call,sunrise,noon_call,sunset,evening_call,midnight");
    // Tehran's 05:01, 07:10, 12:03, 16:55, 17:15 and 23:18 with Rey's offsets of -2, -1, 0, 1, 2
    // and 3.
    EXPECT_EQ(rows[1], "2026-12-22,1405-10-01,04:59,07:09,12:03,16:56,17:17,23:21");
    EXPECT_EQ(rows[10], "2026-12-31,1405-10-10,05:08,07:09,12:03,16:56,17:17,23:21");
    // The first 21 characters are the two dates and the comma between them. The Gregorian year
    // turns in the middle of Dey, while the Solar Hijri year stays 1405.
    EXPECT_EQ(rows[11].substr(0, 21), "2027-01-01,1405-10-11");
    EXPECT_EQ(rows[30].substr(0, 21), "2027-01-20,1405-10-30");
}

TEST_F(MonthCommandTest, OutputGoesToTheFileWhenAsked)
{
    auto run = month({ "--format", "csv", "-o", file("dey.csv").string() });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With a file named, nothing may be printed as well.
    EXPECT_TRUE(run.out.empty());
    std::ifstream written(file("dey.csv"));
    std::string header;
    std::getline(written, header);
    EXPECT_TRUE(header.starts_with("date,solar_hijri_date,"));
}

TEST_F(MonthCommandTest, FailuresSayWhy)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
    };
    // Exit code 2 is for arguments that are wrong in themselves, such as month 13 or a PDF with no
    // file to go to. Exit code 1 is for a well-formed request that can't be met: an unknown city,
    // a month without rows, a folder that doesn't exist.
    const Case cases[] = {
        { { "--city", "آتلانتیس" }, 1, "no city is named 'آتلانتیس'" },
        { { "--month", "1405-11" }, 1, "no times of تهران for 1405-11" },
        { { "--month", "1405-13" }, 2, "is not a Solar Hijri month" },
        { { "--month", "1405" }, 2, "is not a Solar Hijri month" },
        { { "--format", "html" }, 2, "one of text, csv, ics, pdf" },
        { { "--format", "pdf" }, 2, "needs the file to write" },
        { { "-o", file("no/such/folder/x.csv").string() }, 1, "can't write" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        auto run = month(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // With the list emptied there is no first city to fall back on when --city is absent.
    db.execute("DELETE FROM tSelectedStates");
    auto none = month({});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no city is chosen yet"), std::string::npos) << none.err;
}

// What a real iCalendar parser makes of the file: its zone, its observances, and each event's
// UID, instant in UTC and summary.
test::ProgramRun parseCalendar(const std::filesystem::path& file)
{
    // Each printed line opens with zone, observance or event, the words withPrefix() sorts them
    // by. Starts are turned into UTC, so the results don't depend on the time zone of the machine.
    // The text() helper accepts both bytes and strings, as to_ical() may return either.
    static const char* script = R"PY(
import sys, datetime, icalendar
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
def text(value):
    value = value.to_ical()
    return value.decode() if isinstance(value, bytes) else value
for zone in calendar.walk('VTIMEZONE'):
    print('zone', zone['TZID'])
    for part in zone.subcomponents:
        print('observance', part.name, text(part['TZOFFSETTO']), text(part['DTSTART']))
for event in calendar.walk('VEVENT'):
    start = event['DTSTART']
    print('event', event['UID'], start.params.get('TZID'),
          start.dt.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%MZ'), event['SUMMARY'])
)PY";
    // With -c, the argument after the script reaches it as sys.argv[1].
    return test::runProgram("/usr/bin/python3", { "-c", script, file.string() });
}

// Keeps the order of the output, so an event's index gives its day and its call. The prefixes are
// passed with their trailing blank, which matches the whole first word.
std::vector<std::string> withPrefix(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& line : lines(text))
        if (line.starts_with(prefix))
            found.push_back(line);
    return found;
}

TEST_F(MonthCommandTest, CalendarFileIsReadByARealParserWithStableUids)
{
    ASSERT_EQ(month({ "--format", "ics", "-o", file("a.ics").string() }).exitCode, 0);
    auto parsed = parseCalendar(file("a.ics"));
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    EXPECT_EQ(withPrefix(parsed.out, "zone "), std::vector<std::string> { "zone Asia/Tehran" });
    auto events = withPrefix(parsed.out, "event ");
    ASSERT_EQ(events.size(), 90u); // three calls a day
    // The dawn call at 05:01 in Tehran, at UTC+03:30, is 01:31 in UTC. The UID is made of the
    // Gregorian date, the call and the city's id, 8, and of nothing that changes from run to run.
    EXPECT_EQ(events[0], "event 20261222-dawn-8@tamril Asia/Tehran 2026-12-22T01:31Z اذان صبح به افق تهران");
    EXPECT_EQ(events[1], "event 20261222-noon-8@tamril Asia/Tehran 2026-12-22T08:33Z اذان ظهر به افق تهران");
    EXPECT_EQ(events[89], "event 20270120-evening-8@tamril Asia/Tehran 2027-01-20T13:45Z اذان مغرب به افق تهران");
    std::set<std::string> uids;
    // The UID starts after the six characters of the prefix and ends at the next blank. A set
    // drops duplicates, so 90 entries mean that no two events share one.
    for (const auto& event : events)
        uids.insert(event.substr(6, event.find(' ', 6) - 6));
    EXPECT_EQ(uids.size(), 90u);

    // Made again later: the same events under the same UIDs, so importing twice adds nothing.
    auto again = test::runTamril({ "month", "--data-dir", db.dataDirectory().string(), "--now",
        "2027-01-05T08:00+03:30", "--month", "1405-10", "--format", "ics", "-o", file("b.ics").string() });
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Whole lines are compared, so the instants and summaries have to be the same as well as the
    // UIDs.
    EXPECT_EQ(withPrefix(parseCalendar(file("b.ics")).out, "event "), events);
}

TEST_F(MonthCommandTest, CalendarZoneCarriesTheSummerTimeOfYearsThatHadIt)
{
    std::vector<test::DayTimes> farvardin;
    for (int day = 1; day <= 31; ++day)
        farvardin.push_back({ test::dateKey(1400, 1, day), { "04:50", "06:10", "12:10", "18:20", "18:40", "23:30" } });
    // Gives Tehran a second month of rows, in a year when Iran still had summer time.
    db.addDays(8, farvardin);
    ASSERT_EQ(month({ "--format", "ics", "--month", "1400-01", "-o", file("1400.ics").string() }).exitCode, 0);
    auto parsed = parseCalendar(file("1400.ics"));
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    // Iran moved its clocks at midnight of 22 March 2021 (2 Farvardin 1400).
    EXPECT_EQ(withPrefix(parsed.out, "observance "),
        (std::vector<std::string> { "observance STANDARD +0330 20210320T033000",
            "observance DAYLIGHT +0430 20210322T000000" }));
    auto events = withPrefix(parsed.out, "event ");
    // Farvardin has 31 days with three calls each, so index 3 is the dawn call of the second day.
    // 05:50 on the summer clock, UTC+04:30, and 04:50 on standard time, UTC+03:30, are both 01:20
    // in UTC.
    ASSERT_EQ(events.size(), 93u);
    // Shown an hour later in the first half of the year, 05:50 on the summer clock.
    EXPECT_EQ(events[3], "event 20210322-dawn-8@tamril Asia/Tehran 2021-03-22T01:20Z اذان صبح به افق تهران");
}

// With the summer-time years raised past the zone data's last summer time, the page shows the
// times an hour later; the events still fall when the times do, the stored time on standard
// time. In a year that had summer time they fall where the page's own instants put them.
TEST_F(MonthCommandTest, CalendarEventsFallAtTheTimesInstantsInYearsWithSummerTime)
{
    // The same six times serve every day of both years, so one expected row and one expected UTC
    // time do for all of them.
    const std::array<std::string, 6> stored { "04:50", "06:10", "12:10", "18:20", "18:40", "23:30" };
    for (int year : { 1399, 1405 }) {
        std::vector<test::DayTimes> ordibehesht;
        for (int day = 1; day <= 31; ++day)
            ordibehesht.push_back({ test::dateKey(year, 2, day), stored });
        db.addDays(8, ordibehesht);
    }
    struct Case {
        int year;
        std::string lastSummerTimeYear;
    };
    // 1399 is a year with summer time in the zone data; 1405 is one only because the setting is
    // raised to it.
    for (const Case& c : { Case { 1399, "1401" }, Case { 1405, "1405" } }) {
        SCOPED_TRACE(c.year);
        std::string ics = file(std::to_string(c.year) + ".ics").string();
        std::string csv = file(std::to_string(c.year) + ".csv").string();
        for (const auto& [format, output] : { std::pair { "ics", ics }, std::pair { "csv", csv } }) {
            // Going through env sets the variable for the child process alone. The test's own
            // process gets the same year further down, by setLastSummerTimeYear().
            auto run = test::runProgram("env", { "TAMRIL_LAST_SUMMER_TIME_YEAR=" + c.lastSummerTimeYear,
                TAMRIL_TEST_PROGRAM, "month", "--data-dir", db.dataDirectory().string(), "--month",
                std::to_string(c.year) + "-02", "--format", format, "-o", output });
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        // The page's clock: an hour on in the first half of the year.
        std::ifstream rows(csv);
        std::string header, first;
        std::getline(rows, header);
        std::getline(rows, first);
        // Each stored time an hour on; 23:30 passes midnight and is written 00:30, still in the
        // row of its day.
        EXPECT_NE(first.find(",05:50,07:10,13:10,19:20,19:40,00:30"), std::string::npos) << first;

        auto events = withPrefix(parseCalendar(ics).out, "event ");
        ASSERT_EQ(events.size(), 93u);
        // The setting is shared by the whole test process, so the old value is kept and put back
        // after the loop.
        const int saved = DateTimePersian::lastSummerTimeYear();
        DateTimePersian::setLastSummerTimeYear(std::stoi(c.lastSummerTimeYear));
        for (int day = 1; day <= 31; ++day) {
            CivilDate persian { c.year, 2, day };
            auto gregorian = PersianCalendar::toGregorian(persian);
            // 04:50 on Iran Standard Time, UTC+03:30.
            char expected[24];
            // For 1 Ordibehesht 1399 this gives 2020-04-20T01:20Z, since 04:50 less 3:30 is 01:20
            // on the same date.
            std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT01:20Z", gregorian.year, gregorian.month,
                gregorian.day);
            // Three events a day in order put the dawn call of day 2 at index 3 and that of day 31
            // at index 90.
            const std::string& dawn = events[static_cast<size_t>(3 * (day - 1))];
            EXPECT_NE(dawn.find(std::string(" ") + expected + " "), std::string::npos) << dawn;
            // 1405 is left out: its summer time exists only in the setting, so the page's clock
            // and the zone data differ by an hour there.
            if (c.year <= 1401) {
                // Where the zone data had summer time, also where the page's mark puts the time.
                CityDay row = test::cityDay({ { "T1", stored[0] } });
                auto instant = NextTime::instantOf(row, DateTimePersian::fromPersian(persian), 1);
                ASSERT_TRUE(instant);
                // The first 16 characters reach to the minute; the Z is added to match the form
                // the parser script prints.
                EXPECT_EQ(CommandLine::formatInstant(*instant).substr(0, 16) + "Z", expected);
            }
        }
        DateTimePersian::setLastSummerTimeYear(saved);
    }
}

// The shipped database with Tehran, a city of its province by offsets and one of Alborz by its
// coordinates chosen, made as a user makes them.
class MonthOfEveryCityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One city for each way the program comes by times: stored rows, offsets from a province's
        // centre, and coordinates.
        for (const auto& arguments : std::vector<std::vector<std::string>> { { "cities", "add", "تهران" },
                 { "cities", "create", offsetCity, "--province", "تهران", "--offsets", "-2,-1,0,1,2,3" },
                 { "cities", "create", placeCity, "--province", "البرز", "--lat", "35.72", "--lon", "50.98" } }) {
            auto run = tamril(arguments);
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
    }

    test::ProgramRun tamril(std::vector<std::string> arguments) const
    {
        // Every run works on the same temporary directory, so the cities made in SetUp are there
        // for the commands that follow.
        arguments.insert(arguments.end(), { "--data-dir", temporary.path().string() });
        return test::runTamril(arguments);
    }

    // The six times each page of `today --date` shows, by the page's city.
    std::map<std::string, std::array<std::string, 6>> pagesOn(const std::string& date) const
    {
        auto run = tamril({ "today", "--date", date, "--latin" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::map<std::string, std::array<std::string, 6>> pages;
        auto shown = lines(run.out);
        // Takes the output block by block, a blank line ending each page; start then moves to just
        // past that line.
        for (size_t start = 0; start < shown.size();) {
            size_t end = start;
            while (end < shown.size() && !shown[end].empty())
                ++end;
            // A page has at least ten lines: the city, the date and eight times. Shorter blocks
            // are passed over.
            if (end - start >= 10) {
                auto& times = pages[shown[start]];
                for (size_t k = 0; k < 6; ++k) {
                    // Counted from the end of the block, so a longer heading would do no harm: the
                    // last eight lines are the times, and the first six of those are the ones a
                    // month lists.
                    const std::string& line = shown[end - 8 + k];
                    // What follows the colon and blank after the heading, leaving for instance
                    // 04:10.
                    times[k] = line.substr(line.find(": ") + 2);
                }
            }
            start = end + 1;
        }
        return pages;
    }

    std::filesystem::path file(const std::string& name) const { return temporary.path() / name; }

    static constexpr const char* offsetCity = "دهکده";
    static constexpr const char* placeCity = "فردیس";
    test::TemporaryDirectory temporary { "tamril-month" };
};

// Stored, past the table, before it with summer time, and the table's last day.
TEST_F(MonthOfEveryCityTest, EveryFormatHoldsTheTimesTheDaysPagesShow)
{
    const CivilDate days[] = { { 1405, 10, 5 }, { 1431, 1, 1 }, { 1399, 5, 20 }, { 1430, 12, 29 } };
    for (const CivilDate& day : days) {
        char date[16], month[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
        std::snprintf(month, sizeof month, "%04d-%02d", day.year, day.month);
        SCOPED_TRACE(date);
        auto pages = pagesOn(date);
        ASSERT_EQ(pages.size(), 3u);
        for (const std::string city : { "تهران", offsetCity, placeCity }) {
            SCOPED_TRACE(city);
            // Looking up a missing city adds an empty entry, so the first time is checked before
            // the others are used.
            const auto& page = pages[city];
            ASSERT_FALSE(page[0].empty());
            auto gregorian = PersianCalendar::toGregorian(day);

            auto csv = tamril({ "month", "--city", city, "--month", month, "--format", "csv" });
            ASSERT_EQ(csv.exitCode, 0) << csv.err;
            std::string joined;
            for (const auto& time : page)
                joined += "," + time;
            // The pattern runs from the Solar Hijri date to the end of the line, so the six times
            // have to be there in order, with nothing after them.
            EXPECT_NE(csv.out.find("," + std::string(date) + joined + "\n"), std::string::npos) << csv.out;

            auto text = tamril({ "month", "--city", city, "--month", month, "--latin" });
            ASSERT_EQ(text.exitCode, 0) << text.err;
            auto rows = lines(text.out);
            ASSERT_EQ(rows.size(), 2u + static_cast<size_t>(PersianCalendar::monthLength(day.year, day.month)));
            // Two lines, the title and the headings, come before the days, so day 5 is at index 6.
            std::istringstream row(rows[static_cast<size_t>(1 + day.day)]);
            std::vector<std::string> words;
            for (std::string word; row >> word;)
                words.push_back(word);
            ASSERT_GE(words.size(), 7u);
            // Compared from the end of the row, because the name of a weekday may be one word or
            // two.
            EXPECT_EQ(std::vector<std::string>(words.end() - 6, words.end()),
                std::vector<std::string>(page.begin(), page.end()));

            std::string ics = file(std::string(month) + ".ics").string();
            ASSERT_EQ(tamril({ "month", "--city", city, "--month", month, "--format", "ics", "-o", ics }).exitCode, 0);
            auto events = withPrefix(parseCalendar(ics).out, "event ");
            ASSERT_EQ(events.size(), 3u * static_cast<size_t>(PersianCalendar::monthLength(day.year, day.month)));
            // Turns a page's clock time into the UTC text of the parser script. In winter, 05:30
            // on the page gives 02:00Z.
            auto at = [&](const std::string& time) {
                return CommandLine::formatInstant(IranTime::instant(gregorian, std::stoi(time.substr(0, 2)),
                                                      std::stoi(time.substr(3, 2))))
                           .substr(0, 16)
                    + "Z";
            };
            // The calendar holds only the calls, which are times 0, 2 and 4 of the page's six:
            // dawn, noon and evening. For day 5 their events are at 12, 13 and 14.
            for (int call = 0; call < 3; ++call)
                EXPECT_NE(events[static_cast<size_t>(3 * (day.day - 1) + call)].find(" " + at(page[2 * call]) + " "),
                    std::string::npos)
                    << events[static_cast<size_t>(3 * (day.day - 1) + call)];

            std::string pdf = file(std::string(month) + ".pdf").string();
            auto printed = tamril({ "month", "--city", city, "--month", month, "--format", "pdf", "-o", pdf });
            ASSERT_EQ(printed.exitCode, 0) << printed.err;
            std::ifstream written(pdf, std::ios::binary);
            // A PDF file opens with these four bytes. Only that is checked here; the layout has a
            // test of its own.
            std::string magic(4, '\0');
            written.read(magic.data(), 4);
            EXPECT_EQ(magic, "%PDF");
        }
    }
}

TEST(MonthCalendarTest, LongLinesFoldWithinUtf8Characters)
{
    // Persian letters take two bytes each in UTF-8, so the text is well over 75 bytes and a cut
    // made by bytes alone could split a letter.
    std::string summary = "SUMMARY:" + MonthCalendar::escape("اذان صبح به افق شهر بسیار دور، کنار دریا; با نامی بلند");
    std::string folded = MonthCalendar::fold(summary);
    ASSERT_TRUE(folded.ends_with("\r\n"));
    std::string unfolded;
    size_t start = 0;
    // Each pass takes one line up to its CRLF and starts again after it; the last CRLF ends the
    // loop.
    for (size_t at; (at = folded.find("\r\n", start)) != std::string::npos; start = at + 2) {
        std::string line = folded.substr(start, at - start);
        // iCalendar limits a line to 75 bytes without its line break, and the blank that opens a
        // continuation counts among them.
        EXPECT_LE(line.size(), 75u);
        if (start > 0) {
            ASSERT_EQ(line[0], ' ');
            // The blank belongs to the folding and not to the text, so it goes before the pieces
            // are joined again.
            line.erase(0, 1);
            EXPECT_NE(static_cast<unsigned char>(line[0]) & 0xC0, 0x80) << "a continuation starts mid-character";
        }
        unfolded += line;
    }
    // The closing CRLF accounts for two bytes; anything beyond that proves at least one fold took
    // place.
    EXPECT_GT(folded.size(), summary.size() + 2);
    EXPECT_EQ(unfolded, summary);
    // The Persian comma stays as it is; only the ASCII comma, semicolon, backslash and newline are
    // escaped.
    EXPECT_NE(summary.find("دور، کنار دریا\\; با"), std::string::npos);
    EXPECT_EQ(MonthCalendar::escape("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
}

// The page printed through Qt's PDF writer, rendered by poppler and probed.
TEST_F(MonthCommandTest, PdfIsAnA4PageReadingRightToLeft)
{
    auto run = month({ "--format", "pdf", "--month", "1405-10", "-o", file("dey.pdf").string() });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    constexpr int dpi = 72; // one pixel a point
    auto rendered = test::runProgram("pdftoppm",
        { "-r", std::to_string(dpi), "-png", "-singlefile", file("dey.pdf").string(), file("dey").string() });
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    QImage page(QString::fromStdString(file("dey.png").string()));
    ASSERT_FALSE(page.isNull());
    // A4 is 595 by 842 points, and at 72 dots an inch a point is one pixel, so the figures below
    // are points as well.
    EXPECT_EQ(page.width(), 595);
    EXPECT_EQ(page.height(), 842);

    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // The ink of a band of the page: its leftmost and rightmost dark columns.
    auto inkSpan = [&](int top, int bottom, int left, int right) {
        // Goes by columns and leaves each at its first dark pixel. Both ends stay -1 when the band
        // holds no ink.
        int first = -1, last = -1;
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (dark(x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::pair { first, last };
    };
    EXPECT_FALSE(dark(10, 10)) << "white paper";
    // The city's name stands at the right margin, not the left.
    auto [titleLeft, titleRight] = inkSpan(44, 84, 0, 595);
    // No ink in the left half, and the last of it close to x = 555, the page's width less the
    // margin of 40, with a few points allowed for the shape of the letters.
    EXPECT_GT(titleLeft, 595 / 2);
    EXPECT_GE(titleRight, 595 - 40 - 6);
    EXPECT_LE(titleRight, 595 - 40 + 1);
    // The heading band spans the table; under it thirty rows, every other one tinted.
    EXPECT_TRUE(dark(60, 141));
    EXPECT_TRUE(dark(535, 141));
    int firstRow = static_cast<int>(MonthPage::tableTop + MonthPage::rowHeight + 4);
    // Samples the paper near the table's left edge and the top of a row, away from the digits.
    // Rows count from 0: even ones are white and odd ones tinted, up to row 29, the thirtieth.
    auto tint = [&](int row) { return page.pixel(45, firstRow + row * static_cast<int>(MonthPage::rowHeight) + 3); };
    EXPECT_EQ(qGray(tint(0)), 255);
    EXPECT_LT(qGray(tint(1)), 250);
    EXPECT_EQ(qGray(tint(28)), 255);
    EXPECT_LT(qGray(tint(29)), 250);
    // Each day's name is set against the right edge of its column; its times to the left of it.
    auto [dayLeft, dayRight] = inkSpan(firstRow + 2, firstRow + 19, 595 - 40 - 80, 595 - 40);
    // The day column is 80 wide, from 475 to 555, and its ink has to come within 10 of the right
    // edge.
    EXPECT_GT(dayRight, 595 - 40 - 10);
    EXPECT_GT(dayLeft, 595 - 40 - 80);
    auto [timeLeft, timeRight] = inkSpan(firstRow + 2, firstRow + 19, 40, 40 + 63);
    EXPECT_GT(timeLeft, 40) << "the midnight column, leftmost, holds a time";
    // The leftmost column runs from 40 to 103; a time that reached its end would run into the next
    // column.
    EXPECT_LT(timeRight, 40 + 63);
}

TEST(MonthOptionsTest, MonthOptionsParse)
{
    // An option's value may follow as the next argument or after an equals sign; both forms are
    // used here.
    auto options = CommandLine::parse({ "month", "--city", "شیراز", "--month=1405-01", "--format", "ics", "-o", "x.ics" });
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options->command, CommandLine::Command::Month);
    EXPECT_EQ(options->city, "شیراز");
    // A month is held as the date of its first day.
    EXPECT_EQ(options->month, (CivilDate { 1405, 1, 1 }));
    EXPECT_EQ(options->format, "ics");
    EXPECT_EQ(options->output, "x.ics");
    // The month needs both digits, and -o needs a value after it.
    EXPECT_FALSE(CommandLine::parse({ "month", "--month", "1405-1" }));
    EXPECT_FALSE(CommandLine::parse({ "month", "-o" }));
}

}
}
