#pragma once

namespace tamril {

// The values the settings screen can store, so that a stored value outside them (written by
// hand, or by a broken file) is read as the nearest one the screen could have written: a call
// to prayer is off or on, a warning off or 5 to 60 minutes ahead.
class SettingRange {
public:
    static constexpr int minimumMinutes = 5;
    static constexpr int maximumMinutes = 60;
    static constexpr int firstMinuteItem = 3;

    // Item0 to Item4: 0 stays off; any other value is on. Minutes ahead are held to at most 60,
    // and a negative value (a warning after its call) becomes the least the screen offers: the
    // call itself, or 5 minutes ahead. Small values the screen can't write (1 to 4) keep the
    // meaning they always had.
    static int clamp(int item, int value);
};

}
