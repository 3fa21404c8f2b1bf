#pragma once

#include <string>
#include <string_view>

namespace tamril {

// Countries' names from ICU's data.
class CountryNames {
public:
    // The country's name in Persian, or its code when ICU has none.
    static std::string persian(std::string_view code);
    // Its English name, or its code.
    static std::string english(std::string_view code);
};

}
