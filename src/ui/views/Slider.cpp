/*
 * Turns a value between two limits into a thumb position and back, and changes it by touch or key.
 * valueAt and thumbX are each other's inverse, both keeping a thumb's radius free at the ends.
 * setValue clamps and repaints but sends nothing, so the touch and key methods send ValueChanged
 * themselves.
 */
#include "ui/views/Slider.h"

#include "ui/graphics/Style.h"
#include <algorithm>
#include <cmath>

namespace tamril::ui {

namespace {
constexpr float thumbRadius = 11;
}

// A frame without width keeps its origin and gets 118 by 23, whatever height it had.
Slider::Slider(Rect frame)
    : Control(frame.width > 0 ? frame : Rect { frame.x, frame.y, 118, 23 })
{
}

void Slider::setValue(float value)
{
    value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    if (m_value == value)
        return;
    m_value = value;
    setNeedsDisplay();
}

// A minimum above the maximum takes the maximum along: 0 to 1 with a new minimum of 2 becomes 2 to
// 2, and the value follows to 2.
void Slider::setMinimumValue(float minimum)
{
    if (m_minimum == minimum)
        return;
    m_minimum = minimum;
    m_maximum = std::max(m_maximum, minimum);
    setValue(m_value);
    // Needed even if the value stays: at 0.5, raising the minimum from 0 to 0.25 moves the thumb
    // from one half to one third of the track.
    setNeedsDisplay();
}

void Slider::setMaximumValue(float maximum)
{
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    setValue(m_value);
    setNeedsDisplay();
}

// In a width of 118 the track is 96 long, so left to right x 59 means half the range and anything
// up to 11 the minimum. Without a track or range the minimum is returned, which avoids dividing by
// zero.
float Slider::valueAt(float x) const
{
    float track = frame().width - 2 * thumbRadius;
    if (track <= 0 || m_maximum <= m_minimum)
        return m_minimum;
    // A slider read right to left grows from the right.
    float fraction = std::clamp((mirroredX(x) - thumbRadius) / track, 0.f, 1.f);
    return m_minimum + fraction * (m_maximum - m_minimum);
}

float Slider::thumbX() const
{
    float track = std::max(0.f, frame().width - 2 * thumbRadius);
    float fraction = m_maximum > m_minimum ? (m_value - m_minimum) / (m_maximum - m_minimum) : 0.f;
    return mirroredX(thumbRadius + fraction * track);
}

bool Slider::touchBegan(const Touch& touch)
{
    if (!isEnabled())
        return false;
    // The highlight is also what holdsTouch reports, so a scroll view around the slider cannot
    // take the drag over.
    setHighlighted(true);
    m_valueAtTouch = m_value;
    float x = touch.location.x;
    // Held by the thumb it keeps its place under the finger; a tap on the track moves it there.
    if (std::abs(x - thumbX()) <= thumbRadius) {
        // With the thumb at 59 and the finger at 65 this is 6; later moves subtract it, so the
        // value does not jump.
        m_grabOffset = x - thumbX();
        return true;
    }
    m_grabOffset = 0;
    float value = valueAt(x);
    if (value != m_value) {
        setValue(value);
        if (m_continuous)
            sendActions(ControlEvent::ValueChanged);
    }
    return true;
}

void Slider::touchMoved(const Touch& touch)
{
    float value = valueAt(touch.location.x - m_grabOffset);
    if (value == m_value)
        return;
    setValue(value);
    if (m_continuous)
        sendActions(ControlEvent::ValueChanged);
}

void Slider::touchEnded(const Touch& touch)
{
    setHighlighted(false);
    float value = valueAt(touch.location.x - m_grabOffset);
    // Compared before setValue makes the two equal. A continuous slider has already reported
    // earlier moves and adds only this last one; the other kind, dragged away and back to its
    // start, sends nothing.
    bool moved = value != m_value;
    setValue(value);
    // A slider that reports only at the end reports once, if the drag changed anything.
    if (m_continuous ? moved : m_value != m_valueAtTouch)
        sendActions(ControlEvent::ValueChanged);
}

float Slider::step() const
{
    if (m_step > 0)
        return m_step;
    const float range = m_maximum - m_minimum;
    const bool whole = std::floor(m_minimum) == m_minimum && std::floor(m_maximum) == m_maximum && range >= 10;
    // A range of 0 to 30 steps by 1, 0 to 5 by 0.5 and 0 to 1 by 0.1.
    return whole ? 1.f : range / 10;
}

bool Slider::focusKey(int, Key key)
{
    if (!isEnabled())
        return false;
    float change = 0;
    // Left and right follow the reading direction, while up and down keep their meaning.
    const Key more = isRightToLeft() ? Key::Left : Key::Right;
    const Key less = isRightToLeft() ? Key::Right : Key::Left;
    if (key == more || key == Key::Up)
        change = step();
    else if (key == less || key == Key::Down)
        change = -step();
    else if (key == Key::Home || key == Key::End) {
        setValue(key == Key::Home ? m_minimum : m_maximum);
        sendActions(ControlEvent::ValueChanged);
        return true;
    } else
        return false;
    const float before = m_value;
    setValue(std::round((m_value + change) / step()) * step());
    // At a limit the clamp may leave the value unchanged; then nothing is sent, but the key still
    // counts as used.
    if (m_value != before)
        sendActions(ControlEvent::ValueChanged);
    return true;
}

AccessibleInfo Slider::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Slider;
    info.name = accessibilityLabel();
    info.value = std::to_string(static_cast<int>(std::lround(m_value)));
    info.minimum = m_minimum;
    info.maximum = m_maximum;
    // A slider of steps reports the step its value stands at, as its label shows it.
    info.step = step();
    // With a minimum of 0 and a set step of 5, a value of 12 is reported as 10.
    info.current = m_step > 0 ? m_minimum + std::round((m_value - m_minimum) / m_step) * m_step : m_value;
    info.disabled = !isEnabled();
    info.frame = bounds();
    return info;
}

