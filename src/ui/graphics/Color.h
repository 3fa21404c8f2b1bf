#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tamril::ui {

enum class StyleColor : std::uint8_t; // ui/graphics/Style.h

// A colour as it is, or a role of the style (Color::of) that stands for the colour of the scheme
// shown when it is painted.
struct Color {
    std::uint8_t r { 0 };
    std::uint8_t g { 0 };
    std::uint8_t b { 0 };
    std::uint8_t a { 255 };
    StyleColor role {}; // none: r, g, b and a are the colour
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color of(StyleColor role, std::uint8_t alpha = 255) { return { 0, 0, 0, alpha, role }; }
    bool isDynamic() const { return static_cast<std::uint8_t>(role) != 0; }
    // The colour to paint now: a role's colour in the current scheme, its alpha scaled by `a`.
    Color resolved() const;
    bool isClear() const { return resolved().a == 0; }
    Color withAlpha(std::uint8_t alpha) const { return { r, g, b, alpha, role }; }

    static constexpr Color black() { return { 0, 0, 0, 255 }; }
    static constexpr Color white() { return { 255, 255, 255, 255 }; }
    static constexpr Color clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color gray() { return { 128, 128, 128, 255 }; }
    static constexpr Color lightGray() { return { 170, 170, 170, 255 }; }
    static constexpr Color darkGray() { return { 85, 85, 85, 255 }; }
    static constexpr Color red() { return { 255, 0, 0, 255 }; }
    static constexpr Color blue() { return { 0, 0, 255, 255 }; }
};

// "#rrggbbaa", as dumps and recordings show a colour: a role as it resolves now.
inline std::string toString(Color color)
{
    const Color c = color.resolved();
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buffer;
}

}
