#include <sqlite3.h>
#include "app/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tamril {
namespace {

// The real program on a real accessibility bus under its own X server: what a screen reader
// such as Orca gets through AT-SPI. The reading and pressing is done by atspi_read.py with
// Debian's pyatspi, each run in its own session bus and on a free display.
class AtSpiTest : public ::testing::Test {
protected:
    AtSpiTest()
    {
        std::filesystem::create_directories(dir);
        run("'" TAMRIL_TEST_PROGRAM "' today --data-dir '" + dir.string() + "' > /dev/null");
        sqlite3* db = nullptr;
        if (sqlite3_open((dir / "Documents" / "Icons").c_str(), &db) == SQLITE_OK)
            sqlite3_exec(db,
                "INSERT INTO tSelectedStates(StateID, Ordering) SELECT StateID, 1 FROM tStates WHERE IsCenter = 1 AND Name = 'تهران';"
                "UPDATE tSetting SET Item0 = 1, Item1 = 0, Item2 = 1, Item3 = 0, Item4 = 0",
                nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~AtSpiTest() override { std::filesystem::remove_all(dir); }

    static std::string run(const std::string& command)
    {
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return out;
        std::array<char, 4096> buffer {};
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        ::pclose(pipe);
        return out;
    }

    std::filesystem::path dir = tamril::test::makeTemporaryFolder("tamril-atspi");
};

TEST_F(AtSpiTest, AScreenReaderReadsTheCityPageAndOperatesTheOptions)
{
    const std::string out = run("timeout 600 dbus-run-session -- /usr/bin/python3 '" TAMRIL_TEST_SOURCE_DIR
                                "/tests/app/qt/atspi_read.py' '" TAMRIL_TEST_PROGRAM "' '"
        + dir.string() + "' 2>&1");
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.find('|') != std::string::npos || line == "MAIN" || line == "SETTINGS" || line == "EVENTS")
            lines.push_back(line);

    using ::testing::Contains;
    ASSERT_THAT(lines, Contains("MAIN")) << out;
    EXPECT_THAT(lines, Contains("1|frame|تمریل|0"));
    // The page, a panel named by its city, in the order a sighted user reads it: the name, the
    // date, then the eight rows, each time named by the heading the picture shows above it.
    const std::vector<std::string> page { "2|panel|تهران|0", "3|label|تهران|0", "3|label|٠١ فروردین ١٤٠٥|0",
        "3|label|اذان صبح ", "3|label|طلوع آفتاب ", "3|label|اذان ظهر ", "3|label|غروب آفتاب ", "3|label|اذان مغرب ",
        "3|label|نیمه شب شرعی ", "3|label|اذان صبح فردا ", "3|label|طلوع آفتاب فردا " };
    auto first = std::find(lines.begin(), lines.end(), page[0]);
    ASSERT_NE(first, lines.end()) << out;
    ASSERT_GE(lines.end() - first, static_cast<std::ptrdiff_t>(page.size())) << out;
    for (size_t i = 0; i < page.size(); ++i) {
        const std::string& line = *(first + static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(line.rfind(page[i], 0), 0u) << line;
        // A time: two Arabic-Indic digits, a colon, two more (two bytes a digit).
        if (i >= 3) {
            EXPECT_EQ(line.size(), page[i].size() + 2 * 4 + 1 + 2) << line;
        }
    }
    EXPECT_THAT(lines, Contains("2|push button|اطلاعات بیشتر|0"));
    // The dots: a tab list named for what it pages through, a tab a city.
    EXPECT_THAT(lines, Contains("2|page tab list|شهرها|0"));
    EXPECT_THAT(lines, Contains("3|page tab|تهران|0"));

    // Pressed through AT-SPI: the info button, then the reminders tab.
    auto settings = std::find(lines.begin(), lines.end(), "SETTINGS");
    ASSERT_NE(settings, lines.end()) << out;
    auto events = std::find(settings, lines.end(), "EVENTS");
    std::vector<std::string> boxes;
    for (auto it = settings + 1; it != events; ++it)
        boxes.push_back(it->substr(it->find('|') + 1));
    EXPECT_EQ(boxes, (std::vector<std::string> { "check box|اذان صبح|1", "check box|اذان ظهر|0", "check box|اذان مغرب|1",
                         "check box|وقت سحر|0", "check box|وقت افطار|0", "check box|پیش از طلوع آفتاب|0",
                         "check box|پیش از اذان ظهر|0", "check box|اذان تا بستن بماند|1", "check box|اجرا هنگام ورود|0" }))
        << "every switch, those out of view too";

    // Announced: the switch toggled off, then the focus moved back from the first switch, where
    // the screen opened, to the Save button the change enabled.
    ASSERT_NE(events, lines.end()) << out;
    const std::vector<std::string> heard(events + 1, lines.end());
    EXPECT_THAT(heard, Contains("object:state-changed:checked|0|اذان صبح")) << out;
    EXPECT_THAT(heard, Contains("focus:|0|ذخیره")) << out;
}

// What a reader hears as the screens change, from the opening on: the page of the city shown,
// the options screen's first row, the search field, and the list again after going back, each
// inside its screen's panel, named by its title.
// Then a list row's own actions, and the Ramadan day's slider stepping by whole days.
TEST_F(AtSpiTest, TheFocusFollowsEveryScreenAndRowsAndSlidersSpeakTheirTerms)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "Documents" / "Icons").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
        "INSERT INTO tSelectedStates(StateID, Ordering) SELECT StateID, 2 FROM tStates WHERE IsCenter = 1 AND Name = 'شیراز'",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string out = run("timeout 600 dbus-run-session -- /usr/bin/python3 '" TAMRIL_TEST_SOURCE_DIR
                                "/tests/app/qt/atspi_read.py' '" TAMRIL_TEST_BINARY_DIR "/tamril' '"
        + dir.string() + "' screens 2>&1");
    std::vector<std::string> heard, actions, rows, slider, focused;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        const std::string kind = line.substr(0, line.find('|'));
        const std::string rest = line.find('|') == std::string::npos ? "" : line.substr(line.find('|') + 1);
        if (kind == "HEARD")
            heard.push_back(rest);
        else if (kind == "ACTIONS")
            actions.push_back(rest);
        else if (kind == "ROWS")
            rows.push_back(rest);
        else if (kind == "SLIDER")
            slider.push_back(rest);
        else if (kind == "FOCUSED")
            focused.push_back(rest);
    }
    using ::testing::Contains;
    // Opened on the first city's page, the rightmost: it has the focus, named by its city.
    EXPECT_EQ(focused, (std::vector<std::string> { "panel|تهران" })) << out;
    // The window itself may be heard first, as it is activated.
    const auto first = std::find_if(heard.begin(), heard.end(), [](const std::string& h) { return h.rfind("frame|", 0) != 0; });
    ASSERT_NE(first, heard.end()) << out;
    EXPECT_EQ(*first, "panel|تهران|") << out;
    // Each screen heard with its name, the panel round its first control.
    auto at = [&](const std::string& line) { return std::find(heard.begin(), heard.end(), line) - heard.begin(); };
    const auto options = at("list item|تهران (تهران)|شهرها");
    const auto search = at("text|نام شهر یا استان|افزودن شهر");
    ASSERT_LT(options, static_cast<std::ptrdiff_t>(heard.size())) << out;
    ASSERT_LT(search, static_cast<std::ptrdiff_t>(heard.size())) << out;
    EXPECT_LT(options, search);
    EXPECT_EQ(heard.back(), "list item|تهران (تهران)|شهرها") << "back on the list: " << out;

