#include "ui/Font.h"
#include "ui/Utf8.h"

namespace tamril::ui {

namespace {
const FixedFontMetrics s_fixed;
const FontMetrics* s_current = &s_fixed;
}

float FixedFontMetrics::width(std::string_view text, const Font& font) const
{
    return 0.5f * font.size * static_cast<float>(utf8::codePointCount(text));
}

const FontMetrics& FontMetrics::current() { return *s_current; }

void FontMetrics::install(const FontMetrics* metrics) { s_current = metrics ? metrics : &s_fixed; }

}
