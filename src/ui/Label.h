#pragma once

#include "ui/View.h"

namespace tamril::ui {

// One line of text; a text too wide for the frame is cut at the end with an ellipsis.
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
    // Drawn white, as on a selected table row.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // The text as drawn: truncated with "…" to the frame's width under the current FontMetrics.
    std::string displayedText() const;

    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::string m_text;
    Font m_font { "Helvetica", 17 };
    Color m_textColor { Color::black() };
    TextAlignment m_alignment { TextAlignment::Left };
    TextShadow m_shadow;
    bool m_highlighted { false };
};

}
