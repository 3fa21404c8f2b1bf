#pragma once

#include <string>
#include <string_view>

namespace tamril {

// Persian text helpers on UTF-8 text.
class Utility {
public:
    // Arabic yeh and alef maksura become Farsi yeh, Arabic kaf becomes keheh.
    static std::string GetProperString(std::string_view text);
    // The form in which a search compares names: the Arabic and Persian forms of a letter alike,
    // no diacritics, ZWNJ, tatweel, spaces or punctuation, Latin letters without accents and in
    // one case, digits Latin ("Göteborg", "goteborg" and "GÖTE-BORG" all read "goteborg").
    static std::string foldForSearch(std::string_view text);
    // Latin digits become Arabic-Indic digits (U+0660 to U+0669).
    static std::string ConvertToPersian(std::string_view text);
    // Leading blanks, an optional sign, digits up to the first other character; 0 without digits.
    static int readInt(std::string_view text);
};

}
