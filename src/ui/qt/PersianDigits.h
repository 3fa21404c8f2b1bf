#pragma once

#include <QString>
#include <string_view>

namespace tamril::ui::qt {

// The model's texts hold Arabic-Indic digits (U+0660 to U+0669), and the fonts draw those in
// their Arabic shapes (٤ ٥ ٦); Persian readers expect ۴ ۵ ۶. Text is drawn and measured with
// the same digits in the Persian block (U+06F0 to U+06F9) instead, which is what shaping them
// as Persian would show; the model's texts stay as they are.
class PersianDigits {
public:
    static QString drawn(std::string_view utf8);
};

}
