/*
 * Decodes UTF-8 and moves Arabic-Indic digits to the same place in the Persian block, so U+0664
 * becomes U+06F4; other characters and the text's length stay unchanged.
 */
#include "ui/qt/PersianDigits.h"

namespace tamril::ui::qt {

QString PersianDigits::drawn(std::string_view utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    constexpr char16_t arabicZero = 0x0660;
    constexpr char16_t persianZero = 0x06F0;
    for (QChar& c : text) {
        char16_t unit = c.unicode();
        if (unit >= arabicZero && unit <= arabicZero + 9)
            c = QChar(static_cast<char16_t>(persianZero + (unit - arabicZero)));
    }
    return text;
}

}
