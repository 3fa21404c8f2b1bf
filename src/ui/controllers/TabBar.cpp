/*
 * Draws a row of equal-width tabs and turns a tap or key press into a call to onSelect. The bar
 * does not change its own selection on a tap: the owner hears of the choice and answers through
 * setSelectedIndex. Painting, hit testing, focus and accessibility share itemFrame, so they agree
 * on where a tab is, also when the bar is mirrored. The items are borrowed pointers and must
 * outlive their stay in m_items; their title and enabled flag are read afresh at each use.
 */
#include "ui/controllers/TabBar.h"

#include "ui/graphics/Style.h"
#include <cmath>
#include <numbers>

namespace tamril::ui {

namespace {

constexpr std::uint8_t kDisabledAlpha = 102; // about 40 %

// Scales the colour's own alpha instead of replacing it, so a translucent colour stays
// proportionally lighter: 255 becomes 102 and 128 becomes 51.
Color faded(Color color, bool enabled)
{
    return enabled ? color : color.withAlpha(static_cast<std::uint8_t>(color.a * kDisabledAlpha / 255));
}

// The built-in icons, drawn in a 30 × 30 box with the painter's lines and ellipses.
// The bullets lead the lines, on the right of a list read right to left.
void paintListIcon(Painter& painter, const Rect& box, Color color, bool rightToLeft)
{
    for (int row = 0; row < 4; ++row) {
        const float y = box.y + 6 + row * 6;
        if (rightToLeft) {
            painter.fillEllipse({ box.maxX() - 8, y - 2, 4, 4 }, color);
            painter.drawLine({ box.x + 3, y }, { box.maxX() - 11, y }, color, 2.5f);
        } else {
            painter.fillEllipse({ box.x + 4, y - 2, 4, 4 }, color);
            painter.drawLine({ box.x + 11, y }, { box.maxX() - 3, y }, color, 2.5f);
        }
    }
}

void paintSettingsIcon(Painter& painter, const Rect& box, Color color)
{
    const Point centre = box.center();
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        // Eight teeth stand 45 degrees apart, each running from radius 8 to 13. They start on the
        // centre line of the ring stroked below, which covers their inner ends.
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / teeth;
        const Point inner { centre.x + 8 * std::cos(angle), centre.y + 8 * std::sin(angle) };
        const Point outer { centre.x + 13 * std::cos(angle), centre.y + 13 * std::sin(angle) };
        painter.drawLine(inner, outer, color, 4.5f);
    }
    painter.strokeEllipse({ centre.x - 8, centre.y - 8, 16, 16 }, color, 4);
    painter.fillEllipse({ centre.x - 2.5f, centre.y - 2.5f, 5, 5 }, color);
}

void paintInfoIcon(Painter& painter, const Rect& box, Color color)
{
    const Point centre = box.center();
    painter.strokeEllipse({ centre.x - 12, centre.y - 12, 24, 24 }, color, 2.5f);
    painter.fillEllipse({ centre.x - 2, centre.y - 8, 4, 4 }, color);
    painter.drawLine({ centre.x, centre.y - 2 }, { centre.x, centre.y + 7 }, color, 3.5f);
}

// The "icon:" prefix is reserved for the built-in drawings: an unknown name with it, like an empty
// name, draws nothing. Other names go to drawImage, which is given no colour.
void paintIcon(Painter& painter, const std::string& name, const Rect& box, Color color, bool rightToLeft)
{
    if (name == "icon:list")
        paintListIcon(painter, box, color, rightToLeft);
    else if (name == "icon:settings")
        paintSettingsIcon(painter, box, color);
    else if (name == "icon:info")
        paintInfoIcon(painter, box, color);
    else if (!name.empty() && !name.starts_with("icon:"))
        painter.drawImage(box, name);
}

}

TabBar::TabBar(Rect frame)
    : View(frame)
{
}

void TabBar::setItems(std::vector<TabBarItem*> items)
{
    m_items = std::move(items);
    // A selection past the new end falls back to the first tab; one still in range is kept, even
    // if another item now stands there.
    if (m_selected >= static_cast<int>(m_items.size()))
        m_selected = 0;
    setNeedsDisplay();
}

void TabBar::setSelectedIndex(int index)
{
    if (m_selected == index)
        return;
    m_selected = index;
    setNeedsDisplay();
}

