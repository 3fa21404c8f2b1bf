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
    // Arabic-Indic (U+0660 to U+0669) and, unless told otherwise, Persian (U+06F0 to U+06F9)
    // digits become 0 to 9.
    static std::string latinDigits(std::string_view text, bool persianDigits = true);
    // Leading blanks, an optional sign, digits up to the first other character; 0 without digits.
    static int readInt(std::string_view text);

    // The text with each byte that starts no well-formed UTF-8 sequence replaced by U+FFFD.
    static std::string validUtf8(std::string_view text);
    // validUtf8, with every control character (line breaks and tabs among them, the line and
    // paragraph separators too) replaced by U+FFFD: a field that keeps to its line and column.
    static std::string oneLine(std::string_view text);
    // Nothing but white space and invisible characters (or nothing at all).
    static bool isBlank(std::string_view text);
};

}
