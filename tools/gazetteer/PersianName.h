#pragma once

#include <string>
#include <string_view>

namespace tamril {

// The Persian name a place is shown by.
class PersianName {
public:
    // The best Persian form among GeoNames' comma-separated alternate names, folded (Arabic kaf
    // and yeh as Persian's), or empty. A form with a letter Persian does not write (Urdu's,
    // Pashto's, Kurdish's...) or with any other script is never chosen; among the others a form
    // with Persian's own letters, or typed with Persian's kaf and yeh, beats an Arabic one.
    static std::string fromAlternates(std::string_view alternates);
    // ICU's Persian name of the city that names the zone ("America/Toronto": تورنتو), or empty.
    static std::string exemplarCity(const std::string& zone);
    // ICU's Persian name of the country, or empty.
    static std::string country(std::string_view code);
    // Every letter of the folded text is one of Persian's.
    static bool isPersian(std::string_view text);
};

}
