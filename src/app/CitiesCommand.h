#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"

#include <string>

namespace tamril {

// `tamril cities list|add|create|remove|move`: the city list for scripts and the terminal, through
// the same CityList as the screens; a change reschedules the reminders, as leaving the list does.
class CitiesCommand {
public:
    static const ProgramCommand command;

    // The exit status: 0, 1 when the work failed, 2 for a bad command line; `out` gets what to
    // print, `error` why it failed.
    static int run(const CommandLine& options, std::string& out, std::string& error);
};

}
