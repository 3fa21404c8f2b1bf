/*
 * Runs the program in a Qt window on a temporary data folder and drives it the way a user or a
 * second process would. startProgram() sets up the clocks, folders, host and delegate; the steps
 * of each test then sit in a timer callback that runs once host->run() has started the event loop.
 * The callback uses waitUntil() to let the window react between steps and ends by quitting the
 * loop, after which run() returns. Application, RunLoop, MyDB, Paths and both clocks are
 * process-wide, so TearDown has to reset them for the next test.
 */
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include "app/CommandLine.h"
#include "app/CustomUIImageView.h"
#include "app/CustomUITabBarController.h"
#include "app/InterfaceFiles.h"
#include "app/MainViewController.h"
#include "app/SearchController.h"
#include "app/SelectionController.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "app/TodayReport.h"
#include "calendar/Clock.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/controllers/NavigationController.h"
#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtHost.h"
#include "ui/qt/QtTestSupport.h"
#include "ui/views/SearchBar.h"
#include "ui/views/TableView.h"
#include "ui/views/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tamril {
namespace {

// 1405/2/10, in the morning in Iran.
constexpr const char* nowText = "2026-04-30T09:00+03:30";
// The search test relies on this name matching exactly one city, and on its province's name
// starting with the same word.
constexpr const char* city = "شیراز";

std::filesystem::path screenshot(const char* name)
{
    return std::filesystem::path(TAMRIL_TEST_BINARY_DIR) / (std::string("e2e-") + name + ".png");
}

using ui::qt::test::waitUntil;

// The user at the real window: mouse clicks in its coordinates and keys with their text.
class User {
public:
    explicit User(QWindow& window)
        : m_window(window)
    {
    }

    void click(ui::Point contentPoint)
    {
        // The window shows the 20-point status bar above the content.
        const qreal units = m_window.width() / 320.0;
        // Content is laid out 320 units wide, so a window 640 wide has a factor of 2, and content
        // point (160, 100) becomes (320, 240) once the status bar is added.
        const QPointF position(contentPoint.x * units, (contentPoint.y + 20) * units);
        QMouseEvent press(QEvent::MouseButtonPress, position, m_window.mapToGlobal(position), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &press);
        // The button list of a release no longer holds the button let go, hence NoButton here and
        // LeftButton in the press.
        QMouseEvent release(QEvent::MouseButtonRelease, position, m_window.mapToGlobal(position), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &release);
    }

    // One key press per letter, as a Persian keyboard layout sends them.
    void type(const QString& text)
    {
        // A QChar is one UTF-16 unit. Persian letters take one unit each, so no letter is split
        // over two key presses.
        for (QChar letter : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(&m_window, &key);
        }
    }

    // What an input method hands over when a word is composed.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&m_window, &event);
    }

private:
    QWindow& m_window;
};

// The same lines `tamril today` prints, read off the pages the window shows.
std::string shownPages(MainViewController& main)
{
    // The result is compared with the command's output as a whole, so the order of the lines and
    // every space count.
    std::string out;
    for (const auto& subview : main.scrollView()->subviews()) {
        auto* page = dynamic_cast<const CustomUIImageView*>(subview.get());
        if (!page)
            continue;
        out += page->nameLabel().text() + "\n";
        // The Ramadan label exists on each page but is empty outside the month, and then it gets
        // no line. The qibla and note labels are null when there is nothing to show.
        if (!page->ramadanLabel().text().empty())
            out += page->ramadanLabel().text() + "\n";
        out += page->dateLabel().text() + "\n";
        if (const auto* qibla = page->qiblaLabel())
            out += qibla->accessibilityLabel() + "\n";
        if (const auto* note = page->noteLabel())
            out += note->text() + "\n";
        for (int k = 1; k <= CustomUIImageView::timeCount; ++k) {
            const std::string& time = page->timeLabel(k).text();
            // A missing time leaves the heading and its colon, without a space after it.
            out += std::string(TodayReport::heading(k)) + ":" + (time.empty() ? "" : " " + time) + "\n";
        }
    }
    return out;
}

class EndToEndTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The test's host and delegate are already destroyed here, while the temporary folder
        // lives until the fixture is destroyed, after TearDown.
        ui::Application::shared().reset();
        ui::RunLoop::main().reset();
        MyDB::reset();
        Paths::setDataDirectory({});
        Paths::setResourcesDirectory({});
        Clock::reset();
        ui::Clock::reset();
    }

    // The program as main() starts the window, on this data folder and a clock running from `now`.
    struct Program {
        // Members are destroyed in reverse order, so the delegate with its window goes before the
        // host.
        std::unique_ptr<ui::qt::QtHost> host;
        std::unique_ptr<TamrilAppDelegate> delegate;
    };
    Program startProgram(const char* now, float scale)
    {
        // The text must parse, as the result is dereferenced unchecked. The clock runs on from
        // this moment instead of standing still, so the waits and animations see time pass.
        Clock::startAt(*CommandLine::parseInstant(now));
        // The interface library has a clock of its own; reading the program's clock here keeps the
        // two on the same time.
        ui::Clock::setSource([] { return Clock::now().time_since_epoch().count(); });
        Paths::setDataDirectory(dataDirectory);
        Paths::setResourcesDirectory(TAMRIL_TEST_RESOURCES_DIR);
        // The folder is set first, so that the database opened after this reset is the one in the
        // test's folder.
        MyDB::reset();
        TamrilAppDelegate::installNotificationService();
        auto host = std::make_unique<ui::qt::QtHost>(argc, argv, ui::qt::HostOptions { scale, true, TAMRIL_TEST_RESOURCES_DIR, [] { return StatusBar::text(); } });
        auto delegate = loadMainWindow();
        // Application is handed a plain pointer while the caller owns the delegate, so each test
        // sets it back to null before its Program is destroyed.
        ui::Application::shared().setDelegate(delegate.get());
        return { std::move(host), std::move(delegate) };
    }

    // Qt needs argc and argv to stay valid as long as its application object, so they are members
    // and not locals of startProgram(). The name is a writable array because argv holds char*.
    int argc { 1 };
    char name[7] = "tamril";
    char* argv[2] = { name, nullptr };
    test::TemporaryDirectory temporary { "tamril-e2e" };
    // Refers into the member above and so has to be declared after it.
    const std::filesystem::path& dataDirectory = temporary.path();
};

// From an empty data folder: the options screen opens with the search, the user types a city's
// name in Persian, picks it and taps Done, and the main screen shows its page with today's
// times, as `tamril today` prints them.
TEST_F(EndToEndTest, FirstRunPicksACityAndShowsItsTimes)
{
    // Here, not in the fixture: another test of it may run beside this one.
    for (const char* name : { "options", "typed", "main" })
        std::filesystem::remove(screenshot(name));
    auto [host, delegate] = startProgram(nowText, 2);
    ui::Window& window = *delegate->window();

    // Filled inside the callback and compared after the loop has ended, when the command has
    // printed its own version.
    std::string shown;
    // A delay of 0 means as soon as the event loop runs. Called directly, the steps would come
    // before the window is started by run().
    QTimer::singleShot(0, [&] {
        // The controllers are looked up anew on each call, since screens open and close between
        // the steps and a kept pointer could outlive its screen.
        auto main = [&] { return dynamic_cast<MainViewController*>(window.rootViewController()); };
        // Null at any missing link of the chain, so it also serves below as the sign that the
        // search has closed.
        auto search = [&]() -> SearchController* {
            auto* tabs = main() ? dynamic_cast<CustomUITabBarController*>(main()->modalViewController()) : nullptr;
            if (!tabs || tabs->viewControllers().empty())
                return nullptr;
            auto* list = dynamic_cast<ui::NavigationController*>(tabs->viewControllers().at(0).get());
            return list ? dynamic_cast<SearchController*>(list->topViewController()) : nullptr;
        };
        // Clicks are computed from the frames of views, so the steps wait until nothing is moving.
        auto settled = [] { return !ui::RunLoop::main().hasAnimations(); };
        auto finish = [] { QGuiApplication::quit(); };

        EXPECT_TRUE(waitUntil([&] { return search() && search()->searchBar()->isFirstResponder() && settled(); }))
            << "the options screen did not open with the search";
        // An ASSERT would only leave this lambda and let the loop run on until the timeout, so a
        // failed step records its failure and calls finish() itself.
        if (!search())
            return finish();
        EXPECT_TRUE(host->screenshot(window, screenshot("options"), 2));

        if (QGuiApplication::topLevelWindows().isEmpty()) {
            ADD_FAILURE() << "no window";
            return finish();
        }
        User user(*QGuiApplication::topLevelWindows().first());
        const QString typed = QString::fromUtf8(city);
        // The first two letters go in as key presses and the remaining three as one composed text,
        // so a single word exercises both ways of typing.
        user.type(typed.left(2));
        user.commit(typed.mid(2));
        EXPECT_TRUE(waitUntil([&] { return search()->datasource().size() == 1; }));
        EXPECT_EQ(search()->searchBar()->text(), city);
        // The first result is read by index below, so anything but one result has to end the steps
        // here.
        if (search()->datasource().size() != 1) {
            ADD_FAILURE() << "the search found " << search()->datasource().size() << " cities";
            return finish();
        }
        const Row& found = search()->datasource()[0];
        EXPECT_TRUE(found.contains("StateName") && found.at("StateName").starts_with(city));
        EXPECT_TRUE(waitUntil(settled));
        EXPECT_TRUE(host->screenshot(window, screenshot("typed"), 2));

        ui::TableView& results = *search()->tblResult();
        // The row's rectangle is relative to the table's content. Adding contentOrigin gives a
        // point in the table view, which convertToWindow() then turns into a point of the window.
        ui::Rect row = results.rectForRowAtIndexPath({ 0, 0 });
        ui::Point origin = results.contentOrigin();
        user.click(results.convertToWindow({ row.x + row.width / 2 + origin.x, row.y + row.height / 2 + origin.y }));
        EXPECT_TRUE(waitUntil([&] { return !search() && settled(); })) << "picking the city did not close the search";

        auto* tabs = dynamic_cast<CustomUITabBarController*>(main()->modalViewController());
        if (!tabs) {
            ADD_FAILURE() << "the options screen went away";
            return finish();
        }
        auto& list = dynamic_cast<ui::NavigationController&>(*tabs->viewControllers().at(0));
        auto& bar = list.navigationBar();
        user.click(bar.convertToWindow(bar.rightButtonFrame().center()));
        // The modal screen must be gone, the page made and the animation over before the picture
        // is taken and the labels are read.
        EXPECT_TRUE(waitUntil([&] { return !main()->modalViewController() && main()->pageCount() == 1 && settled(); }))
            << "Done did not bring back the main screen";
        EXPECT_TRUE(host->screenshot(window, screenshot("main"), 2));
        shown = shownPages(*main());
        finish();
    });
    // Never hang the test run, whatever the window does.
    QTimer::singleShot(60'000, [] {
        // quit() makes run() return 0, as a normal finish does, so the timeout has to be recorded
        // as a failure of its own.
        ADD_FAILURE() << "timed out";
        QGuiApplication::quit();
    });
    EXPECT_EQ(host->run(window), 0);
    ui::Application::shared().setDelegate(nullptr);

    // A separate process reads the same folder, so equal output also shows that the pick was
    // written to disk. Starting in the morning keeps the running clock and this fixed moment on
    // the same day.
    auto today = test::runTamril({ "today", "--now", nowText, "--data-dir", dataDirectory.string() });
    ASSERT_EQ(today.exitCode, 0) << today.err;
    EXPECT_EQ(shown, today.out);
    EXPECT_NE(shown.find(city), std::string::npos);

    // Done rescheduled the reminders for the city picked.
    auto reminders = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_FALSE(reminders.empty());
    // The program starts at 09:00, so the first reminder left that day is the one for noon.
    EXPECT_EQ(reminders.front().alertBody, std::string("اذان ظهر به افق ") + city);

    // The files were removed at the start, so finding them means that this run wrote them.
    for (const char* name : { "options", "typed", "main" })
        EXPECT_TRUE(std::filesystem::exists(screenshot(name))) << name;
}

