#pragma once

#include <cmath>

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
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool intersects(const Rect& o) const { return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY(); }
    Rect translated(float dx, float dy) const { return { x + dx, y + dy, width, height }; }
    Rect inset(float dx, float dy) const { return { x + dx, y + dy, width - 2 * dx, height - 2 * dy }; }
};

}
