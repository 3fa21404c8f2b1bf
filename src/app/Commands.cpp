/*
 * Holds the table of commands and runs the program from the command line to the exit status. run()
 * parses the line, answers help and version at once, then sets up the log, the clock and the
 * folders, and only then hands control to the chosen command, which relies on that shared state.
 * The commandOutput functions turn a result and the recorded notices into output and a status.
 */
#include "app/Commands.h"

#include "app/AgentCommand.h"
#include "app/AskedDay.h"
#include "app/CitiesCommand.h"
#include "app/MonthCommand.h"
#include "app/ProgramOutput.h"
#include "app/RemindersCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SettingsCommand.h"
#include "app/TodayCommand.h"
#include "app/WindowCommand.h"
#include "calendar/Clock.h"
#include "store/DiagnosticLog.h"
#include "store/Notices.h"
#include "store/Paths.h"
#include "ui/platform/Clock.h"

#include <cstdio>
#include <cstdlib>

namespace tamril {

namespace {

// A new command is a file of its own and a row here.
const ProgramCommand* const table[] = {
    &WindowCommand::command,
    &TodayCommand::command,
    &ScreenshotCommand::command,
    &RemindersCommand::command,
    &AgentCommand::command,
    &MonthCommand::command,
    &CitiesCommand::command,
    &SettingsCommand::command,
};

}

std::span<const ProgramCommand* const> Commands::all() { return table; }

const ProgramCommand* Commands::find(std::string_view name)
{
    for (const ProgramCommand* command : table)
        if (command->name == name)
            return command;
    return nullptr;
}

int Commands::run(int argc, char** argv, ui::Desktop& desktop)
{
    auto options = CommandLine::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "tamril: %s\nTry 'tamril --help'.\n", options.error().message.c_str());
        return options.error().code;
    }
    // Help and version come before the environment is checked, so a bad variable does not keep the
    // user from reading them.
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
    // Needs no null test: parse() leaves either the default command or a name taken from a row
    // that find() returned.
    const ProgramCommand& command = *find(options->command);
    DiagnosticLog::setEnabled(options->verbose || command.keepsLog);
    const char* debug = std::getenv("TAMRIL_DEBUG");
    // An empty TAMRIL_DEBUG or "0" counts as off.
    DiagnosticLog::setDebugEnabled(options->verbose || (debug && *debug && std::string_view(debug) != "0"));

    // Must precede --date, which keeps the time of day of the clock as set here: 07:00+03:30 with
    // 1405-12-01 gives 07:00 in Iran on that day.
    if (options->now)
        Clock::startAt(*options->now);
    // Another day's pages are today's pages on a clock moved to that day; each page abroad
    // moves its own clock there too.
    if (options->date) {
        Clock::startAt(CommandLine::sameTimeOn(*options->date, Clock::now()));
        AskedDay::set(options->date);
    }
    ui::Clock::setSource([] { return Clock::now().time_since_epoch().count(); });
    if (!options->dataDirectory.empty())
        Paths::setDataDirectory(options->dataDirectory);
    if (!options->resourcesDirectory.empty())
        Paths::setResourcesDirectory(options->resourcesDirectory);
    Invocation invocation { *options, desktop };
    return command.run(invocation);
}

namespace commandOutput {

// Turns success into 1 when a failure was noted on the way; a status other than 0 is kept.
int finished(int status) { return status == 0 && Notices::anyFailure() ? 1 : status; }

void report(const std::string& text)
{
    if (!Notices::anyFailure())
        ProgramOutput::print(text);
}

void sayError(const Error& error) { std::fprintf(stderr, "tamril: %s\n", error.message.c_str()); }

int status(const Result<void>& result)
{
    if (result)
        return 0;
    // An error whose code is 0 still ends as 1, so a failure cannot look like success to the
    // shell.
    return result.error().code != 0 ? result.error().code : 1;
}

int reported(const Result<void>& result, const std::string& out)
{
    report(out);
    if (!result)
        sayError(result.error());
    return finished(status(result));
}

bool keepOperand(CommandLine& options, const std::string& word)
{
    options.operands.push_back(word);
    // Accepts whatever it is given, so parse() refuses no word; judging the number and meaning of
    // the operands is left for later.
    return true;
}

}

}
