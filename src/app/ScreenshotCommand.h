#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"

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

    // The program's exit status; when it is not 0, `error` says why.
    static int run(const CommandLine& options, const Writer& write, std::string& error);
    // The pictures the screenshot will draw, for the host to decode while it starts.
    static std::vector<std::string> images(const CommandLine& options);
};

}
