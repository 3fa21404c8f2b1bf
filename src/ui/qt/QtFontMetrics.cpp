#include "ui/qt/QtFontMetrics.h"

#include "ui/qt/QtFonts.h"
#include <QFontMetricsF>

namespace tamril::ui::qt {

float QtFontMetrics::width(std::string_view text, const Font& font) const
{
    const QFontMetricsF metrics(QtFonts::font(font, m_scale));
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return static_cast<float>(metrics.horizontalAdvance(string) / m_scale);
}

float QtFontMetrics::lineHeight(const Font& font) const
{
    const QFontMetricsF metrics(QtFonts::font(font, m_scale));
    return static_cast<float>(metrics.lineSpacing() / m_scale);
}

}
