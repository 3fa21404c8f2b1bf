#pragma once

#include "ui/graphics/Painter.h"
#include <string>
#include <vector>

namespace tamril::ui {

// Records every call as one line of text: structure tests compare these, not pixels.
class RecordingPainter final : public Painter {
public:
    const std::vector<std::string>& operations() const { return m_operations; }
    void clear() { m_operations.clear(); }

    void save() override;
    void restore() override;
    void translate(float dx, float dy) override;
    void scale(float sx, float sy) override;
    void setOpacity(float opacity) override;
    void clip(const Rect& rect, float cornerRadius) override;
    void fillRect(const Rect& rect, Color color) override;
    void fillRoundedRect(const Rect& rect, float radius, Color color) override;
    void strokeRoundedRect(const Rect& rect, float radius, Color color, float lineWidth) override;
    void fillGradient(const Rect& rect, Color top, Color bottom) override;
    void fillEllipse(const Rect& rect, Color color) override;
    void strokeEllipse(const Rect& rect, Color color, float lineWidth) override;
    void drawLine(Point from, Point to, Color color, float lineWidth) override;
    void drawPolyline(const std::vector<Point>& points, Color color, float lineWidth) override;
    void drawImage(const Rect& rect, const std::string& name) override;
    void drawText(const Rect& rect, std::string_view text, const Font& font, Color color,
        TextAlignment alignment, const TextShadow& shadow) override;
    void drawWrappedText(const Rect& rect, std::string_view text, const Font& font, Color color,
        TextAlignment alignment) override;

private:
    std::vector<std::string> m_operations;
};

}
