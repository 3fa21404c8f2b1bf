#include "ui/Font.h"
#include "ui/Utf8.h"

#include <algorithm>

namespace tamril::ui {

namespace {
const FixedFontMetrics s_fixed;
const FontMetrics* s_current = &s_fixed;
}

float FixedFontMetrics::width(std::string_view text, const Font& font) const
{
    return 0.5f * font.size * static_cast<float>(utf8::codePointCount(text));
}

Font FontMetrics::shrunkToFit(std::string_view text, Font font, float width, float minimumSize) const
{
    float minimum = std::min(minimumSize, font.size);
    while (font.size > minimum && this->width(text, font) > width)
        font.size = std::max(minimum, font.size - 1);
    return font;
}

const FontMetrics& FontMetrics::current() { return *s_current; }

void FontMetrics::install(const FontMetrics* metrics) { s_current = metrics ? metrics : &s_fixed; }

}
