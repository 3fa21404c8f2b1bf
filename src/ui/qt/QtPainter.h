#pragma once

#include "ui/graphics/Painter.h"
#include <QTextOption>

class QPainter;
class QRectF;
class QString;

namespace tamril::ui::qt {

class QtImageCache;

// The model's Painter on a QPainter: points times the scale are the QPainter's units, text is
// shaped by Qt and laid out right to left when it starts with a right-to-left letter.
class QtPainter final : public Painter {
public:
    QtPainter(QPainter& painter, float scale, QtImageCache& images);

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

    // The paragraph's direction and the alignment on the named edge: Qt would mirror left and
    // right for right-to-left text without Qt::AlignAbsolute.
    static QTextOption textOption(const QString& text, TextAlignment alignment, Qt::Alignment vertical);

private:
    QRectF pixels(const Rect& rect) const;

    QPainter& m_painter;
    float m_scale { 1 };
    QtImageCache& m_images;
};

}
