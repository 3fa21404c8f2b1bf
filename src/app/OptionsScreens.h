#pragma once

#include "ui/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace tamril {

// The options screens as the screenshot command renders them: a window with the main screen
// and the options screen opened over it, gone to the named screen the way a user would get
// there, with every animation ended.
class OptionsScreens {
public:
    // "list", "search", "newcity", "settings", "about".
    static const std::vector<std::string>& names();
    // Nothing when the screen can't be reached (settings and about need a selected city);
    // `error` then says why.
    static std::unique_ptr<ui::Window> makeScreen(const std::string& name, std::string& error);
};

}
