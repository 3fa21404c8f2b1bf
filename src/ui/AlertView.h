#pragma once

#include "ui/View.h"
#include <functional>
#include <string>

namespace tamril::ui {

// A one-button message over everything; its button closes it.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::string cancelButtonTitle);
    const char* className() const override { return "AlertView"; }

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    const std::string& cancelButtonTitle() const { return m_cancelButtonTitle; }
    Rect panelFrame() const;
    Rect buttonFrame() const;
    // Shows it on the key window, above everything. The window shows a copy of its own, so the
    // caller may let this object go at once (the platform's show-and-release).
    void show();
    // Closes the shown alert (the copy, when called on the object that was shown).
    void dismiss();
    // Called once when the shown alert closes, by its button, a key or dismiss().
    void setDismissed(std::function<void()> dismissed) { m_dismissed = std::move(dismissed); }

    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override;
    // Its one button: a stop and a part of its own; Return, Space and Escape press it.
    int focusStops() const override { return 1; }
    Rect focusRect(int) const override { return buttonFrame(); }
    bool focusKey(int stop, Key key) override;
    AccessibleInfo accessibleInfo() const override;
    int accessibleParts() const override { return 1; }
    AccessibleInfo accessiblePart(int) const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::string m_title;
    std::string m_message;
    std::string m_cancelButtonTitle;
    bool m_pressed { false };
    AlertView* m_shown { nullptr }; // the copy on the window
    std::function<void()> m_dismissed;
};

}
