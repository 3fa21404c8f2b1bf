/*
 * Draws a sliding on/off control and flips it on a touch or a key. Both inputs go through setOn,
 * which stores the new state at once and lets m_knob follow, while paint derives the picture from
 * m_knob alone. Setting the state from code sends no event; only the input handlers do.
 */
#include "ui/views/Switch.h"
#include "ui/graphics/Style.h"
#include "ui/platform/RunLoop.h"

namespace tamril::ui {

namespace {
constexpr float knobWidth = 40;
constexpr std::int64_t toggleMs = 200;
}

Switch::Switch(Rect frame)
    : Control(frame.width > 0 ? frame : Rect { frame.x, frame.y, 94, 27 })
{
}

Switch::~Switch()
{
    // Zero stands for no running animation. Its callbacks capture this, so it must not outlive the
    // switch.
    if (m_animation)
        RunLoop::main().cancel(m_animation);
}

void Switch::setOn(bool on, bool animated)
{
    if (m_on == on)
        return;
    m_on = on;
    auto& loop = RunLoop::main();
    // Two animations at once would both write m_knob.
    if (m_animation)
        loop.cancel(m_animation);
    m_animation = 0;
    float target = on ? 1.f : 0.f;
    if (!animated) {
        m_knob = target;
        setNeedsDisplay();
        return;
    }
    // Starting from the present position avoids a jump when reversed midway: from 0.6 towards 0, t
    // = 0.5 gives 0.3.
    float from = m_knob;
    m_animation = loop.animate(toggleMs, [this, from, target](float t) {
        m_knob = from + (target - from) * t;
        if (t >= 1)
            m_knob = target;
        setNeedsDisplay();
    }, [this] { m_animation = 0; });
}

bool Switch::touchBegan(const Touch&)
{
    if (!isEnabled())
        return false;
    setHighlighted(true);
    return true;
}

void Switch::touchEnded(const Touch& touch)
{
    setHighlighted(false);
    // The finger may stray up to 20 points outside and still toggle.
    if (!bounds().inset(-20, -20).contains(touch.location))
        return;
    // The state changes before the event goes out, so a listener reads the new value.
    setOn(!m_on, true);
    sendActions(ControlEvent::ValueChanged);
}

bool Switch::focusKey(int, Key key)
{
    if (!isEnabled() || (key != Key::Return && key != Key::Space))
        return false;
    setOn(!m_on, true);
    sendActions(ControlEvent::ValueChanged);
    return true;
}

AccessibleInfo Switch::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::CheckBox;
    info.name = accessibilityLabel();
    info.checkable = true;
    info.checked = m_on;
    info.disabled = !isEnabled();
    info.frame = bounds();
    return info;
}

void Switch::paint(Painter& painter) const
{
    Rect b = bounds();
    const float radius = Style::current().switchRadius;
    // On, the knob stands at the trailing end: the right, or the left of a switch read right to left.
    float knobX = m_knob * (b.width - knobWidth);
    if (isRightToLeft())
        knobX = b.width - knobWidth - knobX;
    // The two colours meet under the knob's centre, where it hides the seam: 94 wide and on, knobX
    // is 54 and the seam lies at 74.
    const Rect leftOfKnob { 0, 0, knobX + knobWidth / 2, b.height };
    const Rect rightOfKnob { knobX + knobWidth / 2, 0, b.width - knobX - knobWidth / 2, b.height };
    painter.save();
    painter.clip(b, radius);
    painter.fillRect(isRightToLeft() ? rightOfKnob : leftOfKnob, Color::of(StyleColor::SwitchOn));
    painter.fillRect(isRightToLeft() ? leftOfKnob : rightOfKnob, Color::of(StyleColor::SwitchOff));
    painter.restore();
    painter.strokeRoundedRect(b.inset(0.5f, 0.5f), radius, Color::of(StyleColor::SwitchBorder), 1);
    Rect knob { knobX, 0, knobWidth, b.height };
    painter.fillGradient(knob.inset(1, 1), Color::of(StyleColor::SwitchKnobTop), Color::of(StyleColor::SwitchKnobBottom));
    painter.strokeRoundedRect(knob.inset(0.5f, 0.5f), radius, Color::of(StyleColor::SwitchKnobBorder), 1);
    if (!isEnabled())
        painter.fillRoundedRect(b, radius, Color::of(StyleColor::DisabledVeil, 120));
}

std::string Switch::describe() const { return std::string(m_on ? "on" : "off") + (isEnabled() ? "" : " disabled"); }

}
