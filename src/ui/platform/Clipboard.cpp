/*
 * Holds one current clipboard pointer, not owned, that starts at an in-process string and goes
 * back to it when null is installed.
 */
#include "ui/platform/Clipboard.h"

namespace tamril::ui {

namespace {

class ProcessClipboard final : public Clipboard {
public:
    std::string text() const override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }

private:
    std::string m_text;
};

ProcessClipboard s_process;
Clipboard* s_current = &s_process;

}

Clipboard& Clipboard::current() { return *s_current; }

void Clipboard::install(Clipboard* clipboard) { s_current = clipboard ? clipboard : &s_process; }

}
