/*
 * Declares a view that paints wrapped text from its own string, with no caret or selection.
 */
#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/View.h"

namespace tamril::ui {

// Several lines of text, wrapped (the About screen).
class TextView : public View {
public:
    explicit TextView(Rect frame = {});
    const char* className() const override { return "TextView"; }

    // A reference to the view's own string: it changes with setText() and must not be kept beyond
    // the view's life.
    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    AccessibleInfo accessibleInfo() const override; // read as one label
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::string m_text;
    Font m_font { "Helvetica", 17 };
    Color m_textColor { Color::of(StyleColor::Text) };
    // Text starts out against the right edge; a caller that wants another edge sets it with
    // setTextAlignment().
    TextAlignment m_alignment { TextAlignment::Right };
    bool m_editable { false };
};

}
