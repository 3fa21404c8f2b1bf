#pragma once

#include <string>

namespace tamril::ui {

// The system clipboard's text. The Qt backend installs the desktop's; without a host (tests,
// headless commands) the text stays in this process.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;

    static Clipboard& current();
    static void install(Clipboard* clipboard); // nullptr: the process's own again
};

}
