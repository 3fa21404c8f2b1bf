/*
 * Checks, inside the test process, what Qt's accessibility interfaces report for the app's
 * windows: roles, names, checked states, text and caret. The suite's set-up starts Qt, fixes the
 * clock, points the app at a temporary data folder and selects a city, and the tests share all of
 * that. Tests that only look take a snapshot through treeOf, which wraps the window in a QtWindow
 * and copies its tree into Node values with walk. Tests that type or press keep their own QtWindow
 * alive and reach a live element with findFirst, so that they can read it again after acting.
 */
#include "app/AboutController.h"
#include "app/TemporaryDirectory.h"
#include "app/CommandLine.h"
#include "app/OptionsScreens.h"
#include "app/ScreenshotCommand.h"
#include "app/TamrilAppDelegate.h"
#include "app/TodayReport.h"
#include "calendar/Clock.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/platform/Clock.h"
#include "ui/views/Switch.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/TextField.h"
#include "ui/views/Window.h"
#include "ui/qt/QtHost.h"
#include "ui/qt/QtScreen.h"
#include "ui/qt/QtWindow.h"

#include <QAccessible>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

namespace tamril {
namespace {

// What the walk found: one line per element, indented by depth: role, name, states.
struct Node {
    QAccessible::Role role;
    std::string name;
    bool checked;
    int depth;
};

// Goes depth first and adds an element before its children, so the order of out is the reading
// order the tests compare by index, with the root at 0. The name is copied, so a Node stays usable
// once its interface is gone.
void walk(QAccessibleInterface* element, int depth, std::vector<Node>& out)
{
    // A null or invalid element ends its branch without an entry; its siblings are still visited.
    if (!element || !element->isValid())
        return;
    out.push_back({ element->role(), element->text(QAccessible::Name).toStdString(), element->state().checked != 0, depth });
    for (int i = 0; i < element->childCount(); ++i)
        walk(element->child(i), depth + 1, out);
}

// The first element, in reading order, that the test looks for.
QAccessibleInterface* findFirst(QAccessibleInterface* at, const std::function<bool(QAccessibleInterface*)>& wanted)
{
    if (!at || !at->isValid())
        return nullptr;
    // The element itself is tried before its children, so a match hides any match beneath it.
    if (wanted(at))
        return at;
    for (int i = 0; i < at->childCount(); ++i)
        if (QAccessibleInterface* found = findFirst(at->child(i), wanted))
            return found;
    return nullptr;
}

class QtAccessibilityTest : public ::testing::Test {
protected:
    // One data folder for the suite: the database object is the process's, made once.
    static void SetUpTestSuite()
    {
        // Static because the host is not destroyed, and a Qt application object goes on referring
        // to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = { name, nullptr };
        // Kept to the end: Qt's own teardown at exit must not run after its thread data is gone.
        // Volatile, so that the pointer is really stored where the leak checker looks.
        static ui::qt::QtHost* volatile host = new ui::qt::QtHost(argc, argv, { 1, true, TAMRIL_TEST_RESOURCES_DIR, {} });
        (void)host;
        std::filesystem::create_directories(dir());
        // 07:00 on 21 March 2026 in Iran falls on 1 Farvardin 1405, the date the city page is
        // expected to show.
        options() = *CommandLine::parse({ "screenshot", (dir() / "x.png").string(), "--data-dir", dir().string(), "--now",
            "2026-03-21T07:00+03:30" });
        Clock::startAt(*options().now);
        // The interface's clock takes its time from the app's, which has just been started at
        // --now, so both follow one time.
        ui::Clock::setSource([] { return Clock::now().time_since_epoch().count(); });
        Paths::setDataDirectory(dir());
        Paths::setResourcesDirectory(TAMRIL_TEST_RESOURCES_DIR);
        TamrilAppDelegate::installNotificationService();
        // The city is looked up by name, so no StateID is fixed here. The data folder is set
        // before this first request for the database.
        ASSERT_TRUE(MyDB::initialize().ExecuteNonQuery("INSERT INTO tSelectedStates(StateID, Ordering) SELECT StateID, 1 "
                                                       "FROM tStates WHERE IsCenter = 1 AND Name = 'تهران'"));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir()); }

    static const std::filesystem::path& dir()
    {
        // The folder is made on the first call, and later calls give the same path.
        static const auto path = tamril::test::makeTemporaryFolder("tamril-a11y");
        return path;
    }
    static CommandLine& options()
    {
        // Holds default values until SetUpTestSuite assigns the parsed command line.
        static CommandLine parsed;
        return parsed;
    }

