#include "ui/qt/QtFontMetrics.h"

#include "ui/qt/PersianDigits.h"
#include "ui/qt/QtFonts.h"
#include <QFontMetricsF>

namespace tamril::ui::qt {

float QtFontMetrics::width(std::string_view text, const Font& font) const
{
    std::string key = font.name;
    key.append(1, '\0').append(std::to_string(font.size)).append(1, '\0').append(text);
    if (auto found = m_widths.find(key); found != m_widths.end())
        return found->second;
    const QString string = PersianDigits::drawn(text);
    const QFontMetricsF metrics(QtFonts::font(font, m_scale, string));
    const auto width = static_cast<float>(metrics.horizontalAdvance(string) / m_scale);
    // Screens show a few hundred texts at most; more means lists scrolled through, long gone.
    if (m_widths.size() >= 1024)
        m_widths.clear();
    m_widths.emplace(std::move(key), width);
    return width;
}

float QtFontMetrics::lineHeight(const Font& font) const
{
    const QFontMetricsF metrics(QtFonts::font(font, m_scale));
    return static_cast<float>(metrics.lineSpacing() / m_scale);
}

}
