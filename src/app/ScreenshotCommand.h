#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"
#include "base/Result.h"

#include <functional>
#include <string>
#include <vector>

namespace tamril {

namespace ui {
class Window;
}

// `tamril screenshot`: the window of the screen the command line names, the main screen on the
// page of its --page city or one of the OptionsScreens, handed to `write`, which renders it to
// the file (the Qt host, which this layer cannot reach).
class ScreenshotCommand {
public:
    static const ProgramCommand command;

    using Writer = std::function<bool(ui::Window&)>;

    // Done, or why not with the program's exit status as its code.
    static Result<void> run(const CommandLine& options, const Writer& write);
    // The pictures the screenshot will draw, for the host to decode while it starts.
    static std::vector<std::string> images(const CommandLine& options);
};

}
