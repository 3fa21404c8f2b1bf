#pragma once

#include "ui/graphics/Font.h"
#include <string>
#include <unordered_map>

namespace tamril::ui::qt {

// Measures in points with the fonts as Qt draws them at the window's scale, so that a label's
// truncation agrees with its pixels.
class QtFontMetrics final : public FontMetrics {
public:
    explicit QtFontMetrics(float scale = 1) : m_scale(scale) {}

    float width(std::string_view text, const Font& font) const override;
    float lineHeight(const Font& font) const override;
    // Laid out as the painter draws it, so a caret in mixed Persian and Latin text stands
    // where its character is.
    float caretOffset(std::string_view text, const Font& font, std::size_t at) const override;

private:
    float m_scale { 1 };
    // Labels measure their text at every repaint, and measuring means shaping.
    mutable std::unordered_map<std::string, float> m_widths;
};

}
