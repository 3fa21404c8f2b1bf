#include "ui/TableViewCell.h"

#include <algorithm>
#include <vector>

namespace tamril::ui {

namespace {

constexpr float margin = 10;
constexpr float editingIndent = 32;
constexpr float accessoryWidth = 20;
constexpr float reorderWidth = 40;
const Color detailColor { 56, 84, 135, 255 };
const Color chevronColor { 128, 128, 128, 255 };
const Color deleteRed { 222, 34, 34, 255 };
const Color confirmRed { 200, 24, 24, 255 };
const Color gripColor { 150, 150, 150, 255 };

}

TableViewCell::TableViewCell(CellStyle style, std::string reuseIdentifier)
    : View({ 0, 0, 320, 44 })
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
{
    auto text = std::make_unique<Label>();
    auto detail = std::make_unique<Label>();
    if (style == CellStyle::Default) {
        text->setFont(Font::boldSystemFont(20));
    } else {
        text->setFont(Font::boldSystemFont(17));
        detail->setFont(Font::systemFont(17));
        detail->setTextColor(detailColor);
        detail->setTextAlignment(TextAlignment::Right);
    }
    m_textLabel = &add(std::move(text));
    m_detailTextLabel = &add(std::move(detail));
    layoutSubviews();
}

void TableViewCell::setAccessoryType(CellAccessory accessory)
{
    if (m_accessory == accessory)
        return;
    m_accessory = accessory;
    layoutSubviews();
    setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    bool shown = selected && m_selectionStyle != CellSelectionStyle::None;
    m_textLabel->setHighlighted(shown);
    m_detailTextLabel->setHighlighted(shown);
    setNeedsDisplay();
}

void TableViewCell::setEditing(bool editing, EditingStyle style, bool showsReorderControl)
{
    if (m_editing == editing && m_editingStyle == style && m_showsReorderControl == showsReorderControl)
        return;
    m_editing = editing;
    m_editingStyle = style;
    m_showsReorderControl = showsReorderControl;
    if (!editing)
        m_showsDeleteConfirmation = false;
    layoutSubviews();
    setNeedsDisplay();
}

void TableViewCell::setShowsDeleteConfirmation(bool shows)
{
    shows = shows && m_editing && m_editingStyle == EditingStyle::Delete;
    if (m_showsDeleteConfirmation == shows)
        return;
    m_showsDeleteConfirmation = shows;
    layoutSubviews();
    setNeedsDisplay();
}

Rect TableViewCell::deleteControlFrame() const { return { 4, frame().height / 2 - 15, 30, 30 }; }

Rect TableViewCell::deleteConfirmationFrame() const { return { frame().width - 8 - 64, frame().height / 2 - 15, 64, 30 }; }

Rect TableViewCell::reorderControlFrame() const { return { frame().width - reorderWidth, 0, reorderWidth, frame().height }; }

void TableViewCell::layoutSubviews()
{
    float width = frame().width;
    float height = frame().height;
    float left = margin + (m_editing && m_editingStyle != EditingStyle::None ? editingIndent : 0);
    float right = width - margin;
    if (m_showsDeleteConfirmation)
        right = deleteConfirmationFrame().x - 6;
    else if (m_editing && m_showsReorderControl)
        right = width - reorderWidth;
    else if (!m_editing && m_accessory == CellAccessory::DisclosureIndicator)
        right -= accessoryWidth;
    float available = std::max(0.f, right - left);

    if (m_style == CellStyle::Default) {
        m_textLabel->setFrame({ left, 0, available, height });
        m_detailTextLabel->setFrame({ right, 0, 0, height });
        m_detailTextLabel->setHidden(true);
        return;
    }
    const FontMetrics& metrics = FontMetrics::current();
    float textWidth = std::min(metrics.width(m_textLabel->text(), m_textLabel->font()), available);
    m_textLabel->setFrame({ left, 0, textWidth, height });
    float detailLeft = std::min(left + textWidth + 8, right);
    m_detailTextLabel->setFrame({ detailLeft, 0, right - detailLeft, height });
    m_detailTextLabel->setHidden(false);
}

void TableViewCell::paint(Painter& painter) const
{
    Rect b = bounds();
    bool highlighted = m_selected && m_selectionStyle != CellSelectionStyle::None;
    if (highlighted) {
        if (m_selectionStyle == CellSelectionStyle::Gray)
            painter.fillGradient(b, Color { 182, 182, 182, 255 }, Color { 130, 130, 130, 255 });
        else
            painter.fillGradient(b, Color { 5, 140, 245, 255 }, Color { 1, 93, 230, 255 });
    }
    float midY = b.height / 2;
    if (!m_editing && m_accessory == CellAccessory::DisclosureIndicator) {
        float x = b.width - margin - 9;
        painter.drawPolyline({ { x, midY - 5 }, { x + 5, midY }, { x, midY + 5 } }, highlighted ? Color::white() : chevronColor, 3);
    }
    if (!m_editing)
        return;
    if (m_editingStyle == EditingStyle::Delete) {
        Rect control = deleteControlFrame();
        Point c = control.center();
        Rect circle { c.x - 11, c.y - 11, 22, 22 };
        painter.fillEllipse(circle, deleteRed);
        painter.strokeEllipse(circle, Color::white(), 2);
        // The bar turns upright while the row asks for confirmation.
        if (m_showsDeleteConfirmation)
            painter.fillRect({ c.x - 2, c.y - 7, 4, 14 }, Color::white());
        else
            painter.fillRect({ c.x - 7, c.y - 2, 14, 4 }, Color::white());
    }
    if (m_showsDeleteConfirmation) {
        Rect button = deleteConfirmationFrame();
        painter.fillRoundedRect(button, 6, confirmRed);
        painter.strokeRoundedRect(button, 6, Color { 130, 10, 10, 255 }, 1);
        painter.drawText(button, "حذف", Font::boldSystemFont(15), Color::white(), TextAlignment::Center);
    } else if (m_showsReorderControl) {
        Rect grip = reorderControlFrame();
        for (int i = -1; i <= 1; ++i) {
            float y = midY + static_cast<float>(i) * 5;
            painter.drawLine({ grip.x + 11, y }, { grip.x + 29, y }, gripColor, 2);
        }
    }
}

std::string TableViewCell::describe() const
{
    static const char* const styles[] = { "default", "value1", "value2", "subtitle" };
    std::string text = styles[static_cast<int>(m_style)];
    if (m_accessory == CellAccessory::DisclosureIndicator)
        text += " disclosure";
    if (m_selectionStyle == CellSelectionStyle::None)
        text += " no-highlight";
    if (m_selected)
        text += " selected";
    if (m_editing) {
        text += " editing";
        if (m_editingStyle == EditingStyle::Delete)
            text += " delete";
        if (m_showsReorderControl)
            text += " reorder";
        if (m_showsDeleteConfirmation)
            text += " confirming";
    }
    return text;
}

AccessibleInfo TableViewCell::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Cell;
    std::vector<const Label*> labels;
    for (auto& child : subviews())
        if (auto* label = dynamic_cast<const Label*>(child.get()); label && !label->isHidden() && !label->text().empty())
            labels.push_back(label);
    std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) { return a->frame().maxX() > b->frame().maxX(); });
    for (const Label* label : labels)
        info.name += (info.name.empty() ? "" : " ") + label->text();
    if (!accessibilityLabel().empty())
        info.name = accessibilityLabel();
    info.selected = m_selected;
    info.frame = bounds();
    return info;
}

}
