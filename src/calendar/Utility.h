#pragma once

#include <string>
#include <string_view>

namespace tamril {

// Persian text helpers on UTF-8 text.
class Utility {
public:
    // Arabic yeh and alef maksura become Farsi yeh, Arabic kaf becomes keheh.
    static std::string GetProperString(std::string_view text);
    // Latin digits become Arabic-Indic digits (U+0660 to U+0669).
    static std::string ConvertToPersian(std::string_view text);
    // Arabic-Indic (U+0660 to U+0669) and, unless told otherwise, Persian (U+06F0 to U+06F9)
    // digits become 0 to 9.
    static std::string latinDigits(std::string_view text, bool persianDigits = true);
    // Leading blanks, an optional sign, digits up to the first other character; 0 without digits.
    static int readInt(std::string_view text);
};

}
