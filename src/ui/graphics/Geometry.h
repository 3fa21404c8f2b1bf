/*
 * Plain float geometry passed by value, with text forms in which equal values print alike. Nothing
 * here clamps or normalises a rectangle.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace tamril::ui {

// Points, as the screens lay them out; the backend scales them to pixels.
struct Point {
    float x { 0 };
    float y { 0 };
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return { x + o.x, y + o.y }; }
    Point operator-(Point o) const { return { x - o.x, y - o.y }; }
};

struct Size {
    float width { 0 };
    float height { 0 };
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };
    friend bool operator==(const Rect&, const Rect&) = default;

    Point origin() const { return { x, y }; }
    Size size() const { return { width, height }; }
    float maxX() const { return x + width; }
    float maxY() const { return y + height; }
    Point center() const { return { x + width / 2, y + height / 2 }; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the edge shared by two neighbours hits one of them.
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict on every side: rectangles that merely touch do not intersect.
    bool intersects(const Rect& o) const { return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY(); }
    Rect translated(float dx, float dy) const { return { x + dx, y + dy, width, height }; }
    // Takes dx off both sides, so a width of 10 inset by 6 becomes -2; negative amounts grow the
    // rectangle.
    Rect inset(float dx, float dy) const { return { x + dx, y + dy, width - 2 * dx, height - 2 * dy }; }
};

// Text forms for dumps and recordings: whole numbers without a fraction, others to 2 places.
inline std::string formatPoints(float value)
{
    // The bound keeps the cast within the range of long long.
    if (value == std::floor(value) && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    // 12.50 becomes 12.5. The point stops the loop, so zeros before it stay.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // -0.001 prints as -0.00 and is cut to -0; dumps show 0.
    return text == "-0" ? "0" : text;
}
inline std::string toString(Point p) { return "(" + formatPoints(p.x) + "," + formatPoints(p.y) + ")"; }
inline std::string toString(Size s) { return "(" + formatPoints(s.width) + "," + formatPoints(s.height) + ")"; }
inline std::string toString(const Rect& r)
{
    return "(" + formatPoints(r.x) + "," + formatPoints(r.y) + "," + formatPoints(r.width) + "," + formatPoints(r.height) + ")";
}

}
