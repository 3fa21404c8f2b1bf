#pragma once

#include "times/CentreList.h"
#include "icons/TimesTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// Writes the shipped database: places, the centres' day rows, the view vTimes, the settings row
// and an empty selection. The same centres give the same bytes.
class IconsWriter {
public:
    // Computes every centre's days (on several threads) and writes them; the file appears whole
    // or not at all.
    static bool write(const std::vector<Centre>& centres, const std::filesystem::path& file, std::string& error);
    static bool write(const std::vector<Centre>& centres, const std::vector<std::vector<DayTimes>>& days,
        const std::filesystem::path& file, std::string& error);

    static std::optional<std::vector<std::vector<DayTimes>>> computeAll(const std::vector<Centre>& centres,
        std::string& error);
};

}
