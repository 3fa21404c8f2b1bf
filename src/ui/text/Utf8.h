#pragma once

#include <cstddef>
#include <string_view>

namespace tamril::ui::utf8 {

// Text is UTF-8 throughout; these step over whole code points, never bytes.
inline bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

inline std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char byte : text)
        count += !isContinuation(byte);
    return count;
}

// Where the code point that ends at `end` begins.
inline std::size_t previousBoundary(std::string_view text, std::size_t end)
{
    if (end == 0)
        return 0;
    std::size_t at = end - 1;
    while (at > 0 && isContinuation(static_cast<unsigned char>(text[at])))
        --at;
    return at;
}

inline std::size_t nextBoundary(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    ++at;
    while (at < text.size() && isContinuation(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

inline char32_t decode(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t value = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < text.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return value;
}

// Whether the first strong character is Hebrew or Arabic script: where a caret ends up.
inline bool startsRightToLeft(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); at = nextBoundary(text, at)) {
        char32_t c = decode(text, at);
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return true;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x0590))
            return false;
    }
    return false;
}

}
