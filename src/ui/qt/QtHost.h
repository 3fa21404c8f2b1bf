#pragma once

#include "ui/platform/Host.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamril::ui::qt {

using HostOptions = ui::HostOptions;

// The Qt side of the program: the application object, fonts, a real phone-sized window, desktop
// notifications with sound, the browser. Make one per process, before any other Qt use.
class QtHost final : public Host {
public:
    QtHost(int& argc, char** argv, HostOptions options);
    ~QtHost() override;

    // The data folder, on which one window and one agent run at a time (none given: no such
    // rule), and how the agent starts the window when a notification is clicked and none runs.
    void setDataDirectory(std::filesystem::path dataDirectory, std::function<std::vector<std::string>()> windowArguments) override;

    // Shows the window (320 × 480 points: the status bar, then the content) and runs the loop
    // until it is closed. Launches the application, and turns window activation and minimising
    // into the lifecycle calls; delivers notifications at their instants; shows the tray item
    // unless the agent already does. When a window already runs on the data folder, raises that
    // one instead and returns 0.
    int run(Window& window) override;
    // Takes the window's claim on the data folder now, before anything reads the folder's data,
    // for run to use; false when another window holds it. A second start must leave the working
    // copy to the window that runs, and its claim is a file lock: no Qt needed yet.
    static bool claimWindow(const std::filesystem::path& dataDirectory);

    // The background agent: no window; launches the application in the background and delivers
    // due notifications through the desktop, sleeping until the next fire instant and waking when
    // the store changes; shows the tray item unless the window already does. Runs until
    // terminated or quit from the tray; returns 0 at once when an agent already runs on the data
    // folder.
    int runAgent() override;

    // Paints the window (the status bar included when asked) into a PNG, without a display.
    bool screenshot(Window& window, const std::filesystem::path& file, float scale, bool withStatusBar = true) override;

    // Prints a view tree laid out in points on one A4 page: the PDF file's bytes, for the caller
    // to write and check; nothing when it could not be printed.
    std::optional<std::string> pdf(const View& page, const std::string& title) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