    EXPECT_EQ(actions, (std::vector<std::string> { "Press=Triggers the action|delete=حذف|move down=انتقال به پایین" })) << out;
    EXPECT_EQ(rows, (std::vector<std::string> { "moved|شیراز (فارس)|تهران (تهران)", "deleted|شیراز (فارس)" })) << out;
    // −2 to +2 days, a day a step: from +1 down to −2, where it stops, and up again.
    EXPECT_EQ(slider, (std::vector<std::string> { "1|0|-1|-2|-1|step 1|offscreen 1" })) << out;
}

// Orca itself (Debian's, with Speech Dispatcher), its words read from its debug log: on opening,
// the window, then the page of the city with its Ramadan day, date and eight times; then the
// options screen by its name and its first row.
TEST_F(AtSpiTest, OrcaReadsTheCityOnOpeningAndAnnouncesTheOptionsScreen)
{
    if (::access("/usr/bin/orca", X_OK) != 0 || ::access("/usr/bin/speech-dispatcher", X_OK) != 0)
        GTEST_SKIP() << "Orca or Speech Dispatcher is not installed (scripts/setup.sh installs both)";
    const std::string out = run("timeout 600 dbus-run-session -- /usr/bin/python3 '" TAMRIL_TEST_SOURCE_DIR
                                "/tests/app/qt/atspi_read.py' '" TAMRIL_TEST_BINARY_DIR "/tamril' '"
        + dir.string() + "' orca 2>&1");
    std::vector<std::string> opening, options;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("ORCA-OPEN|", 0) == 0)
            opening.push_back(line.substr(10));
        else if (line.rfind("ORCA-OPTIONS|", 0) == 0)
            options.push_back(line.substr(13));
    }
    // 10 Esfand 1404, the 11th of Ramadan on Iran's reckoning; the qibla, at the top of the page,
    // first.
    EXPECT_EQ(opening, (std::vector<std::string> { "تمریل frame.", "تهران panel.",
                           "قبله: ٢١٨ درجه از شمال، ١٩٤٦ کیلومتر تا کعبه "
                           "روز ١١ رمضان ١٠ اسفند ١٤٠٤ اذان صبح ٠٥:١١ طلوع آفتاب ٠٦:٣٥ اذان ظهر ١٢:١٧ غروب آفتاب ١٧:٥٩ "
                           "اذان مغرب ١٨:١٧ نیمه شب شرعی ٢٣:٣٥ اذان صبح فردا ٠٥:١٠ طلوع آفتاب فردا ٠٦:٣٣." }))
        << out;
    ASSERT_FALSE(options.empty()) << out;
    EXPECT_EQ(options.front(), "شهرها panel.") << out;
    EXPECT_EQ(options.back(), "تهران (تهران)") << out;
}

