#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"
#include "base/Result.h"

#include <string>

namespace tamril {

// `tamril cities list|add|create|remove|move`: the city list for scripts and the terminal, through
// the same CityList as the screens; a change reschedules the reminders, as leaving the list does.
class CitiesCommand {
public:
    static const ProgramCommand command;

    // Done, or why not with the exit status as its code: 1 when the work failed, 2 for a bad
    // command line; `out` gets what to print.
    static Result<void> run(const CommandLine& options, std::string& out);
};

}
