/*
 * Turns coordinates given as text into decimal degrees and words the refusals. Text is trimmed,
 * rewritten character by character to ASCII, then parsed as a whole, so anything left over after
 * the number refuses it. read() adds the Earth's ranges on top of readDegrees(), and message()
 * gives the Persian sentence for the Problem it returns.
 */
#include "app/CityPlace.h"

#include <charconv>
#include <cmath>

namespace tamril {

namespace {

// Latin text of the number, or nothing when a character is not part of one.
std::optional<std::string> latinNumber(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The zero after the last byte matches none of the ranges below, so a sequence cut short
        // is refused instead of read past the end.
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c < 0x80) {
            // Other ASCII passes unchecked and is left to the parser: "1,234.5" becomes "1.234.5"
            // and is refused at its second point.
            out += c == ',' ? '.' : static_cast<char>(c);
            ++i;
        } else if (c == 0xDB && next >= 0xB0 && next <= 0xB9) { // U+06F0..U+06F9, Persian digits
            out += static_cast<char>('0' + (next - 0xB0));
            i += 2;
        } else if (c == 0xD9 && next >= 0xA0 && next <= 0xA9) { // U+0660..U+0669, Arabic-Indic digits
            out += static_cast<char>('0' + (next - 0xA0));
            i += 2;
        } else if (c == 0xD9 && next == 0xAB) { // U+066B, the Arabic decimal separator
            out += '.';
            i += 2;
        } else if (c == 0xE2 && next == 0x88 && i + 2 < text.size()
            && static_cast<unsigned char>(text[i + 2]) == 0x92) { // U+2212, the minus sign
            out += '-';
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}

std::optional<double> CityPlace::readDegrees(std::string_view text)
{
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    auto latin = latinNumber(text);
    if (!latin || latin->empty())
        return std::nullopt;
    const char* begin = latin->data();
    const char* end = begin + latin->size();
    // from_chars takes a leading minus but no plus.
    if (*begin == '+')
        ++begin;
    double value = 0;
    // The fixed format stops at the e of "1e2", so stop falls short of end; the isfinite test
    // turns away "inf" and "nan", which from_chars accepts.
    auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CityPlace::Problem CityPlace::read(std::string_view latitude, std::string_view longitude, CityPlace& place)
{
    auto lat = readDegrees(latitude);
    if (!lat)
        return Problem::LatitudeUnreadable;
    auto lon = readDegrees(longitude);
    if (!lon)
        return Problem::LongitudeUnreadable;
    // Both texts are parsed before either range is checked: latitude 95 with an unreadable
    // longitude gives LongitudeUnreadable. place is written only once all the tests pass.
    if (*lat < -90 || *lat > 90)
        return Problem::LatitudeOutside;
    if (*lon < -180 || *lon > 180)
        return Problem::LongitudeOutside;
    place = { *lat, *lon };
    return Problem::None;
}

std::string CityPlace::message(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return "";
    case Problem::LatitudeUnreadable:
        return "عرض جغرافیایی را به درجهٔ اعشاری بنویسید، مانند ۳۵٫۶۹";
    case Problem::LongitudeUnreadable:
        return "طول جغرافیایی را به درجهٔ اعشاری بنویسید، مانند ۵۱٫۳۹";
    case Problem::LatitudeOutside:
        return "عرض جغرافیایی میان ۹۰− (جنوب) و ۹۰ (شمال) درجه است";
    case Problem::LongitudeOutside:
        return "طول جغرافیایی میان ۱۸۰− (غرب) و ۱۸۰ (شرق) درجه است";
    }
    return "";
}

}