Rect TabBar::itemFrame(int index) const
{
    if (m_items.empty() || index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    // With four tabs on a 320-wide bar each slot is 80 wide; index 1 gives x = 82 and width 76
    // before mirroring. The inset of 2 on each side leaves a gap of 4 between tabs, where itemAt
    // finds nothing.
    const float width = frame().width / static_cast<float>(m_items.size());
    // The first tab leads: leftmost, or rightmost on a bar read right to left.
    return mirrored({ width * static_cast<float>(index) + 2, 2, width - 4, frame().height - 4 });
}

int TabBar::itemAt(Point point) const
{
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (itemFrame(i).contains(point))
            return i;
    return -1;
}

bool TabBar::touchBegan(const Touch& touch)
{
    const int index = itemAt(touch.location);
    // Read at touch time: a screen may have changed `enabled` since the last paint.
    m_pressed = index >= 0 && m_items[static_cast<size_t>(index)]->enabled ? index : -1;
    // The touch is taken even in a gap or on a disabled tab; m_pressed is then -1 and touchEnded
    // does nothing.
    return true;
}

void TabBar::touchEnded(const Touch& touch)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    // The finger must lift on the tab it went down on. itemAt returns only current indices, so the
    // match also proves that `pressed` is still in range before m_items is indexed, should
    // setItems have run meanwhile.
    if (pressed < 0 || itemAt(touch.location) != pressed || !m_items[static_cast<size_t>(pressed)]->enabled)
        return;
    if (onSelect) {
        // Calls a copy, so the running function survives if the handler replaces onSelect.
        auto select = onSelect;
        select(pressed);
    }
}

void TabBar::touchCancelled()
{
    m_pressed = -1;
}

void TabBar::paint(Painter& painter) const
{
    const Rect area = bounds();
    painter.fillGradient({ 0, 0, area.width, area.height / 2 }, Color::of(StyleColor::TabBarTop), Color::of(StyleColor::TabBarMiddle));
    painter.fillRect({ 0, area.height / 2, area.width, area.height / 2 }, Color::of(StyleColor::TabBarBottom));
    // A line of width 1 centred on y = 0.5 covers exactly the first unit row.
    painter.drawLine({ 0, 0.5f }, { area.width, 0.5f }, Color::of(StyleColor::TabBarHighlight), 1);

    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const TabBarItem& item = *m_items[static_cast<size_t>(i)];
        const Rect frame = itemFrame(i);
        const bool selected = i == m_selected;
        if (selected)
            painter.fillRoundedRect(frame, 4, Color::of(StyleColor::TabSelected));
        const Color iconColor = faded(Color::of(selected ? StyleColor::TabIconSelected : StyleColor::TabIcon), item.enabled);
        const Color titleColor = faded(Color::of(selected ? StyleColor::TabTitleSelected : StyleColor::TabTitle), item.enabled);
        // On a bar 49 high the tab spans y 2 to 47, the icon 4 to 34 and the title 34 to 46, so
        // they meet without overlap. The icon hangs from the top and the title from the bottom, so
        // a lower bar would make them overlap.
        const Rect icon { frame.center().x - 15, frame.y + 2, 30, 30 };
        paintIcon(painter, item.imageName, icon, iconColor, isRightToLeft());
        painter.drawText({ frame.x, frame.maxY() - 13, frame.width, 12 }, item.title, { "Helvetica-Bold", 10 },
            titleColor, TextAlignment::Center);
    }
}

std::string TabBar::describe() const
{
    std::string text = "selected=" + std::to_string(m_selected);
    for (size_t i = 0; i < m_items.size(); ++i) {
        text += " [\"" + m_items[i]->title + "\"";
        if (!m_items[i]->enabled)
            text += " disabled";
        text += " " + toString(itemFrame(static_cast<int>(i))) + "]";
    }
    return text;
}

bool TabBar::focusKey(int index, Key key)
{
    if ((key != Key::Return && key != Key::Space) || index < 0 || index >= static_cast<int>(m_items.size()))
        return false;
    if (m_items[static_cast<size_t>(index)]->enabled && onSelect) {
        auto select = onSelect;
        select(index);
    }
    // The key counts as handled on a disabled tab too, though nothing is selected.
    return true;
}

AccessibleInfo TabBar::accessiblePart(int index) const
{
    AccessibleInfo info;
    // An index outside the items yields a default AccessibleInfo.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return info;
    info.role = AccessibleRole::PageTab;
    info.name = m_items[static_cast<size_t>(index)]->title;
    info.selected = index == m_selected;
    info.disabled = !m_items[static_cast<size_t>(index)]->enabled;
    info.frame = itemFrame(index);
    return info;
}

}
