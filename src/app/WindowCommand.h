#pragma once

#include "app/ProgramCommand.h"

namespace tamril {

// `tamril window`, or no command: the main screen in its window.
struct WindowCommand {
    static const ProgramCommand command;
};

}