    // The tree Qt's accessibility gives for the window, as the screen reader's bridge reads it.
    std::vector<Node> treeOf(ui::Window& window)
    {
        // Declared before qtWindow, so that it is destroyed after it.
        ui::qt::QtScreen screen(TAMRIL_TEST_RESOURCES_DIR, {});
        ui::qt::QtWindow qtWindow(window, screen, 1);
        std::vector<Node> nodes;
        // The interfaces describe qtWindow, which ends with this call, so only the copied nodes
        // are returned. Qt owns the interfaces; they are not deleted here.
        walk(QAccessible::queryAccessibleInterface(&qtWindow), 0, nodes);
        return nodes;
    }

};

TEST_F(QtAccessibilityTest, TheCityPageReadsItsNameDateAndEightTimesInReadingOrder)
{
    std::vector<Node> nodes;
    // The tree is read inside the callback, while the command still has its window. Were the
    // callback not called, nodes would stay empty and the check after the next would stop the
    // test.
    auto shot = ScreenshotCommand::run(options(), [&](ui::Window& window) { nodes = treeOf(window); return true; });
    ASSERT_TRUE(shot) << shot.error().message;
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].role, QAccessible::Window);
    EXPECT_EQ(nodes[0].name, "تمریل");

    std::vector<std::string> texts;
    for (auto& node : nodes)
        if (node.role == QAccessible::StaticText)
            texts.push_back(node.name);
    ASSERT_GE(texts.size(), 10u);
    EXPECT_EQ(texts[0], "تهران");
    EXPECT_EQ(texts[1], "٠١ فروردین ١٤٠٥") << "the date (no Ramadan day on 1 Farvardin 1405)";
    const char* headings[] = { "اذان صبح", "طلوع آفتاب", "اذان ظهر", "غروب آفتاب", "اذان مغرب", "نیمه شب شرعی",
        "اذان صبح فردا", "طلوع آفتاب فردا" };
    // In this pattern \d stands for Latin digits, so a row's Arabic-Indic digits are converted
    // before matching: ٠٤:٤٣ becomes 04:43.
    const std::regex time("\\d\\d:\\d\\d");
    ASSERT_EQ(texts.size(), 11u) << "the name, the date, eight rows and the qibla";
    EXPECT_EQ(texts[10], "قبله: ٢١٨ درجه از شمال، ١٩٤٦ کیلومتر تا کعبه");
    for (int k = 0; k < 8; ++k) {
        const std::string& row = texts[static_cast<size_t>(2 + k)];
        // Searching back from position 0 makes this a test of how the row starts. The heading اذان
        // صبح also begins اذان صبح فردا, so the check that follows, that nothing but a time
        // remains, is what tells the two rows apart.
        ASSERT_EQ(row.rfind(std::string(headings[k]) + " ", 0), 0u) << row;
        EXPECT_TRUE(std::regex_match(TodayReport::toLatinDigits(row.substr(std::string(headings[k]).size() + 1)), time)) << row;
    }

    bool pages = false, info = false;
    for (auto& node : nodes) {
        pages = pages || node.role == QAccessible::PageTabList;
        info = info || (node.role == QAccessible::Button && node.name == "اطلاعات بیشتر");
    }
    EXPECT_TRUE(pages) << "the page dots";
    EXPECT_TRUE(info) << "the info button";
}

TEST_F(QtAccessibilityTest, TheSettingsScreenShowsItsSwitchesWithTheirStates)
{
    // Written before the screen is made, so that the first two switches have known and opposite
    // states.
    ASSERT_TRUE(MyDB::initialize().ExecuteNonQuery("UPDATE tSetting SET Item0 = 1, Item1 = 0"));
    auto made = OptionsScreens::makeScreen("settings");
    ASSERT_TRUE(made) << made.error().message;
    auto& window = *made;
    std::vector<ui::Switch*> switches;
    window->rootView().findAll(switches);
    ASSERT_GE(switches.size(), 5u);

    // The QtWindow made in treeOf is gone after this line, but the switches belong to the ui
    // window and can still be asked for their state.
    std::vector<Node> nodes = treeOf(*window);
    std::vector<std::pair<std::string, bool>> boxes;
    for (auto& node : nodes)
        if (node.role == QAccessible::CheckBox)
            boxes.emplace_back(node.name, node.checked);
    // The reminders' seven, then, out of view until scrolled to, the calls' switch and start at login.
    ASSERT_EQ(boxes.size(), 9u);
    const char* names[] = { "اذان صبح", "اذان ظهر", "اذان مغرب", "وقت سحر", "وقت افطار", "پیش از طلوع آفتاب",
        "پیش از اذان ظهر" };
    // Both lists are in the same order, so box i is compared with switch i.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(boxes[i].first, names[i]);
        EXPECT_EQ(boxes[i].second, switches[i]->isOn()) << names[i];
    }
    EXPECT_EQ(boxes[7].first, "اذان تا بستن بماند");
    EXPECT_EQ(boxes[8].first, "اجرا هنگام ورود");
    // These two tie the states to the stored row, Item0 = 1 and Item1 = 0; the loop above only
    // shows that the tree agrees with the views.
    EXPECT_TRUE(boxes[0].second);
    EXPECT_FALSE(boxes[1].second);

    // The bar reads first: the screen's name, then its button, then the switches.
    auto indexOf = [&](QAccessible::Role role, const std::string& name) {
        // Role and name must both match, since a label and a button may share a name. The first
        // match counts, and -1 means there is none.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].role == role && nodes[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    const int title = indexOf(QAccessible::StaticText, "یادآوری");
    const int save = indexOf(QAccessible::Button, "ذخیره");
    // Needs no check of its own: save is at least 0 by then, so a -1 here fails the last
    // comparison.
    const int firstBox = indexOf(QAccessible::CheckBox, names[0]);
    ASSERT_GE(title, 0) << "the screen's title";
    ASSERT_GE(save, 0) << "the bar's button";
    EXPECT_LT(title, save);
    EXPECT_LT(save, firstBox);
}

