#pragma once

#include "app/ProgramCommand.h"

namespace tamril {

// `tamril reminders`: reschedules the reminders and lists them (RemindersReport).
struct RemindersCommand {
    static const ProgramCommand command;
};

}
