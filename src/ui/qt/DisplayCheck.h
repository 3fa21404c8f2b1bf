#pragma once

#include "ui/platform/Host.h"

#include <optional>
#include <string>

namespace tamril::ui::qt {

// Whether the window can have a display, asked before Qt is started: without one Qt aborts with
// advice to reinstall the program.
class DisplayCheck {
public:
    // Why no display can be opened, naming it; nothing when one can (or when Qt is set to a
    // platform that needs none).
    static std::optional<std::string> problem();
    // Turns Qt's fatal failure to start its platform into that message and exit status 1, for a
    // display that went away between the check and the start.
    static void installFatalHandler();
    static void removeFatalHandler();
    static constexpr const char* commandsWithoutDisplay = Desktop::commandsWithoutDisplay;
};

}
