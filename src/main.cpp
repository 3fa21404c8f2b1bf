#include "app/BackgroundAgent.h"
#include "app/CitiesCommand.h"
#include "app/CommandLine.h"
#include "app/InterfaceFiles.h"
#include "app/MonthCommand.h"
#include "app/ProgramOutput.h"
#include "app/RemindersReport.h"
#include "app/ScreenshotCommand.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "app/TodayReport.h"
#include "app/TrayStatus.h"
#include "calendar/Clock.h"
#include "store/DiagnosticLog.h"
#include "store/Notices.h"
#include "store/Paths.h"
#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/qt/DisplayCheck.h"
#include "ui/qt/QtHost.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string_view>

using namespace tamril;

namespace {

// Only the PDF needs Qt (its fonts and its writer); the other formats are plain text.
int runMonth(int& argc, char** argv, const CommandLine& options)
{
    std::unique_ptr<ui::qt::QtHost> host;
    if (options.format == "pdf")
        host = std::make_unique<ui::qt::QtHost>(argc, argv, ui::qt::HostOptions { 1, true, Paths::resourcesDirectory(), {} });
    std::string out, error;
    int status = MonthCommand::run(
        options,
        [&](const ui::View& page, const std::string& title) {
            return host ? host->pdf(page, title) : std::nullopt;
        },
        out, error);
    ProgramOutput::print(out);
    if (status != 0 && !error.empty())
        std::fprintf(stderr, "tamril: %s\n", error.c_str());
    return status;
}

int runCommand(int& argc, char** argv)
{
    std::string error;
    auto options = CommandLine::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tamril: %s\nTry 'tamril --help'.\n", error.c_str());
        return CommandLine::badUsageExitCode;
    }
    if (options->help) {
        ProgramOutput::print(CommandLine::usage());
        return 0;
    }
    if (options->version) {
        ProgramOutput::print(CommandLine::versionText());
        return 0;
    }
    if (auto problem = CommandLine::environmentProblem()) {
        std::fprintf(stderr, "tamril: %s\n", problem->c_str());
        return CommandLine::badUsageExitCode;
    }
    // The window and the agent keep the diagnostic lines in the session log; on a terminal they
    // would bury a text command's output.
    using Command = CommandLine::Command;
    DiagnosticLog::setEnabled(options->verbose || options->command == Command::Window || options->command == Command::Agent);
    const char* debug = std::getenv("TAMRIL_DEBUG");
    DiagnosticLog::setDebugEnabled(options->verbose || (debug && *debug && std::string_view(debug) != "0"));
    // Work that could not read its data has failed, whatever it printed.
    auto finished = [](int status) { return status == 0 && Notices::anyFailure() ? 1 : status; };
    // What a report says without its data ("no city selected") would be false; stderr says why.
    auto report = [](const std::string& text) {
        if (!Notices::anyFailure())
            ProgramOutput::print(text);
    };

    if (options->now)
        Clock::startAt(*options->now);
    // Another day's pages are today's pages on a clock moved to that day.
    if (options->date)
        Clock::startAt(CommandLine::sameTimeOn(*options->date, Clock::now()));
    ui::Clock::setSource([] { return Clock::now().time_since_epoch().count(); });
    if (!options->dataDirectory.empty())
        Paths::setDataDirectory(options->dataDirectory);
    if (!options->resourcesDirectory.empty())
        Paths::setResourcesDirectory(options->resourcesDirectory);
    if (options->command == CommandLine::Command::Today) {
        report(TodayReport::text(options->latin));
        return finished(0);
    }
    if (options->command == CommandLine::Command::Month)
        return finished(runMonth(argc, argv, *options));
    TamrilAppDelegate::installNotificationService();
    if (options->command == CommandLine::Command::Reminders) {
        auto text = RemindersReport::text(options->latin, error);
        if (!text) {
            std::fprintf(stderr, "tamril: %s\n", error.c_str());
            return 1;
        }
        report(*text);
        return finished(0);
    }
    if (options->command == Command::Window) {
        if (auto problem = ui::qt::DisplayCheck::problem()) {
            std::fprintf(stderr, "tamril: %s. The window needs a display; without one, use %s (tamril --help).\n",
                problem->c_str(), ui::qt::DisplayCheck::commandsWithoutDisplay);
            return 1;
        }
    }
    if (options->command == CommandLine::Command::Cities) {
        std::string out;
        int status = CitiesCommand::run(*options, out, error);
        report(out);
        if (status != 0)
            std::fprintf(stderr, "tamril: %s\n", error.c_str());
        return finished(status);
    }

    // A second window only raises the first: it must not touch the working copy that one uses.
    std::future<void> launching;
    if (options->command == Command::Window && ui::qt::QtHost::claimWindow(Paths::dataDirectory()))
        launching = TamrilAppDelegate::prepareLaunch();
    bool screenshot = options->command == CommandLine::Command::Screenshot;
    ui::qt::HostOptions hostOptions { screenshot ? options->scale : 0, options->command != CommandLine::Command::Window,
        Paths::resourcesDirectory(), [] { return StatusBar::text(); }, {} };
    if (screenshot)
        hostOptions.firstImages = ScreenshotCommand::images(*options);
    else
        hostOptions.trayContent = [] { return TrayStatus::content(); };
    if (options->command == Command::Window) {
        hostOptions.firstImages = TamrilAppDelegate::launchImages();
        hostOptions.fontsAhead = true;
        hostOptions.colorScheme = options->colorScheme;
    }
    ui::qt::QtHost host(argc, argv, hostOptions);
    host.setDataDirectory(Paths::dataDirectory(), [&options] { return options->windowArguments(); });

    if (options->command == CommandLine::Command::Agent) {
        BackgroundAgent agent;
        ui::Application::shared().setDelegate(&agent);
        int status = host.runAgent();
        ui::Application::shared().setDelegate(nullptr);
        return status;
    }
    if (screenshot) {
        int status = ScreenshotCommand::run(
            *options, [&](ui::Window& window) { return host.screenshot(window, options->file, options->scale); },
            error);
        if (status != 0)
            std::fprintf(stderr, "tamril: %s\n", error.c_str());
        return finished(status);
    }
    // The delegate sets the database up, reschedules and shows the main screen when the host
    // launches the application.
    auto delegate = loadMainWindow();
    ui::Application::shared().setDelegate(delegate.get());
    int status = host.run(*delegate->window());
    ui::Application::shared().setDelegate(nullptr);
    return status;
}

}

// Every command's output is checked in one place: what was written and lost is a failure.
int main(int argc, char** argv)
{
    return ProgramOutput::closeStandardOutput(runCommand(argc, argv));
}
