#pragma once

#include "app/ProgramCommand.h"

#include <span>
#include <string_view>

namespace tamril {

namespace ui {
class Desktop;
}

// The program's commands, in the order --help lists them.
class Commands {
public:
    static std::span<const ProgramCommand* const> all();
    // Nothing for a name that is no command.
    static const ProgramCommand* find(std::string_view name);
    // The whole program: reads the command line, sets the clock and the folders it names, and
    // runs the command; its exit status.
    static int run(int argc, char** argv, ui::Desktop& desktop);
};

}
