#pragma once

#include "app/CommandLine.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace tamril {

namespace ui {
class Desktop;
}

// What a command's runner is given: its command line, and the desktop for the commands that
// show or render something.
struct Invocation {
    const CommandLine& options;
    ui::Desktop& desktop;
};

// One command of the program, a row of the table in Commands.cpp, defined in a file of its own.
struct ProgramCommand {
    std::string_view name;
    // Its lines of `tamril --help`.
    std::string_view help;
    // The program's exit status.
    int (*run)(Invocation&) { nullptr };
    // Takes a word of the command line after the name (a file, a city); false when the command
    // has no use for it. None: the command takes no such words.
    bool (*operand)(CommandLine& options, const std::string& word) { nullptr };
    // Said when the command took no word at all and needs one.
    std::string_view missingOperand {};
    // What else the command asks of its command line; nothing when it is met.
    std::optional<std::string> (*check)(const CommandLine& options) { nullptr };
    // The window and the agent keep the diagnostic lines in the session log; on a terminal they
    // would bury a text command's output.
    bool keepsLog { false };
    // Shows days, so --now cannot lie before the first one (the agent only reminds).
    bool showsDays { true };
    bool takesDate { false }; // --date
};

// What every command's runner does with its result.
namespace commandOutput {
// Work that could not read its data has failed, whatever it printed.
int finished(int status);
// What a report says without its data ("no city selected") would be false; stderr says why.
void report(const std::string& text);
// "tamril: " and the error's message, on stderr.
void sayError(const Error& error);
// The exit status a command's result gives: 0, or its error's code (1 when it has none).
int status(const Result<void>& result);
// A command's text and, when it failed, its error: the exit status to give.
int reported(const Result<void>& result, const std::string& out);
// Keeps each word after the command's name as an operand (cities, settings).
bool keepOperand(CommandLine& options, const std::string& word);
}

}
