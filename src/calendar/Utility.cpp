#include "calendar/Utility.h"

#include <climits>

namespace tamril {

namespace {

// In UTF-8 a lead byte never occurs inside another character's encoding, so replacing the
// two-byte encodings replaces exactly those code points.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}

std::string Utility::GetProperString(std::string_view text)
{
    std::string result(text);
    replaceAll(result, "\u064A", "\u06CC");
    replaceAll(result, "\u0649", "\u06CC");
    replaceAll(result, "\u0643", "\u06A9");
    return result;
}

std::string Utility::latinDigits(std::string_view text, bool persianDigits)
{
    // In UTF-8 the digits are D9 A0..A9 and DB B0..B9.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {
            out += static_cast<char>('0' + (next - 0xA0));
            ++i;
        } else if (persianDigits && lead == 0xDB && next >= 0xB0 && next <= 0xB9) {
            out += static_cast<char>('0' + (next - 0xB0));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Utility::ConvertToPersian(std::string_view text)
{
    std::string result;
    result.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // U+0660 + digit is the two bytes D9 A0+digit.
            result += '\xD9';
            result += static_cast<char>(0xA0 + (c - '0'));
        } else {
            result += c;
        }
    }
    return result;
}

int Utility::readInt(std::string_view text)
{
    size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Saturates instead of overflowing, the way the platform's own reading clamps.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

}
