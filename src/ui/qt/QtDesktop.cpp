/*
 * Answers for the desktop by delegating: the display check goes to DisplayCheck and the window's
 * claim to QtHost, while each make method returns a new object that the caller owns.
 */
#include "ui/qt/QtDesktop.h"

#include "ui/qt/DesktopSoundPlayer.h"
#include "ui/qt/DisplayCheck.h"
#include "ui/qt/QtHost.h"

namespace tamril::ui::qt {

std::optional<std::string> QtDesktop::displayProblem() const { return DisplayCheck::problem(); }

bool QtDesktop::claimWindow(const std::filesystem::path& dataDirectory) { return QtHost::claimWindow(dataDirectory); }

std::unique_ptr<Host> QtDesktop::makeHost(HostOptions options)
{
    return std::make_unique<QtHost>(m_argc, m_argv, std::move(options));
}

std::unique_ptr<SoundPlayer> QtDesktop::makeSoundPlayer(const std::filesystem::path& resourcesDirectory)
{
    return std::make_unique<DesktopSoundPlayer>(resourcesDirectory);
}

}
