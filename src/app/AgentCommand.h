#pragma once

#include "app/ProgramCommand.h"

namespace tamril {

// `tamril agent`: the reminders kept and delivered without a window (BackgroundAgent).
struct AgentCommand {
    static const ProgramCommand command;
};

}
