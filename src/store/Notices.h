#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamril {

// Something the user must be told about their data: what was restored from a damaged working
// copy, or why the data could not be read.
struct Notice {
    std::string text;        // English, for the terminal
    std::string persianText; // for the window's alert
    bool failed { false };   // the data could not be read: the work of a command failed
};

// Said once each: on stderr when posted, and kept until the window takes them to show.
class Notices {
public:
    // A notice with the same text as one already posted in this process is dropped.
    static void post(Notice notice);
    static std::vector<Notice> take();
    // Whether a failure was posted since the last reset.
    static bool anyFailure();
    // Called after each post that was not dropped (the window shows its alert from there).
    static void setListener(std::function<void()> listener);
    static void reset();
};

}
