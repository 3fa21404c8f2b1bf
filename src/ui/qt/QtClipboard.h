#pragma once

#include "ui/platform/Clipboard.h"

namespace tamril::ui::qt {

// The desktop's clipboard, through Qt.
class QtClipboard final : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

}
