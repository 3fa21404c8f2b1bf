#pragma once

#include <optional>
#include <string>

namespace tamril {

// What `tamril reminders` prints: the reminders update() has just scheduled, one a line, in
// firing order: the instant on Iran's clock as a Solar Hijri date and time, the text, the sound,
// separated by tabs.
class RemindersReport {
public:
    // Nothing when the new schedule could not be stored; `error` then says why.
    static std::optional<std::string> text(bool latinDigits, std::string& error);

    static constexpr const char* nothingScheduled = "هیچ یادآوری زمان‌بندی نشده است (no reminders scheduled)";
};

}
