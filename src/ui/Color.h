#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tamril::ui {

struct Color {
    std::uint8_t r { 0 };
    std::uint8_t g { 0 };
    std::uint8_t b { 0 };
    std::uint8_t a { 255 };
    friend bool operator==(const Color&, const Color&) = default;

    bool isClear() const { return a == 0; }
    Color withAlpha(std::uint8_t alpha) const { return { r, g, b, alpha }; }

    static constexpr Color black() { return { 0, 0, 0, 255 }; }
    static constexpr Color white() { return { 255, 255, 255, 255 }; }
    static constexpr Color clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color gray() { return { 128, 128, 128, 255 }; }
    static constexpr Color lightGray() { return { 170, 170, 170, 255 }; }
    static constexpr Color darkGray() { return { 85, 85, 85, 255 }; }
    static constexpr Color red() { return { 255, 0, 0, 255 }; }
    static constexpr Color blue() { return { 0, 0, 255, 255 }; }
    // The grouped table background and the standard separator of the era.
    static constexpr Color groupTableViewBackground() { return { 197, 204, 212, 255 }; }
    static constexpr Color separator() { return { 224, 224, 224, 255 }; }
};

// "#rrggbbaa", as dumps and recordings show a colour.
inline std::string toString(Color c)
{
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buffer;
}

}
