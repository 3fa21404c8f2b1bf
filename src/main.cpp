#include "app/CommandLine.h"
#include "app/InterfaceFiles.h"
#include "app/MainViewController.h"
#include "app/OptionsScreens.h"
#include "app/RemindersReport.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "app/TodayReport.h"
#include "calendar/Clock.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/Window.h"
#include "ui/qt/QtHost.h"

#include <cstdio>
#include <memory>

using namespace tamril;

int main(int argc, char** argv)
{
    std::string error;
    auto options = CommandLine::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tamril: %s\nTry 'tamril --help'.\n", error.c_str());
        return CommandLine::badUsageExitCode;
    }
    if (options->help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }

    if (options->now)
        Clock::startAt(*options->now);
    ui::Clock::setSource([] { return Clock::now().time_since_epoch().count(); });
    if (!options->dataDirectory.empty())
        Paths::setDataDirectory(options->dataDirectory);
    if (!options->resourcesDirectory.empty())
        Paths::setResourcesDirectory(options->resourcesDirectory);
    if (options->command == CommandLine::Command::Today) {
        MyDB::initialize();
        std::fputs(TodayReport::text(options->latin).c_str(), stdout);
        return 0;
    }
    TamrilAppDelegate::installNotificationService();
    if (options->command == CommandLine::Command::Reminders) {
        MyDB::initialize();
        std::fputs(RemindersReport::text(options->latin).c_str(), stdout);
        return 0;
    }

    bool offscreen = options->command != CommandLine::Command::Window;
    ui::qt::HostOptions hostOptions { options->command == CommandLine::Command::Screenshot ? options->scale : 0,
        offscreen, Paths::resourcesDirectory(), [] { return StatusBar::text(); } };
    ui::qt::QtHost host(argc, argv, hostOptions);

    if (options->command == CommandLine::Command::Agent)
        return host.runAgent();
    if (options->command == CommandLine::Command::Window) {
        // The delegate sets the database up, reschedules and shows the main screen when the host
        // launches the application.
        auto delegate = loadMainWindow();
        ui::Application::shared().setDelegate(delegate.get());
        int status = host.run(*delegate->window());
        ui::Application::shared().setDelegate(nullptr);
        return status;
    }

    MyDB::initialize();
    if (options->screen != "main") {
        auto shown = OptionsScreens::makeScreen(options->screen, error);
        if (!shown || !host.screenshot(*shown, options->file, options->scale)) {
            std::fprintf(stderr, "tamril: --screen %s: %s\n", options->screen.c_str(),
                shown ? "cannot write the screenshot" : error.c_str());
            return 1;
        }
        return 0;
    }
    ui::Window window;
    auto controller = std::make_unique<MainViewController>();
    auto& main = *controller;
    window.setRootViewController(std::move(controller));
    window.makeKeyAndVisible();

    if (main.pageCount() > 0 && !main.showCityAt(options->page)) {
        std::fprintf(stderr, "tamril: --page %d: your list has %d %s\n", options->page, main.pageCount(),
            main.pageCount() == 1 ? "city" : "cities");
        return CommandLine::badUsageExitCode;
    }
    if (!host.screenshot(window, options->file, options->scale)) {
        std::fprintf(stderr, "tamril: cannot write the screenshot %s\n", options->file.c_str());
        return 1;
    }
    return 0;
}
