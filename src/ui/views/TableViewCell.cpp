/*
 * Lays out and paints a table row that can stand in either reading direction. A change of
 * accessory, editing state or confirmation places the labels again and asks for a repaint, while a
 * change of selection needs the repaint alone. Layout places the row's own two labels first, then
 * mirrors the screen's controls from where they last stood, and at the end sets phrases from their
 * given frames. The labels and the painted controls share the same metrics of Style, so a margin
 * changed in one place has to suit the other.
 */
#include "ui/views/TableViewCell.h"
#include "ui/graphics/Style.h"
#include "ui/views/TextField.h"

#include <algorithm>
#include <vector>

namespace tamril::ui {

namespace {

const Style& look() { return Style::current(); }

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
        detail->setTextColor(Color::of(StyleColor::DetailText));
        detail->setTextAlignment(TextAlignment::Right);
    }
    // The order of these two calls matters: layoutSubviews takes the first two subviews for the
    // row's own labels. Both pointers must also be set before it runs, since layoutLabels uses
    // them at once.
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
    // A row with selection style None still counts as selected, for isSelected and for readers,
    // but its labels and background stay plain.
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
    // Leaving editing withdraws the confirmation too, so a row edited again later starts from the
    // plain delete control.
    if (!editing)
        m_showsDeleteConfirmation = false;
    layoutSubviews();
    setNeedsDisplay();
}

void TableViewCell::setShowsDeleteConfirmation(bool shows)
{
    // A request to show the confirmation counts as a request to hide it unless the row is being
    // edited with the Delete style.
    shows = shows && m_editing && m_editingStyle == EditingStyle::Delete;
    if (m_showsDeleteConfirmation == shows)
        return;
    m_showsDeleteConfirmation = shows;
    layoutSubviews();
    setNeedsDisplay();
}

// Written for a row read left to right and turned by mirrored. A row 44 high gives a 30 point
// square from y 7 to 37; paint draws a smaller circle, 22 across, about its centre.
Rect TableViewCell::deleteControlFrame() const { return mirrored({ 4, frame().height / 2 - 15, 30, 30 }); }

Rect TableViewCell::deleteConfirmationFrame() const
{
    const float width = look().cellConfirmationWidth;
    return mirrored({ frame().width - look().cellConfirmationMargin - width, frame().height / 2 - 15, width, 30 });
}

Rect TableViewCell::reorderControlFrame() const
{
    return mirrored({ frame().width - look().cellReorderWidth, 0, look().cellReorderWidth, frame().height });
}

namespace {

// Centred text has no other side and keeps its alignment.
TextAlignment opposite(TextAlignment alignment)
{
    if (alignment == TextAlignment::Left)
        return TextAlignment::Right;
    if (alignment == TextAlignment::Right)
        return TextAlignment::Left;
    return alignment;
}

void mirrorAlignment(View& view)
{
    if (auto* label = dynamic_cast<Label*>(&view))
        label->setTextAlignment(opposite(label->textAlignment()));
    else if (auto* field = dynamic_cast<TextField*>(&view))
        field->setTextAlignment(opposite(field->textAlignment()));
}

}

// Safe to call again and again: the labels are placed afresh, and the controls move only when the
// direction has changed or a mirrored row has a new width. The early return below keeps controls
// from being flipped back by a second layout.
void TableViewCell::layoutSubviews()
{
    layoutLabels();
    // A screen places its controls for a row read left to right; read right to left, the row
    // shows them mirrored, each at the same distance from the row's leading edge, and their
    // text aligned to the other side.
    const bool rightToLeft = isRightToLeft();
    const float width = frame().width;
    if (rightToLeft == m_placedRightToLeft && (!rightToLeft || width == m_placedWidth))
        return;
    // Parts of a phrase are left out of the mirroring, alignment included; placePhrases sets them
    // from their given frames.
    auto inPhrase = [this](const View& view) {
        return std::any_of(m_phrases.begin(), m_phrases.end(),
            [&view](const Phrase& phrase) { return phrase.parts[0] == &view || phrase.parts[1] == &view; });
    };
    for (size_t i = 0; i < subviews().size(); ++i) {
        View& child = *subviews()[i];
        // The row's own labels already have their mirrored frames from layoutLabels, so just their
        // alignment is turned here.
        const bool own = i < 2;
        if (inPhrase(child))
            continue;
        if (!own) {
            Rect f = child.frame();
            // First the frame is brought back to its left-to-right place, using the width it was
            // mirrored about, then mirrored about the new one. A control given at x 10, 50 wide,
            // stands at 320 - 10 - 50 = 260 in a row of 320. When the row grows to 400, 320 - 260
            // - 50 gives 10 again, and the control goes to 340.
            float x = m_placedRightToLeft ? m_placedWidth - f.x - f.width : f.x;
            if (rightToLeft)
                x = width - x - f.width;
            child.setFrame({ x, f.y, f.width, f.height });
        }
        // Alignment turns when the direction does, not when the width alone changes, or each
        // resize would swap it.
        if (rightToLeft != m_placedRightToLeft)
            mirrorAlignment(child);
    }
    // Recorded after the loop, which needs the old values, and before placePhrases, which reads
    // the new ones.
    m_placedRightToLeft = rightToLeft;
    m_placedWidth = width;
    placePhrases();
}

