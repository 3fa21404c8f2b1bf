#pragma once

#include "ui/graphics/Style.h"
#include "ui/platform/TrayContent.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamril::ui {

class SoundPlayer;
class View;
class Window;

// How a host starts.
struct HostOptions {
    // Pixels per point; 0 picks one from the screen.
    float scale { 0 };
    // No display: Qt's offscreen platform (screenshots, the agent, tests).
    bool offscreen { false };
    std::filesystem::path resourcesDirectory;
    // The text of the status bar (the time in Iran), asked for on every paint.
    std::function<std::string()> statusBarText;
    // The tray item's texts, asked for each minute; none, no tray item (screenshots, commands).
    std::function<TrayContent()> trayContent {};
    // Pictures of the resources folder the first paint draws, decoded on other threads while Qt
    // starts (with a scale given) or while the window is made (at the screen's scale).
    std::vector<std::string> firstImages {};
    // Fonts found and registered on a thread of their own while the platform starts and the
    // window is made (the window's start); the host must then be destroyed before the process
    // ends, since that thread may still be using Qt.
    bool fontsAhead { false };
    // The window's colours; none: the desktop's, followed while the window is open.
    std::optional<ColorScheme> colorScheme {};
};

// What the program asks of the desktop it shows on: the window and its loop, the agent's loop,
// pictures and pages drawn without a display. The Qt backend implements it (ui/qt/QtHost).
class Host {
public:
    virtual ~Host() = default;
    virtual void setDataDirectory(std::filesystem::path dataDirectory,
        std::function<std::vector<std::string>()> windowArguments) = 0;
    virtual int run(Window& window) = 0;
    virtual int runAgent() = 0;
    virtual bool screenshot(Window& window, const std::filesystem::path& file, float scale, bool withStatusBar) = 0;
    virtual std::optional<std::string> pdf(const View& page, const std::string& title) = 0;
};

// The desktop before any host is made: whether a window can have a display, the window's claim
// on a data folder, and the host itself, made once a command needs it.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Why no window can have a display here; nothing when one can.
    virtual std::optional<std::string> displayProblem() const = 0;
    static constexpr const char* commandsWithoutDisplay = "today, reminders, screenshot, month and agent";
    virtual bool claimWindow(const std::filesystem::path& dataDirectory) = 0;
    virtual std::unique_ptr<Host> makeHost(HostOptions options) = 0;
    // Checks and plays the sounds of the resources folder and the user's own.
    virtual std::unique_ptr<SoundPlayer> makeSoundPlayer(const std::filesystem::path& resourcesDirectory) = 0;
};

}
