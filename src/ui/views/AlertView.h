#pragma once

#include "ui/views/View.h"
#include <functional>
#include <string>
#include <vector>

namespace tamril::ui {

// A message over everything with its buttons: the cancel button (index 0) and others (1, 2, …),
// stacked, the cancel button last. Any button closes it and says which it was. The default
// button (the first other one, else the cancel button) has the focus as it opens, so Return
// presses it; Escape presses the cancel button.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::string cancelButtonTitle,
        std::vector<std::string> otherButtonTitles = {});
    const char* className() const override { return "AlertView"; }

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    const std::string& cancelButtonTitle() const { return m_cancelButtonTitle; }
    const std::vector<std::string>& otherButtonTitles() const { return m_otherButtonTitles; }
    int numberOfButtons() const { return 1 + static_cast<int>(m_otherButtonTitles.size()); }
    const std::string& buttonTitle(int index) const;
    int defaultButtonIndex() const { return m_otherButtonTitles.empty() ? 0 : 1; }
    // Called once, with the index of the button pressed, after the alert has closed.
    void setClickedButton(std::function<void(int)> clicked) { m_clicked = std::move(clicked); }
    Rect panelFrame() const;
    Rect buttonFrame() const { return buttonFrame(0); }
    Rect buttonFrame(int index) const;
    // As a tap on it does.
    void pressButton(int index);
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
    // Each button a stop and a part of its own, top to bottom; Return and Space press the focused
    // one, Escape the cancel button.
    int focusStops() const override { return numberOfButtons(); }
    Rect focusRect(int stop) const override { return buttonFrame(buttonAtStop(stop)); }
    bool focusKey(int stop, Key key) override;
    AccessibleInfo accessibleInfo() const override;
    int accessibleParts() const override { return numberOfButtons(); }
    AccessibleInfo accessiblePart(int) const override;
    void paint(Painter&) const override;
    std::string describe() const override;

    // Top to bottom: the other buttons in order, then the cancel button.
    int buttonAtStop(int stop) const { return stop + 1 < numberOfButtons() ? stop + 1 : 0; }
    int stopOfButton(int index) const { return index == 0 ? numberOfButtons() - 1 : index - 1; }

private:
    int buttonAt(Point point) const; // -1: none

    std::string m_title;
    std::string m_message;
    std::string m_cancelButtonTitle;
    std::vector<std::string> m_otherButtonTitles;
    std::function<void(int)> m_clicked;
    int m_pressed { -1 };
    AlertView* m_shown { nullptr }; // the copy on the window
    std::function<void()> m_dismissed;
};

}
