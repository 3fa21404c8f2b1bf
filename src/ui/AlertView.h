#pragma once

#include "ui/View.h"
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
    // Shows it on the key window, above everything.
    void show();
    void dismiss();

    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::string m_title;
    std::string m_message;
    std::string m_cancelButtonTitle;
    bool m_pressed { false };
};

}
