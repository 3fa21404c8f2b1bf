/*
 * Measures text through one installed FontMetrics, or a fixed one when none is installed. Caret
 * places, hit tests and shrinking are all worked out from the virtual width() and caretOffset(),
 * so a backend's overrides reach them too.
 */
#include "ui/graphics/Font.h"
#include "ui/text/Graphemes.h"
#include "ui/text/Utf8.h"

#include <algorithm>
#include <cmath>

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
    // At size 17 eight letters are 68 wide in the fixed metrics; for a width of 60 this stops at
    // 15, where 60 fits.
    while (font.size > minimum && this->width(text, font) > width)
        font.size = std::max(minimum, font.size - 1);
    return font;
}

float FontMetrics::caretOffset(std::string_view text, const Font& font, std::size_t at) const
{
    at = std::min(at, text.size());
    const float before = width(text.substr(0, at), font);
    // Right to left, the text before the caret lies on its right, so its width counts back from
    // the far edge.
    return utf8::startsRightToLeft(text) ? width(text, font) - before : before;
}

std::size_t FontMetrics::boundaryAt(std::string_view text, const Font& font, float x) const
{
    std::size_t best = 0;
    float bestDistance = std::fabs(caretOffset(text, font, 0) - x);
    for (std::size_t at = graphemes::next(text, 0); at > best && at <= text.size(); at = graphemes::next(text, at)) {
        const float distance = std::fabs(caretOffset(text, font, at) - x);
        // A tie keeps the earlier boundary: with letters 10 wide, x = 5 gives 0 and x = 6 gives 1.
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        if (at == text.size())
            break;
    }
    return best;
}

const FontMetrics& FontMetrics::current() { return *s_current; }

void FontMetrics::install(const FontMetrics* metrics) { s_current = metrics ? metrics : &s_fixed; }

}
