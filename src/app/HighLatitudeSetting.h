#pragma once

#include "times/DayTimes.h"
#include "ui/views/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

namespace tamril {

class MyDB;

// The setting of the rule that places the dawn and evening calls where the twilight fills the
// night (beyond 48 degrees of latitude), kept in the settings row, and its row on the settings
// screen.
class HighLatitudeSetting {
public:
    static constexpr HighLatitudeRule defaultRule = HighLatitudeRule::SeventhOfTheNight;

    // The stored rule; the default when none can be read or the value is no rule.
    static HighLatitudeRule read(MyDB& db);
    static std::string updateStatement(HighLatitudeRule rule);
    static HighLatitudeRule fromNumber(int value);
    // The rule's name as the settings row shows it: «نیمهٔ شب», «یک‌هفتم شب», «زاویهٔ فجر».
    static const char* name(HighLatitudeRule rule);

    // A title, a slider over the three rules and the chosen one's name; `changed` hears each move
    // to another rule.
    static std::unique_ptr<ui::TableViewCell> makeCell(HighLatitudeRule rule, std::function<void(HighLatitudeRule)> changed);
};

}
