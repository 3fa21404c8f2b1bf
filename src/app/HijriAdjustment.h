#pragma once

#include "ui/views/TableViewCell.h"

#include <functional>
#include <memory>

namespace tamril {

class MyDB;

// The setting of how many days Iran's Ramadan follows the computed lunar calendar, kept in the
// settings row beside the reminders, and its row on the settings screen.
class HijriAdjustment {
public:
    // The stored days, within the allowed range; the default when none can be read.
    static int read(MyDB& db);
    // The statement that stores the days (clamped to the allowed range).
    static std::string updateStatement(int days);

    // The days signed ("+1", "0", "-2"), as the value label shows them before ConvertToPersian.
    // Alone, with no letters, they read left to right as written.
    static std::string shown(int days);
    // The settings screen's row: a title, a slider over the allowed days and the value, which
    // follows the slider; `changed` hears every whole-day move.
    static std::unique_ptr<ui::TableViewCell> makeCell(int days, std::function<void(int)> changed);
};

}