// The month screen as a reader gets it, each row read whole, and saved through the desktop's
// dialog (a portal of the tests, on the run's own session bus) as `tamril month` writes it.
TEST_F(AtSpiTest, AReaderReadsTheMonthRowByRowAndSavesIt)
{
    const std::filesystem::path saved = dir / "saved";
    std::filesystem::create_directories(saved);
    const std::string out = run("timeout 120 dbus-run-session -- /usr/bin/python3 '" TAMRIL_TEST_SOURCE_DIR
                                "/tests/app/qt/atspi_read.py' '" TAMRIL_TEST_PROGRAM "' '"
        + dir.string() + "' month '" + saved.string() + "' 2>&1");
    std::vector<std::string> rows;
    std::string file;
    bool inMonth = false;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("SAVED|", 0) == 0)
            file = line.substr(6);
        else if (line == "MONTH")
            inMonth = true;
        else if (inMonth && line.find("|list item|") != std::string::npos)
            rows.push_back(line.substr(line.find("|list item|") + 11));
    }
    ASSERT_GE(rows.size(), 5u) << out;
    // 1 Farvardin 1405 is today: its row says so before its times.
    EXPECT_EQ(rows[0].rfind("شنبه ٠١ فروردین، امروز، اذان صبح ٠٤:٤٣، طلوع آفتاب ٠٦:٠٧، اذان ظهر ١٢:١٢", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("یکشنبه ٠٢ فروردین، اذان صبح ", 0), 0u) << rows[1];

    ASSERT_FALSE(file.empty()) << out;
    EXPECT_EQ(std::filesystem::path(file).filename(), "تهران 1405-01.csv");
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    const std::string command = run("'" TAMRIL_TEST_PROGRAM "' month --format csv --data-dir '" + dir.string()
        + "' --now 2026-03-21T07:00+03:30");
    EXPECT_EQ(content.str(), command);
}

}
}
