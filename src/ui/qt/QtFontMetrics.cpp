/*
 * Measures text in points: fonts are made at the window's scale, and Qt's pixel results are
 * divided by that scale again. Widths are kept in a mutable map, so even const calls change state;
 * line heights and caret offsets are worked out anew at each call.
 */
#include "ui/qt/QtFontMetrics.h"

#include "ui/qt/PersianDigits.h"
#include "ui/qt/QtFonts.h"
#include <QFontMetricsF>
#include <QTextLayout>

namespace tamril::ui::qt {

float QtFontMetrics::width(std::string_view text, const Font& font) const
{
    std::string key = font.name;
    // The NULs keep the key's parts apart: without them name "A1" at size 2 and name "A" at size
    // 12 would both begin "A12.000000". The scale is fixed per object, so it stays out.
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

float QtFontMetrics::caretOffset(std::string_view text, const Font& font, std::size_t at) const
{
    at = std::min(at, text.size());
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // `at` counts UTF-8 bytes but Qt's cursor counts UTF-16 units: after two Persian letters, byte
    // 4 becomes position 2.
    const auto position = static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(at)).size());
    QTextLayout layout(string, QtFonts::font(font, m_scale, string));
    QTextOption option(Qt::AlignAbsolute | Qt::AlignLeft);
    option.setTextDirection(string.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return 0;
    }
    // Wide enough for any one line; the alignment keeps the text at the left edge.
    line.setLineWidth(1e6);
    layout.endLayout();
    return static_cast<float>(line.cursorToX(position) / m_scale);
}

}
