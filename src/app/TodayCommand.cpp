/*
 * Prints the report of the main screen's pages and finishes with status 0, even when no city is
 * selected, since the report then holds a line saying so.
 */
#include "app/TodayCommand.h"

#include "app/TodayReport.h"

namespace tamril {

namespace {

int run(Invocation& invocation)
{
    commandOutput::report(TodayReport::text(invocation.options.latin));
    return commandOutput::finished(0);
}

}

const ProgramCommand TodayCommand::command {
    .name = CommandLine::Command::Today,
    .help = "  today                print what each page of the main screen shows, in page order\n"
            "                       (left to right: the last city of your list first)\n",
    .run = run,
    .takesDate = true,
};

}
