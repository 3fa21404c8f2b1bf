#pragma once

#include <string>

namespace tamril {

// What `tamril reminders` prints: the reminders update() has just scheduled, one a line, in
// firing order: the instant on Iran's clock as a Solar Hijri date and time, the text, the sound,
// separated by tabs.
class RemindersReport {
public:
    static std::string text(bool latinDigits = false);

    static constexpr const char* nothingScheduled = "هیچ یادآوری زمان‌بندی نشده است (no reminders scheduled)";
};

}