TEST_F(QtAccessibilityTest, TheAboutTextIsReadWhole)
{
    auto made = OptionsScreens::makeScreen("about");
    ASSERT_TRUE(made) << made.error().message;
    auto& window = *made;
    bool whole = false;
    for (auto& node : treeOf(*window))
        whole = whole || (node.role == QAccessible::StaticText && node.name == AboutController::aboutText());
    EXPECT_TRUE(whole) << "the About text as one label, not only the screen's title";
}

TEST_F(QtAccessibilityTest, AReaderReadsAFieldsTextAndCaretAsTheUserTypes)
{
    auto made = OptionsScreens::makeScreen("newcity");
    ASSERT_TRUE(made) << made.error().message;
    auto& window = *made;
    // Kept for the whole test instead of using treeOf, because the field's interface is read again
    // after each key.
    ui::qt::QtScreen screen(TAMRIL_TEST_RESOURCES_DIR, {});
    ui::qt::QtWindow qtWindow(*window, screen, 1);
    std::vector<ui::TextField*> fields;
    window->rootView().findAll(fields);
    ASSERT_FALSE(fields.empty());
    ui::TestDriver driver(*window);
    // The tap comes first, to put the focus in the field that the typing is meant for.
    driver.tap(*fields[0]);
    driver.type("سَمنان");

    QAccessibleInterface* field = findFirst(QAccessible::queryAccessibleInterface(&qtWindow), [](QAccessibleInterface* at) {
        return at->role() == QAccessible::EditableText && at->text(QAccessible::Name) == QStringLiteral("نام شهر");
    });
    ASSERT_NE(field, nullptr) << "the name field, named by its row";
    // Null for an element that offers no text, hence the check before its use.
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("سَمنان"));
    EXPECT_EQ(text->characterCount(), 6) << "UTF-16 units: five letters and the mark";
    EXPECT_EQ(text->cursorPosition(), 6);
    // Home puts the caret at 0. In right-to-left text Left moves forward, past the letter at 0 and
    // the mark at 1, to 2; stopping at 1 would part the mark from its letter.
    driver.press(ui::Key::Home);
    driver.press(ui::Key::Left); // on over the letter and its mark
    EXPECT_EQ(text->cursorPosition(), 2);
    driver.command(ui::EditCommand::SelectAll);
    ASSERT_EQ(text->selectionCount(), 1);
    // Neither value is a valid offset, so a selection that is not filled in fails the comparison.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 6));
}

TEST_F(QtAccessibilityTest, AReaderTogglesASwitchThroughItsAction)
{
    auto made = OptionsScreens::makeScreen("settings");
    ASSERT_TRUE(made) << made.error().message;
    auto& window = *made;
    ui::qt::QtScreen screen(TAMRIL_TEST_RESOURCES_DIR, {});
    ui::qt::QtWindow qtWindow(*window, screen, 1);
    QAccessibleInterface* box = findFirst(QAccessible::queryAccessibleInterface(&qtWindow),
        [](QAccessibleInterface* at) { return at->role() == QAccessible::CheckBox; });
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    // Remembered, not assumed, because the stored settings are shared by the suite and another
    // test changes them.
    const bool before = box->state().checked;
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_NE(static_cast<bool>(box->state().checked), before);
    // An element with no width would give a reader nothing to outline on the screen.
    EXPECT_GT(box->rect().width(), 0);
}

}
}
