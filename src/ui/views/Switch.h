#pragma once

#include "ui/views/Control.h"

namespace tamril::ui {

// On/off; a tap toggles it (animated) and sends ValueChanged.
class Switch : public Control {
public:
    explicit Switch(Rect frame = {});
    ~Switch() override;
    const char* className() const override { return "Switch"; }

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override { setHighlighted(false); }
    bool focusKey(int stop, Key key) override; // Return and Space toggle it
    AccessibleInfo accessibleInfo() const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    bool m_on { false };
    float m_knob { 0 }; // 0 off .. 1 on, animated
    std::uint64_t m_animation { 0 };
};

}
