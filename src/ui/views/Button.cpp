/*
 * Draws a push button in its several types and turns a touch into a TouchUpInside event.
 * touchBegan highlights it, touchMoved follows whether the finger is still near, and touchEnded
 * clears the highlight and sends the event if the finger lifts near enough. One touch area serves
 * both hit testing and tracking; tracking widens it by a margin. The setters redraw only on a real
 * change.
 */
#include "ui/views/Button.h"

#include "ui/graphics/Style.h"
#include <algorithm>

namespace tamril::ui {

namespace {

// How far outside its touch area a finger may slide and still let the button fire.
constexpr float slack = 20;

bool isInfo(ButtonType type) { return type == ButtonType::InfoLight || type == ButtonType::InfoDark; }

// Widens an info button's area about its centre and never shrinks it: bounds of 20 × 20 at the
// origin give 44 × 44, from -12 to 32. Other types keep their bounds.
Rect touchArea(const Rect& bounds, ButtonType type)
{
    if (!isInfo(type))
        return bounds;
    // A finger needs 44 × 44 points, whatever the size of the drawn ring.
    float width = std::max(bounds.width, 44.f);
    float height = std::max(bounds.height, 44.f);
    Point c = bounds.center();
    return { c.x - width / 2, c.y - height / 2, width, height };
}

}

Button::Button(ButtonType type, Rect frame)
    : Control(frame)
    , m_type(type)
{
}

void Button::setTitle(std::string title)
{
    if (m_title == title)
        return;
    m_title = std::move(title);
    setNeedsDisplay();
}

void Button::setTitleColor(Color color)
{
    if (m_titleColor == color)
        return;
    m_titleColor = color;
    setNeedsDisplay();
}

void Button::setFont(Font font)
{
    if (m_font == font)
        return;
    m_font = std::move(font);
    setNeedsDisplay();
}

bool Button::pointInside(Point point) const { return touchArea(bounds(), m_type).contains(point); }

bool Button::touchBegan(const Touch&)
{
    if (!isEnabled())
        return false;
    setHighlighted(true);
    return true;
}

void Button::touchMoved(const Touch& touch)
{
    // A negative inset grows the area by 20 points on each side. The highlight goes when the
    // finger leaves it and comes back when the finger returns, so it shows whether lifting would
    // fire.
    setHighlighted(touchArea(bounds(), m_type).inset(-slack, -slack).contains(touch.location));
}

void Button::touchEnded(const Touch& touch)
{
    // Cleared before sending, because an action may destroy this button; nothing here may touch it
    // after sendActions.
    setHighlighted(false);
    if (isEnabled() && touchArea(bounds(), m_type).inset(-slack, -slack).contains(touch.location))
        sendActions(ControlEvent::TouchUpInside);
}

void Button::touchCancelled() { setHighlighted(false); }

void Button::paint(Painter& painter) const
{
    Rect b = bounds();
    float dim = isEnabled() ? 1.f : 0.5f;
    // Being disabled fades only the title, to half its alpha (255 becomes 127); the info and
    // disclosure types return before using it.
    Color title = m_titleColor.withAlpha(static_cast<std::uint8_t>(m_titleColor.a * dim));
    switch (m_type) {
    case ButtonType::InfoLight:
    case ButtonType::InfoDark: {
        Color ink = Color::of(m_type == ButtonType::InfoLight ? StyleColor::InfoButtonLight : StyleColor::InfoButtonDark);
        // Leaves a point on each side for the outline: a 20 × 20 button gets a ring 18 across,
        // with the letter at size 13.5.
        float d = std::min(b.width, b.height) - 2;
        Rect ring { b.center().x - d / 2, b.center().y - d / 2, d, d };
        if (isHighlighted())
            painter.fillEllipse(ring.inset(-3, -3), Color::of(StyleColor::InfoButtonGlow));
        painter.strokeEllipse(ring, ink, 2);
        painter.drawText(ring, "i", Font { "Helvetica-Bold", d * 0.75f }, ink, TextAlignment::Center);
        return;
    }
    case ButtonType::DetailDisclosure: {
        float d = std::min(b.width, b.height) - 2;
        Rect circle { b.center().x - d / 2, b.center().y - d / 2, d, d };
        painter.fillEllipse(circle, Color::of(StyleColor::DisclosureButton));
        painter.strokeEllipse(circle, Color::of(StyleColor::DisclosureButtonMark), 2);
        Point c = circle.center();
        float s = d * 0.18f;
        painter.drawPolyline({ { c.x - s * 0.6f, c.y - s * 1.2f }, { c.x + s * 0.6f, c.y }, { c.x - s * 0.6f, c.y + s * 1.2f } },
            Color::of(StyleColor::DisclosureButtonMark), 2.5f);
        return;
    }
    case ButtonType::RoundedRect:
        painter.fillRoundedRect(b, 9, Color::of(isHighlighted() ? StyleColor::ButtonFacePressed : StyleColor::ButtonFace));
        painter.strokeRoundedRect(b.inset(0.5f, 0.5f), 9, Color::of(StyleColor::ButtonBorder), 1);
        if (isHighlighted())
            title = Color::of(StyleColor::SelectedText);
        break;
    case ButtonType::Custom:
        if (isHighlighted())
            painter.fillRoundedRect(b, 5, Color::of(StyleColor::ButtonPressedShade));
        break;
    }
    if (!m_title.empty())
        painter.drawText(b, m_title, m_font, title, TextAlignment::Center);
}

std::string Button::describe() const
{
    // Indexed by the enum's value, so the order here must follow ButtonType and a new type needs a
    // name.
    static const char* const names[] = { "custom", "rounded-rect", "detail-disclosure", "info-light", "info-dark" };
    std::string text = names[static_cast<int>(m_type)];
    if (!m_title.empty())
        text += " \"" + m_title + "\"";
    if (!isEnabled())
        text += " disabled";
    if (isHighlighted())
        text += " highlighted";
    return text;
}

AccessibleInfo Button::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Button;
    info.name = !accessibilityLabel().empty() ? accessibilityLabel() : m_title;
    // The small round "i" has no title of its own.
    if (info.name.empty() && (m_type == ButtonType::InfoLight || m_type == ButtonType::InfoDark))
        info.name = "اطلاعات بیشتر";
    info.disabled = !isEnabled();
    info.frame = bounds();
    return info;
}

}