void TableViewCell::placePhrases()
{
    // A phrase moves as one block and reads on in its own order: «۵ دقیقه قبل», not «دقیقه قبل ۵».
    for (const Phrase& phrase : m_phrases) {
        // The block runs from the leftmost edge to the rightmost. Parts given at x 200, 30 wide,
        // and x 234, 40 wide, span 200 to 274. In a mirrored row of 320 the block starts at 320 -
        // 274 = 46, so the parts stand at 46 and 80, in the same order. Mirrored one by one they
        // would stand at 90 and 46.
        const float from = std::min(phrase.given[0].x, phrase.given[1].x);
        const float to = std::max(phrase.given[0].maxX(), phrase.given[1].maxX());
        for (int k = 0; k < 2; ++k) {
            // A part since moved out of this row is not placed. The phrase holds plain pointers
            // and does not own the views, so both must stay alive as long as the row may lay
            // itself out.
            if (phrase.parts[k]->superview() != this)
                continue;
            Rect f = phrase.given[k];
            if (m_placedRightToLeft)
                f.x = m_placedWidth - to + (f.x - from);
            phrase.parts[k]->setFrame(f);
        }
    }
}

void TableViewCell::readAsOne(View& first, View& second)
{
    // Frames are copied, so later placements start from these and not from where the parts stand.
    // Placing at once also puts the phrase right in a row that is mirrored already.
    m_phrases.push_back({ { &first, &second }, { first.frame(), second.frame() } });
    placePhrases();
}

void TableViewCell::layoutLabels()
{
    float width = frame().width;
    float height = frame().height;
    // Worked out for a row read left to right; mirrored turns each finished frame. On the trailing
    // side one thing at a time takes room: the confirmation before the reorder handle, and the
    // disclosure arrow just outside editing. paint makes the same choices, so the two must change
    // together.
    float left = look().cellMargin + (m_editing && m_editingStyle != EditingStyle::None ? look().cellEditingIndent : 0);
    float right = width - look().cellMargin;
    if (m_showsDeleteConfirmation)
        right = width - look().cellConfirmationMargin - look().cellConfirmationWidth - 6; // clear of the confirmation
    else if (m_editing && m_showsReorderControl)
        right = width - look().cellReorderWidth;
    else if (!m_editing && m_accessory == CellAccessory::DisclosureIndicator)
        right -= look().cellAccessoryWidth;
    // In a very narrow row right may fall below left; the labels then get no width instead of a
    // negative one.
    float available = std::max(0.f, right - left);

    if (m_style == CellStyle::Default) {
        m_textLabel->setFrame(mirrored({ left, 0, available, height }));
        m_detailTextLabel->setFrame(mirrored({ right, 0, 0, height }));
        m_detailTextLabel->setHidden(true);
        return;
    }
    const FontMetrics& metrics = FontMetrics::current();
    // The text label takes what it needs and the detail gets the rest after a gap of 8. With left
    // 10, right 310 and a text 120 wide, the detail starts at 138 and is 172 wide. A text that
    // fills the space leaves the detail at 310 with width 0.
    float textWidth = std::min(metrics.width(m_textLabel->text(), m_textLabel->font()), available);
    m_textLabel->setFrame(mirrored({ left, 0, textWidth, height }));
    float detailLeft = std::min(left + textWidth + 8, right);
    m_detailTextLabel->setFrame(mirrored({ detailLeft, 0, right - detailLeft, height }));
    m_detailTextLabel->setHidden(false);
}

void TableViewCell::didMoveToWindow() { layoutSubviews(); }

void TableViewCell::layoutDirectionDidChange() { layoutSubviews(); }

