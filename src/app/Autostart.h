#pragma once

#include "ui/views/TableViewCell.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// Whether the agent starts with the user's desktop session: the user's own autostart entry
// decides (~/.config/autostart/tamril-agent.desktop, Hidden=true when turned off), else the
// package's in /etc/xdg/autostart. The files are the only record of the choice.
class Autostart {
public:
    static constexpr const char* entryName = "tamril-agent.desktop";
    static constexpr const char* switchTitle = "اجرا هنگام ورود";

    static std::filesystem::path userEntry();
    // The package's entry, the first in $XDG_CONFIG_DIRS' autostart folders.
    static std::optional<std::filesystem::path> packageEntry();
    static bool isEnabled();
    // Writes the user's entry, whole or not at all; the error when it could not.
    static std::optional<std::string> setEnabled(bool enabled);

    // The reminder settings' row «اجرا هنگام ورود»: its switch shows the files' state and writes
    // the user's entry at once (no Save: the choice is not the database's); a failure is said
    // and the switch goes back.
    static std::unique_ptr<ui::TableViewCell> makeCell();

    // The user's entry: this program, by its full path, as the agent of this data folder.
    static std::string entryText(bool hidden, const std::filesystem::path& program, const std::vector<std::string>& arguments);
    // Whether an entry's text starts its program: not Hidden, not turned off for GNOME.
    static bool entryStarts(const std::string& text);
    // An argument of Exec= quoted as freedesktop.org's desktop entries want it.
    static std::string quoted(const std::string& argument);
};

}