void Slider::paint(Painter& painter) const
{
    Rect b = bounds();
    float x = thumbX();
    const float height = Style::current().sliderTrackHeight;
    float trackY = b.height / 2 - height / 2;
    Rect track { thumbRadius - 4, trackY, b.width - 2 * (thumbRadius - 4), height };
    // Filled from the leading end to the thumb.
    Rect filled = isRightToLeft() ? Rect { x, trackY, track.maxX() - x, height } : Rect { track.x, trackY, x - track.x, height };
    painter.fillRoundedRect(track, height / 2, Color::of(StyleColor::SliderTrack));
    // The whole track is painted again in the fill colour but clipped, so the fill keeps the
    // track's rounded end. restore lifts the clip before the border and thumb are drawn.
    painter.save();
    painter.clip(filled);
    painter.fillRoundedRect(track, height / 2, Color::of(StyleColor::SliderFill));
    painter.restore();
    painter.strokeRoundedRect(track, height / 2, Color::of(StyleColor::SliderBorder), 1);
    Rect thumb { x - thumbRadius, b.height / 2 - thumbRadius, 2 * thumbRadius, 2 * thumbRadius };
    painter.fillEllipse(thumb, Color::of(isHighlighted() ? StyleColor::SliderThumbPressed : StyleColor::SliderThumb));
    painter.strokeEllipse(thumb.inset(0.5f, 0.5f), Color::of(StyleColor::SliderThumbBorder), 1);
    // Comes last so that it dims track and thumb together.
    if (!isEnabled())
        painter.fillRect(b, Color::of(StyleColor::DisabledVeil, 110));
}

std::string Slider::describe() const
{
    return "value " + formatPoints(m_value) + " [" + formatPoints(m_minimum) + "," + formatPoints(m_maximum) + "]"
        + (isRightToLeft() ? " from the right" : "") + (isEnabled() ? "" : " disabled");
}

}
