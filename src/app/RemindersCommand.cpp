/*
 * Reschedules the reminders and prints the resulting list; when the report fails, its error goes
 * to stderr with exit status 1, and otherwise finished() has the last word on the status.
 */
#include "app/RemindersCommand.h"

#include "app/RemindersReport.h"
#include "app/TamrilAppDelegate.h"

namespace tamril {

namespace {

int run(Invocation& invocation)
{
    TamrilAppDelegate::installNotificationService();
    auto text = RemindersReport::text(invocation.options.latin);
    if (!text) {
        commandOutput::sayError(text.error());
        return 1;
    }
    commandOutput::report(*text);
    return commandOutput::finished(0);
}

}

const ProgramCommand RemindersCommand::command {
    .name = CommandLine::Command::Reminders,
    .help = "  reminders            reschedule the reminders and list them, one a line: the instant on\n"
            "                       the city's clock (Solar Hijri date), the text, the sound\n",
    .run = run,
};

}
