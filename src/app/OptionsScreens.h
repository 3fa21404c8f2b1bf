#pragma once

#include "base/Result.h"
#include "ui/views/Window.h"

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
    // Why not when the screen can't be reached (settings and about need a selected city).
    static Result<std::unique_ptr<ui::Window>> makeScreen(const std::string& name);
};

}