void TableViewCell::paint(Painter& painter) const
{
    Rect b = bounds();
    bool highlighted = m_selected && m_selectionStyle != CellSelectionStyle::None;
    if (highlighted) {
        if (m_selectionStyle == CellSelectionStyle::Gray)
            painter.fillGradient(b, Color::of(StyleColor::GraySelectedRowTop), Color::of(StyleColor::GraySelectedRowBottom));
        else
            painter.fillGradient(b, Color::of(StyleColor::SelectedRowTop), Color::of(StyleColor::SelectedRowBottom));
    }
    float midY = b.height / 2;
    if (!m_editing && m_accessory == CellAccessory::DisclosureIndicator) {
        // Pointing the way the screens go on: to the left in a row read right to left.
        float x = mirroredX(b.width - look().cellMargin - 9);
        float tip = mirroredX(b.width - look().cellMargin - 4);
        painter.drawPolyline({ { x, midY - 5 }, { tip, midY }, { x, midY + 5 } }, Color::of(highlighted ? StyleColor::SelectedText : StyleColor::Chevron), 3);
    }
    if (!m_editing)
        return;
    if (m_editingStyle == EditingStyle::Delete) {
        Rect control = deleteControlFrame();
        Point c = control.center();
        Rect circle { c.x - 11, c.y - 11, 22, 22 };
        painter.fillEllipse(circle, Color::of(StyleColor::DeleteControl));
        painter.strokeEllipse(circle, Color::of(StyleColor::DeleteControlMark), 2);
        // The bar turns upright while the row asks for confirmation.
        if (m_showsDeleteConfirmation)
            painter.fillRect({ c.x - 2, c.y - 7, 4, 14 }, Color::of(StyleColor::DeleteControlMark));
        else
            painter.fillRect({ c.x - 7, c.y - 2, 14, 4 }, Color::of(StyleColor::DeleteControlMark));
    }
    // The confirmation takes the place of the grip, as both stand on the trailing side.
    if (m_showsDeleteConfirmation) {
        Rect button = deleteConfirmationFrame();
        painter.fillRoundedRect(button, 6, Color::of(StyleColor::DeleteConfirmation));
        painter.strokeRoundedRect(button, 6, Color::of(StyleColor::DeleteConfirmationBorder), 1);
        painter.drawText(button, "حذف", Font::boldSystemFont(15), Color::of(StyleColor::DeleteConfirmationText), TextAlignment::Center);
    } else if (m_showsReorderControl) {
        Rect grip = reorderControlFrame();
        // Three lines, 5 points apart about the middle: at y 17, 22 and 27 in a row 44 high.
        for (int i = -1; i <= 1; ++i) {
            float y = midY + static_cast<float>(i) * 5;
            painter.drawLine({ grip.x + 11, y }, { grip.maxX() - 11, y }, Color::of(StyleColor::ReorderGrip), 2);
        }
    }
}

std::string TableViewCell::describe() const
{
    // Indexed by the value of CellStyle, so the names must keep the order of that enum.
    static const char* const styles[] = { "default", "value1", "value2", "subtitle" };
    std::string text = styles[static_cast<int>(m_style)];
    if (m_accessory == CellAccessory::DisclosureIndicator)
        text += isRightToLeft() ? " disclosure on the left" : " disclosure";
    if (m_selectionStyle == CellSelectionStyle::None)
        text += " no-highlight";
    if (m_selected)
        text += " selected";
    if (m_editing) {
        text += " editing";
        if (m_editingStyle == EditingStyle::Delete)
            text += " delete " + toString(deleteControlFrame());
        if (m_showsReorderControl)
            text += " reorder " + toString(reorderControlFrame());
        if (m_showsDeleteConfirmation)
            text += " confirming";
    }
    return text;
}

AccessibleInfo TableViewCell::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Cell;
    // Direct children alone are looked at; a label nested inside another control does not add to
    // the row's name.
    std::vector<const Label*> labels;
    for (auto& child : subviews())
        if (auto* label = dynamic_cast<const Label*>(child.get()); label && !label->isHidden() && !label->text().empty())
            labels.push_back(label);
    // Ordered by right edge, the rightmost first: a label ending at 310 is read before one ending
    // at 130. Labels with equal right edges keep their order as subviews.
    std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) { return a->frame().maxX() > b->frame().maxX(); });
    for (const Label* label : labels)
        info.name += (info.name.empty() ? "" : " ") + label->text();
    // A label set for accessibility replaces the collected texts as a whole.
    if (!accessibilityLabel().empty())
        info.name = accessibilityLabel();
    info.selected = m_selected;
    info.frame = bounds();
    return info;
}

}
