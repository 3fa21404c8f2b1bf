/*
 * Looks up a country's display name in ICU for a fixed language, falling back to the code when the
 * answer is empty.
 */
#include "places/CountryNames.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tamril {

namespace {

std::string displayCountry(std::string_view code, const char* language)
{
    // Locale takes a NUL-terminated string, which a string_view does not promise, hence the copy.
    std::string country(code);
    icu::Locale place("", country.c_str());
    icu::UnicodeString name;
    place.getDisplayCountry(icu::Locale(language), name);
    std::string result;
    name.toUTF8String(result);
    // ICU answers with the code itself when it knows no name.
    return result.empty() ? country : result;
}

}

std::string CountryNames::persian(std::string_view code) { return displayCountry(code, "fa"); }

std::string CountryNames::english(std::string_view code) { return displayCountry(code, "en"); }

}
