#include "app/ScreenshotCommand.h"

#include "app/CustomUIImageView.h"
#include "app/MainViewController.h"
#include "app/MonthViewController.h"
#include "app/OptionsScreens.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "store/Paths.h"
#include "ui/Clock.h"
#include "ui/Host.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

#include <memory>

namespace tamril {

std::vector<std::string> ScreenshotCommand::images(const CommandLine& options)
{
    if (options.screen != "main" && options.screen != "month")
        return {};
    return { CustomUIImageView::backgroundImage };
}

int ScreenshotCommand::run(const CommandLine& options, const Writer& write, std::string& error)
{
    // A picture that does not depend on the desktop it was made on.
    ui::Style::setScheme(options.colorScheme.value_or(ui::ColorScheme::Light));
    if (options.screen != "main" && options.screen != "month") {
        auto shown = OptionsScreens::makeScreen(options.screen, error);
        if (!shown || !write(*shown)) {
            error = "--screen " + options.screen + ": " + (shown ? "cannot write the screenshot" : error);
            return 1;
        }
        return 0;
    }

    // Animations (the options screen flipping in over an empty list) are stepped to their end.
    if (!ui::Clock::isManual())
        ui::Clock::setManual(ui::Clock::now());
    ui::Window window;
    ui::TestDriver driver(window);
    auto controller = std::make_unique<MainViewController>();
    auto& main = *controller;
    window.setRootViewController(std::move(controller));
    window.makeKeyAndVisible();
    driver.settle();
    // A page beyond the list is a mistake on the command line, like any other bad value.
    if (main.pageCount() > 0 && !main.showCityAt(options.page)) {
        error = "--page " + std::to_string(options.page) + ": your list has " + std::to_string(main.pageCount())
            + (main.pageCount() == 1 ? " city" : " cities");
        return CommandLine::badUsageExitCode;
    }
    if (options.screen == "month") {
        main.showMonth();
        driver.settle();
        if (!dynamic_cast<MonthViewController*>(main.modalViewController())) {
            error = "--screen month: the month opens only once a city is selected";
            return 1;
        }
    }
    if (!write(window)) {
        error = "cannot write the screenshot " + options.file.string();
        return 1;
    }
    return 0;
}

namespace {

int runScreenshot(Invocation& invocation)
{
    const CommandLine& options = invocation.options;
    TamrilAppDelegate::installNotificationService();
    ui::HostOptions hostOptions { options.scale, true, Paths::resourcesDirectory(), [] { return StatusBar::text(); }, {} };
    hostOptions.firstImages = ScreenshotCommand::images(options);
    auto host = invocation.desktop.makeHost(std::move(hostOptions));
    host->setDataDirectory(Paths::dataDirectory(), [&options] { return options.windowArguments(); });
    std::string error;
    int status = ScreenshotCommand::run(
        options, [&](ui::Window& window) { return host->screenshot(window, options.file, options.scale, true); }, error);
    if (status != 0)
        commandOutput::sayError(error);
    return commandOutput::finished(status);
}

bool takeFile(CommandLine& options, const std::string& word)
{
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
