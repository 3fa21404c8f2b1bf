#pragma once

#include "ui/platform/Host.h"

namespace tamril::ui::qt {

// The desktop through Qt: its display check, the window's claim, and a QtHost made on the
// program's own arguments.
class QtDesktop final : public Desktop {
public:
    QtDesktop(int& argc, char** argv)
        : m_argc(argc)
        , m_argv(argv)
    {
    }

    std::optional<std::string> displayProblem() const override;
    bool claimWindow(const std::filesystem::path& dataDirectory) override;
    std::unique_ptr<Host> makeHost(HostOptions options) override;
    std::unique_ptr<SoundPlayer> makeSoundPlayer(const std::filesystem::path& resourcesDirectory) override;

private:
    int& m_argc;
    char** m_argv;
};

}
