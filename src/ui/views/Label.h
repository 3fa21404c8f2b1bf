#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/View.h"

namespace tamril::ui {

// One line of text. A text too wide for the frame is drawn smaller where the label allows it,
// down to its minimum font size, and only then cut at the end with an ellipsis.
class Label : public View {
public:
    explicit Label(Rect frame = {}, std::string text = {});
    const char* className() const override { return "Label"; }

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    Color shadowColor() const { return m_shadow.color; }
    void setShadowColor(Color color);
    Size shadowOffset() const { return m_shadow.offset; }
    void setShadowOffset(Size offset);
    // Off by default: a too wide text is cut at once.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    float minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(float size);
    // Drawn white, as on a selected table row.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // The font and text as drawn under the current FontMetrics: the font shrunk toward the
    // minimum, then the text truncated with "…" to the frame's width.
    Font displayedFont() const;
    std::string displayedText() const;

    AccessibleInfo accessibleInfo() const override; // no element while it says nothing
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::string m_text;
    Font m_font { "Helvetica", 17 };
    Color m_textColor { Color::of(StyleColor::Text) };
    TextAlignment m_alignment { TextAlignment::Left };
    TextShadow m_shadow;
    bool m_highlighted { false };
    bool m_adjustsFontSize { false };
    float m_minimumFontSize { 0 };
};

}
