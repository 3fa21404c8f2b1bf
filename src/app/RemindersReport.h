#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>

namespace tamril {

// What `tamril reminders` prints: the reminders update() has just scheduled, one a line, in
// firing order: the instant on Iran's clock as a Solar Hijri date and time, the text, the sound,
// separated by tabs. A tab, line break or backslash in a field (a city's name) is written as \t,
// \n, \r or \\, so every reminder stays one line of three fields.
class RemindersReport {
public:
    // Why not when the new schedule could not be stored.
    static Result<std::string> text(bool latinDigits);
    static std::string escaped(std::string_view field);

    static constexpr const char* nothingScheduled = "هیچ یادآوری زمان‌بندی نشده است (no reminders scheduled)";
};

}
