#pragma once

#include <functional>
#include <string>

namespace tamril::ui {

enum class BarButtonStyle { Plain = 0, Bordered = 1, Done = 2 };

// A button of a navigation bar.
class BarButtonItem {
public:
    explicit BarButtonItem(std::string title = {}, BarButtonStyle style = BarButtonStyle::Bordered);

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    BarButtonStyle style() const { return m_style; }
    void setStyle(BarButtonStyle style);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The action, replacing any earlier one (the platform's target and action).
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return static_cast<bool>(m_action); }
    void trigger(); // what a tap does: the action, when enabled

private:
    std::string m_title;
    BarButtonStyle m_style;
    bool m_enabled { true };
    std::function<void()> m_action;
};

}
