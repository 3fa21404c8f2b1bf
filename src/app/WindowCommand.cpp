/*
 * Opens the main window and returns the host's status when it ends. The order matters: a display
 * is checked for before the window is claimed, and the working copy is prepared only by the
 * process that wins the claim. The host is then made from its options, and the delegate is
 * registered before the host runs.
 */
#include "app/WindowCommand.h"

#include "app/InterfaceFiles.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "app/TrayStatus.h"
#include "store/Paths.h"
#include "ui/platform/Application.h"
#include "ui/platform/Host.h"

#include <cstdio>
#include <future>

namespace tamril {

namespace {

int run(Invocation& invocation)
{
    TamrilAppDelegate::installNotificationService();
    // A run without a display ends here with status 1, before it has claimed the window or started
    // the launch thread.
    if (auto problem = invocation.desktop.displayProblem()) {
        std::fprintf(stderr, "tamril: %s. The window needs a display; without one, use %s (tamril --help).\n",
            problem->c_str(), ui::Desktop::commandsWithoutDisplay);
        return 1;
    }
    // A second window only raises the first: it must not touch the working copy that one uses.
    std::future<void> launching;
    // When the claim fails, the future stays empty and there is nothing to wait for. It is
    // declared before the host and the delegate, so it is destroyed after them, and its wait for
    // the thread comes last.
    if (invocation.desktop.claimWindow(Paths::dataDirectory()))
        launching = TamrilAppDelegate::prepareLaunch();
    ui::HostOptions hostOptions { 0, false, Paths::resourcesDirectory(), [] { return StatusBar::text(); }, {} };
    hostOptions.trayContent = [] { return TrayStatus::content(); };
    hostOptions.firstImages = TamrilAppDelegate::launchImages();
    hostOptions.fontsAhead = true;
    hostOptions.colorScheme = invocation.options.colorScheme;
    auto host = invocation.desktop.makeHost(std::move(hostOptions));
    const CommandLine& options = invocation.options;
    // The lambda holds a reference into the invocation, which outlives the host made in this
    // function.
    host->setDataDirectory(Paths::dataDirectory(), [&options] { return options.windowArguments(); });
    // The delegate sets the database up, reschedules and shows the main screen when the host
    // launches the application.
    auto delegate = loadMainWindow();
    ui::Application::shared().setDelegate(delegate.get());
    int status = host->run(*delegate->window());
    // The application was given a bare pointer, so it is cleared before the delegate is destroyed
    // on return.
    ui::Application::shared().setDelegate(nullptr);
    return status;
}

}

const ProgramCommand WindowCommand::command {
    .name = CommandLine::Command::Window,
    .help = "  window (or none)     open the window on the main screen\n",
    .run = run,
    .keepsLog = true,
};

}
