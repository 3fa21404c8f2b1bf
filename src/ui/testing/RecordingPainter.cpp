#include "ui/testing/RecordingPainter.h"

namespace tamril::ui {

namespace {

std::string fontText(const Font& font) { return font.name + " " + formatPoints(font.size); }
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}

void RecordingPainter::save() { m_operations.push_back("save"); }
void RecordingPainter::restore() { m_operations.push_back("restore"); }
void RecordingPainter::translate(float dx, float dy) { m_operations.push_back("translate " + toString(Point { dx, dy })); }
void RecordingPainter::scale(float sx, float sy) { m_operations.push_back("scale " + toString(Point { sx, sy })); }
void RecordingPainter::setOpacity(float opacity) { m_operations.push_back("opacity " + formatPoints(opacity)); }

void RecordingPainter::clip(const Rect& rect, float cornerRadius)
{
    std::string line = "clip " + toString(rect);
    if (cornerRadius > 0)
        line += " radius " + formatPoints(cornerRadius);
    m_operations.push_back(std::move(line));
}

void RecordingPainter::fillRect(const Rect& rect, Color color) { m_operations.push_back("fill " + toString(rect) + " " + toString(color)); }

void RecordingPainter::fillRoundedRect(const Rect& rect, float radius, Color color)
{
    m_operations.push_back("fillRounded " + toString(rect) + " radius " + formatPoints(radius) + " " + toString(color));
}

void RecordingPainter::strokeRoundedRect(const Rect& rect, float radius, Color color, float lineWidth)
{
    m_operations.push_back("strokeRounded " + toString(rect) + " radius " + formatPoints(radius) + " " + toString(color)
        + " width " + formatPoints(lineWidth));
}

void RecordingPainter::fillGradient(const Rect& rect, Color top, Color bottom)
{
    m_operations.push_back("gradient " + toString(rect) + " " + toString(top) + " " + toString(bottom));
}

void RecordingPainter::fillEllipse(const Rect& rect, Color color) { m_operations.push_back("ellipse " + toString(rect) + " " + toString(color)); }

void RecordingPainter::strokeEllipse(const Rect& rect, Color color, float lineWidth)
{
    m_operations.push_back("strokeEllipse " + toString(rect) + " " + toString(color) + " width " + formatPoints(lineWidth));
}

void RecordingPainter::drawLine(Point from, Point to, Color color, float lineWidth)
{
    m_operations.push_back("line " + toString(from) + "-" + toString(to) + " " + toString(color) + " width " + formatPoints(lineWidth));
}

void RecordingPainter::drawPolyline(const std::vector<Point>& points, Color color, float lineWidth)
{
    std::string line = "polyline";
    for (auto p : points)
        line += " " + toString(p);
    m_operations.push_back(line + " " + toString(color) + " width " + formatPoints(lineWidth));
}

void RecordingPainter::drawImage(const Rect& rect, const std::string& name) { m_operations.push_back("image " + toString(rect) + " " + quoted(name)); }

void RecordingPainter::drawText(const Rect& rect, std::string_view text, const Font& font, Color color,
    TextAlignment alignment, const TextShadow& shadow)
{
    std::string line = "text " + toString(rect) + " " + quoted(text) + " " + fontText(font) + " " + toString(color) + " "
        + alignmentName(alignment);
    if (!shadow.color.isClear())
        line += " shadow " + toString(shadow.color) + " " + toString(shadow.offset);
    m_operations.push_back(std::move(line));
}

void RecordingPainter::drawWrappedText(const Rect& rect, std::string_view text, const Font& font, Color color,
    TextAlignment alignment)
{
    m_operations.push_back("wrappedText " + toString(rect) + " " + quoted(text) + " " + fontText(font) + " " + toString(color)
        + " " + alignmentName(alignment));
}

}
