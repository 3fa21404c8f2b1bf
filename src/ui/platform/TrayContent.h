#pragma once

#include <string>
#include <vector>

namespace tamril::ui {

// What the tray item shows: its tooltip and, in its menu, a heading over the lines of today's
// times. Digits as the model writes them; the backend shapes them.
struct TrayContent {
    std::string toolTip;
    std::string heading;
    std::vector<std::string> times;
    friend bool operator==(const TrayContent&, const TrayContent&) = default;
};

}
