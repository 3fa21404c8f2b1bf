#pragma once

#include "ui/views/Control.h"

namespace tamril::ui {

// A float value between minimum and maximum; sends ValueChanged on every move of the thumb.
class Slider : public Control {
public:
    explicit Slider(Rect frame = {});
    const char* className() const override { return "Slider"; }

    float value() const { return m_value; }
    void setValue(float value); // clamped; sends nothing
    float minimumValue() const { return m_minimum; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return m_maximum; }
    void setMaximumValue(float maximum);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    // The value the thumb stands for at an x inside the frame (drags and taps use it).
    float valueAt(float x) const;
    float thumbX() const;

    bool touchBegan(const Touch&) override;
    void touchMoved(const Touch&) override;
    void touchEnded(const Touch&) override;
    bool holdsTouch() const override { return isHighlighted(); }
    void touchCancelled() override { setHighlighted(false); }
    // The arrows move it by a step: the one set, else a whole number on a range of ten or more
    // whole numbers, else a tenth.
    float step() const;
    // 0: chosen from the range. A setting of whole numbers (days) sets 1, whatever its range.
    void setStep(float step) { m_step = step > 0 ? step : 0; }
    bool focusKey(int stop, Key key) override;
    AccessibleInfo accessibleInfo() const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    float m_value { 0 };
    float m_minimum { 0 };
    float m_maximum { 1 };
    bool m_continuous { true };
    float m_step { 0 };
    float m_grabOffset { 0 }; // where on the thumb the finger holds it
    float m_valueAtTouch { 0 };
};

}
