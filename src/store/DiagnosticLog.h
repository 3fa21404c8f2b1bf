#pragma once

#include <string>

namespace tamril {

// The program's diagnostic lines (a statement that could not be prepared, a new city's insert):
// kept in the session log by the window and the agent, and written by the text commands only
// when asked, so their output stays readable. Debug lines (each scheduled reminder) are written
// only when asked for: --verbose on a text command, or TAMRIL_DEBUG in the environment, since
// the window and the agent would otherwise fill the session log at every reschedule.
class DiagnosticLog {
public:
    static void line(const std::string& text);
    static bool enabled();
    static void setEnabled(bool enabled);

    static void debug(const std::string& text);
    static bool debugEnabled();
    static void setDebugEnabled(bool enabled);
};

}