// The page shown, by its city's name.
std::string shownCity(MainViewController& main)
{
    const int page = main.scrollView()->currentHorizontalPage();
    const auto& pages = main.scrollView()->subviews();
    // The page number and the subviews may disagree while pages are being remade; an empty name
    // then fails the comparison without reading past the end.
    if (page < 0 || static_cast<size_t>(page) >= pages.size())
        return {};
    auto* shown = dynamic_cast<const CustomUIImageView*>(pages[static_cast<size_t>(page)].get());
    return shown ? shown->nameLabel().text() : std::string();
}

// Another process adds, moves and removes cities and changes the settings while the window is
// open: the window makes its pages again each time, on the city it showed while that is still
// chosen, and reschedules the reminders, as the agent does.
TEST_F(EndToEndTest, TheWindowFollowsChangesMadeByAnotherProcess)
{
    const std::string data = dataDirectory.string();
    // Wraps the arguments, so { "add", name } runs as: cities add name --data-dir folder. The list
    // is taken by value because it is extended here.
    auto cities = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "cities");
        arguments.insert(arguments.end(), { "--data-dir", data });
        return test::runTamril(arguments);
    };
    // Done before the window starts, so it opens on two pages and not on the options screen with
    // the search.
    for (const char* name : { "شیراز", "تهران" })
        ASSERT_EQ(cities({ "add", name }).exitCode, 0);

    // In Ramadan, so that the day's adjustment shows on the pages.
    auto [host, delegate] = startProgram("2026-03-01T09:00+03:30", 1);
    ui::Window& window = *delegate->window();

    QTimer::singleShot(0, [&] {
        auto main = [&] { return dynamic_cast<MainViewController*>(window.rootViewController()); };
        auto finish = [] { QGuiApplication::quit(); };
        if (!waitUntil([&] { return main() && main()->pageCount() == 2 && !ui::Application::shared().scheduledLocalNotifications().empty(); })) {
            ADD_FAILURE() << "the window did not open on two pages";
            return finish();
        }
        auto pages = [&] {
            std::vector<std::string> names;
            for (const CityDay& day : main()->datasource())
                names.push_back(day.name);
            return names;
        };
        // Positions in the list count from the last page backwards. The pages are تهران, شیراز, so
        // city 1 is شیراز and city 2 is تهران, on the first page.
        EXPECT_TRUE(main()->showCityAt(2));
        if (shownCity(*main()) != "تهران") {
            ADD_FAILURE() << "could not show the second city";
            return finish();
        }

        // The command has ended when the call returns, but the window can only react once
        // waitUntil() lets the event loop run.
        EXPECT_EQ(cities({ "add", "اصفهان" }).exitCode, 0);
        EXPECT_TRUE(waitUntil([&] { return main()->pageCount() == 3; })) << "a city added elsewhere";
        EXPECT_EQ(pages(), (std::vector<std::string> { "اصفهان", "تهران", "شیراز" }));
        EXPECT_EQ(shownCity(*main()), "تهران") << "the page shown stays on its city";

        // Position 1 is the last page, so اصفهان goes from the front of the pages to the end, and
        // the reminders change to it as the first city.
        EXPECT_EQ(cities({ "move", "اصفهان", "1" }).exitCode, 0);
        EXPECT_TRUE(waitUntil([&] { return pages() == std::vector<std::string> { "تهران", "شیراز", "اصفهان" }; }))
            << "a city moved elsewhere";
        EXPECT_EQ(shownCity(*main()), "تهران");
        EXPECT_TRUE(waitUntil([] {
            auto reminders = ui::Application::shared().scheduledLocalNotifications();
            return !reminders.empty() && reminders.front().alertBody.find("اصفهان") != std::string::npos;
        })) << "the reminders follow the new first city";

        // This removes the very city on show, so the window cannot stay on it and falls back to
        // the first of the list.
        EXPECT_EQ(cities({ "remove", "تهران" }).exitCode, 0);
        EXPECT_TRUE(waitUntil([&] { return main()->pageCount() == 2; })) << "a city removed elsewhere";
        EXPECT_EQ(shownCity(*main()), "اصفهان") << "the city shown gone, the first city of the list is shown";

        auto ramadan = [&] {
            auto* page = dynamic_cast<const CustomUIImageView*>(main()->scrollView()->subviews().back().get());
            return page ? page->ramadanLabel().text() : std::string();
        };
        // It must not be empty: a page outside Ramadan would show the same empty label before and
        // after the change, and the wait below could not tell them apart.
        const std::string before = ramadan();
        EXPECT_FALSE(before.empty());
        const auto database = (dataDirectory / "Documents" / "Icons").string();
        // Python writes to the database file directly, so the change reaches the window without
        // any of the program's own code making it. The path arrives as sys.argv[1], and without
        // commit() the update would be rolled back when the script ends.
        auto changed = test::runProgram("python3", { "-c",
            "import sqlite3, sys\n"
            "db = sqlite3.connect(sys.argv[1])\n"
            "db.execute('UPDATE tSetting SET HijriAdjustment = HijriAdjustment - 1')\n"
            "db.commit()\n",
            database });
        EXPECT_EQ(changed.exitCode, 0) << changed.err;
        EXPECT_TRUE(waitUntil([&] { return ramadan() != before; })) << "a setting changed elsewhere";

        // The city list, open over the pages, follows as well.
        main()->showSelector();
        // With cities already chosen, the first tab has the city list on top; in the test with an
        // empty folder the search stood there.
        auto list = [&]() -> SelectionController* {
            auto* tabs = dynamic_cast<CustomUITabBarController*>(main()->modalViewController());
            auto* navigation = tabs ? dynamic_cast<ui::NavigationController*>(tabs->viewControllers().at(0).get()) : nullptr;
            return navigation ? dynamic_cast<SelectionController*>(navigation->topViewController()) : nullptr;
        };
        EXPECT_TRUE(waitUntil([&] { return list() && list()->datasource().size() == 2 && !ui::RunLoop::main().hasAnimations(); }));
        // One addition has to reach both the open list and the pages beneath it, which is why
        // pageCount() is checked as well.
        EXPECT_EQ(cities({ "add", "کرمان" }).exitCode, 0);
        EXPECT_TRUE(waitUntil([&] { return list() && list()->datasource().size() == 3; })) << "the list shows the city added";
        EXPECT_EQ(main()->pageCount(), 3);
        finish();
    });
    // Twice the limit of the test above, as the steps here also wait for several child processes.
    QTimer::singleShot(120'000, [] {
        ADD_FAILURE() << "timed out";
        QGuiApplication::quit();
    });
    EXPECT_EQ(host->run(window), 0);
    ui::Application::shared().setDelegate(nullptr);
}

}
}
