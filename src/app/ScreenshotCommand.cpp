/*
 * Builds the requested screen in a window without a person at it and hands that window to a
 * writer, which makes the picture. runScreenshot() sets up the host and supplies the writer; run()
 * chooses the screen, brings it to rest and turns a refusal into an error whose code becomes the
 * exit status. The host must exist before run(), since the writer draws through it.
 */
#include "app/ScreenshotCommand.h"

#include "app/CustomUIImageView.h"
#include "app/MainViewController.h"
#include "app/MonthViewController.h"
#include "app/OptionsScreens.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "store/Paths.h"
#include "ui/platform/Clock.h"
#include "ui/platform/Host.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/Window.h"

#include <memory>

namespace tamril {

std::vector<std::string> ScreenshotCommand::images(const CommandLine& options)
{
    // Only these two screens use the background picture; for the others the host has nothing to
    // decode early.
    if (options.screen != "main" && options.screen != "month")
        return {};
    return { CustomUIImageView::backgroundImage };
}

// An options screen is written straight from makeScreen(), while main and month need the
// controller, a window and settling. With an empty list the page number is not checked and the
// main screen is still drawn. With two cities and a page that showCityAt() refuses, say 5, the
// error reads "--page 5: your list has 2 cities".
Result<void> ScreenshotCommand::run(const CommandLine& options, const Writer& write)
{
    // A picture that does not depend on the desktop it was made on.
    ui::Style::setScheme(options.colorScheme.value_or(ui::ColorScheme::Light));
    // `shown` is a Result around a pointer, hence the two dereferences; its own message is used
    // when no screen was made.
    if (options.screen != "main" && options.screen != "month") {
        auto shown = OptionsScreens::makeScreen(options.screen);
        if (!shown || !write(**shown))
            return Error { 1, "--screen " + options.screen + ": " + (shown ? "cannot write the screenshot" : shown.error().message) };
        return {};
    }

    // Animations (the options screen flipping in over an empty list) are stepped to their end.
    if (!ui::Clock::isManual())
        ui::Clock::setManual(ui::Clock::now());
    // Created after the clock is made manual, so that the screen's animations run on the clock the
    // driver steps.
    ui::Window window;
    ui::TestDriver driver(window);
    auto controller = std::make_unique<MainViewController>();
    // Taken before the pointer is moved into the window, which then owns the controller; the
    // reference holds as long as the window keeps it.
    auto& main = *controller;
    window.setRootViewController(std::move(controller));
    window.makeKeyAndVisible();
    driver.settle();
    // A page beyond the list is a mistake on the command line, like any other bad value.
    if (main.pageCount() > 0 && !main.showCityAt(options.page))
        return Error { CommandLine::badUsageExitCode,
            "--page " + std::to_string(options.page) + ": your list has " + std::to_string(main.pageCount())
                + (main.pageCount() == 1 ? " city" : " cities") };
    if (options.screen == "month") {
        main.showMonth();
        driver.settle();
        // showMonth() gives no result to test, so the modal controller's type tells whether the
        // month really opened.
        if (!dynamic_cast<MonthViewController*>(main.modalViewController()))
            return Error { 1, "--screen month: the month opens only once a city is selected" };
    }
    if (!write(window))
        return Error { 1, "cannot write the screenshot " + options.file.string() };
    return {};
}

namespace {

int runScreenshot(Invocation& invocation)
{
    const CommandLine& options = invocation.options;
    TamrilAppDelegate::installNotificationService();
    ui::HostOptions hostOptions { options.scale, true, Paths::resourcesDirectory(), [] { return StatusBar::text(); }, {} };
    hostOptions.firstImages = ScreenshotCommand::images(options);
    auto host = invocation.desktop.makeHost(std::move(hostOptions));
    // The callback keeps a reference to the options, which belong to the caller's invocation and
    // outlive this local host.
    host->setDataDirectory(Paths::dataDirectory(), [&options] { return options.windowArguments(); });
    auto shot = ScreenshotCommand::run(
        options, [&](ui::Window& window) { return host->screenshot(window, options.file, options.scale, true); });
    if (!shot)
        commandOutput::sayError(shot.error());
    return commandOutput::finished(commandOutput::status(shot));
}

bool takeFile(CommandLine& options, const std::string& word)
{
    // A second word is refused, as is an empty one, because an empty path is how a missing file
    // name is recognised.
    if (!options.file.empty() || word.empty())
        return false;
    options.file = word;
    return true;
}

}

const ProgramCommand ScreenshotCommand::command {
    .name = CommandLine::Command::Screenshot,
    .help = "  screenshot FILE      render the main screen, status bar included, to the PNG FILE;\n"
            "                       needs no display\n",
    .run = runScreenshot,
    .operand = takeFile,
    .missingOperand = "screenshot needs the name of the PNG file to write",
};

}
