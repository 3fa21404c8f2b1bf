#pragma once

#include <string>

namespace tamril {

// The program's diagnostic lines (a statement that could not be prepared, each scheduled
// reminder, a new city's insert): kept in the session log by the window and the agent, and
// written by the text commands only when asked, so their output stays readable.
class DiagnosticLog {
public:
    static void line(const std::string& text);
    static bool enabled();
    static void setEnabled(bool enabled);
};

}
