/*
 * Runs the program without a window: it prepares a host, makes a BackgroundAgent the application's
 * delegate and stays in runAgent until that returns. The host's status becomes the command's own.
 * Whether a city is chosen is asked before anything is set up, and only for a start at login.
 */
#include "app/AgentCommand.h"

#include "app/BackgroundAgent.h"
#include "app/StatusBar.h"
#include "app/TamrilAppDelegate.h"
#include "app/TrayStatus.h"
#include "store/Paths.h"
#include "ui/platform/Application.h"
#include "ui/platform/Host.h"

#include <cstdio>

namespace tamril {

namespace {

int run(Invocation& invocation)
{
    // At login, a user who never chose a city gets no agent, and no working copy made for it.
    if (invocation.options.atLogin && !BackgroundAgent::hasChosenCity()) {
        std::fprintf(stderr, "tamril: no city chosen yet; the agent has nothing to remind of\n");
        return 0;
    }
    TamrilAppDelegate::installNotificationService();
    ui::HostOptions hostOptions { 0, true, Paths::resourcesDirectory(), [] { return StatusBar::text(); }, {} };
    hostOptions.trayContent = [] { return TrayStatus::content(); };
    auto host = invocation.desktop.makeHost(std::move(hostOptions));
    const CommandLine& options = invocation.options;
    // The lambda keeps a reference to the invocation's options, which outlive the host because the
    // caller owns the invocation.
    host->setDataDirectory(Paths::dataDirectory(), [&options] { return options.windowArguments(); });
    BackgroundAgent agent;
    ui::Application::shared().setDelegate(&agent);
    int status = host->runAgent();
    // The agent is a local of this function, so the application must let go of its address before
    // it is destroyed.
    ui::Application::shared().setDelegate(nullptr);
    return status;
}

}

const ProgramCommand AgentCommand::command {
    .name = CommandLine::Command::Agent,
    .help = "  agent                stay in the background without a window: keep the reminders\n"
            "                       scheduled and deliver them as desktop notifications with their\n"
            "                       sounds; one agent runs per data folder. While the window or the\n"
            "                       agent runs, a tray item gives the next call and the time left\n",
    .run = run,
    .keepsLog = true,
    .showsDays = false,
};

}
