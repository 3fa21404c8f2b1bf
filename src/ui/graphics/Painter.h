#pragma once

#include "ui/graphics/Color.h"
#include "ui/graphics/Font.h"
#include "ui/graphics/Geometry.h"
#include <string>
#include <string_view>
#include <vector>

namespace tamril::ui {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// As dumps and recordings name it.
inline const char* alignmentName(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left: return "left";
    case TextAlignment::Center: return "center";
    case TextAlignment::Right: return "right";
    }
    return "?";
}

struct TextShadow {
    Color color { Color::clear() };
    Size offset {};
};

// The only way the model reaches pixels. Coordinates are points in the current transform.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(float dx, float dy) = 0;
    virtual void scale(float sx, float sy) = 0;
    // Multiplies the opacity of what follows until restore(): nested views' alphas compound.
    virtual void setOpacity(float opacity) = 0;
    // Intersects the clip with the rectangle, rounded when cornerRadius > 0.
    virtual void clip(const Rect& rect, float cornerRadius = 0) = 0;

    virtual void fillRect(const Rect& rect, Color color) = 0;
    virtual void fillRoundedRect(const Rect& rect, float radius, Color color) = 0;
    virtual void strokeRoundedRect(const Rect& rect, float radius, Color color, float lineWidth) = 0;
    virtual void fillGradient(const Rect& rect, Color top, Color bottom) = 0;
    virtual void fillEllipse(const Rect& rect, Color color) = 0;
    virtual void strokeEllipse(const Rect& rect, Color color, float lineWidth) = 0;
    virtual void drawLine(Point from, Point to, Color color, float lineWidth) = 0;
    virtual void drawPolyline(const std::vector<Point>& points, Color color, float lineWidth) = 0;
    // A named image of the resources, stretched to the rectangle.
    virtual void drawImage(const Rect& rect, const std::string& name) = 0;
    // One line of text, vertically centred in the rectangle, on the edge that the alignment
    // names (whatever the text's direction); the text is already truncated by the caller.
    virtual void drawText(const Rect& rect, std::string_view text, const Font& font, Color color,
        TextAlignment alignment, const TextShadow& shadow = {}) = 0;
    // Several lines, wrapped at the rectangle's width, from its top.
    virtual void drawWrappedText(const Rect& rect, std::string_view text, const Font& font,
        Color color, TextAlignment alignment) = 0;
};

}
