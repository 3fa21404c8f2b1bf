#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"

#include <string>

namespace tamril {

namespace ui {
class SoundPlayer;
}

// `tamril settings [set KEY VALUE]`: the reminder settings for scripts and the terminal, with the
// settings screen's checks; `player` checks a sound file before it is copied and kept. A change
// reschedules the reminders, so that the next one already follows it.
class SettingsCommand {
public:
    static const ProgramCommand command;

    // Done, or why not with the exit status as its code: 1 when the work failed, 2 for a bad key
    // or value; `out` gets what to print.
    static Result<void> run(const CommandLine& options, const ui::SoundPlayer& player, std::string& out);
};

}
