/*
 * Draws a search field with a magnifier beside a Cancel button and passes typing, the return key
 * and cancelling on to one delegate. fieldFrame sets the field's place, and textBox and paint
 * build on it; layoutSubviews places the button from the same margin and width, so a change to one
 * must be matched in the other.
 */
#include "ui/views/SearchBar.h"

#include "ui/graphics/Style.h"
#include <algorithm>

namespace tamril::ui {

namespace {

const Style& style() { return Style::current(); }
constexpr float cancelWidth = 60;

}

SearchBar::SearchBar(Rect frame)
    : TextInput(frame)
{
    auto cancel = std::make_unique<Button>(ButtonType::Custom);
    cancel->setTitle("انصراف");
    cancel->setTitleColor(Color::of(StyleColor::SearchCancelTitle));
    cancel->setFont(Font { "Helvetica-Bold", 12 });
    // The delegate is looked up at the click, so it may be set or changed after construction.
    cancel->addTarget([this](Control&) {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(*this);
    }, ControlEvent::TouchUpInside);
    // The view tree takes ownership and this pointer only refers to the button. It must be set
    // before layoutSubviews, which uses it unchecked.
    m_cancelButton = &add(std::move(cancel));
    layoutSubviews();
}

void SearchBar::setPlaceholder(std::string placeholder)
{
    if (m_placeholder == placeholder)
        return;
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void SearchBar::setShowsCancelButton(bool shows)
{
    if (m_showsCancelButton == shows)
        return;
    m_showsCancelButton = shows;
    // Hiding the button also widens the field, so both layout and painting are renewed.
    layoutSubviews();
    setNeedsDisplay();
}

void SearchBar::textDidChange()
{
    if (m_delegate)
        m_delegate->searchBarTextDidChange(*this, text());
}

void SearchBar::returnKey()
{
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(*this);
}

// Goes through the button's own action, so key and tap end in the same handler. False, with the
// button hidden or disabled, says the key was not used.
bool SearchBar::cancelKey()
{
    if (!m_showsCancelButton || !m_cancelButton->isEnabled())
        return false;
    m_cancelButton->sendActions(ControlEvent::TouchUpInside);
    return true;
}

bool SearchBar::touchBegan(const Touch&) { return isEnabled(); }

void SearchBar::touchEnded(const Touch& touch)
{
    if (!bounds().contains(touch.location))
        return;
    // Read before becomeFirstResponder, which would change the answer. The first tap only starts
    // editing; a later one places the caret.
    const bool editing = isFirstResponder();
    if (becomeFirstResponder() && editing)
        placeCaret(touch.location);
}

// Leaves 28 points on the magnifier's side and 12 on the other: a field at 5 with width 200 has
// its text at 33 to 193, or 17 to 177 right to left.
Rect SearchBar::textBox() const
{
    Rect field = fieldFrame();
    return isRightToLeft() ? Rect { field.x + 12, field.y, field.width - 28 - 12, field.height }
                           : Rect { field.x + 28, field.y, field.width - 28 - 12, field.height };
}

Rect SearchBar::fieldFrame() const
{
    Rect b = bounds();
    const Style& s = style();
    // With a bar of 320 and a margin of 5, the field ends at 250 and the button takes 255 to 315;
    // without the button the field reaches 315.
    float right = m_showsCancelButton ? b.width - 2 * s.searchMargin - cancelWidth : b.width - s.searchMargin;
    return mirrored({ s.searchMargin, (b.height - s.searchFieldHeight) / 2, right - s.searchMargin, s.searchFieldHeight });
}

void SearchBar::layoutSubviews()
{
    Rect b = bounds();
    m_cancelButton->setHidden(!m_showsCancelButton);
    m_cancelButton->setFrame(mirrored({ b.width - style().searchMargin - cancelWidth, (b.height - style().searchFieldHeight) / 2, cancelWidth, style().searchFieldHeight }));
}

void SearchBar::paint(Painter& painter) const
{
    Rect b = bounds();
    painter.fillGradient(b, Color::of(StyleColor::SearchBarTop), Color::of(StyleColor::SearchBarBottom));
    painter.fillRect({ 0, b.height - 1, b.width, 1 }, Color::of(StyleColor::SearchBarLine));

    Rect field = fieldFrame();
    painter.fillRoundedRect(field, style().searchFieldHeight / 2, Color::of(StyleColor::SearchField));
    painter.strokeRoundedRect(field, style().searchFieldHeight / 2, Color::of(StyleColor::SearchFieldBorder), 1);

    // The magnifier: a ring and its handle.
    Rect lens { isRightToLeft() ? field.maxX() - 9 - 11 - 5 : field.x + 9, field.y + 8, 11, 11 };
    painter.strokeEllipse(lens, Color::of(StyleColor::SearchIcon), 2);
    // The handle points down and to the right in both directions, which is why the right-to-left
    // ring sits 5 points further in.
    painter.drawLine({ lens.maxX() - 1.5f, lens.maxY() - 1.5f }, { lens.maxX() + 3.5f, lens.maxY() + 3.5f }, Color::of(StyleColor::SearchIcon), 2.5f);

    Rect textBox = this->textBox();
    // Text still being composed by an input method is marked text, not yet in text(); the
    // placeholder must make way for it too.
    if (text().empty() && editor().markedText().empty())
        painter.drawText(placeholderBox(textBox), m_placeholder, textFont(), Color::of(StyleColor::SearchPlaceholder), textEdge());
    paintText(painter, Color::of(StyleColor::SearchFieldText), textBox.y + 6, textBox.height - 12);

    if (m_showsCancelButton) {
        Rect bezel = m_cancelButton->frame();
        painter.fillGradient(bezel.inset(1, 1), Color::of(StyleColor::SearchCancelTop), Color::of(StyleColor::SearchCancelBottom));
        painter.strokeRoundedRect(bezel, 5, Color::of(StyleColor::SearchCancelBorder), 1);
    }
}

std::string SearchBar::describe() const
{
    std::string text = this->text().empty() ? "placeholder \"" + m_placeholder + "\"" : "\"" + this->text() + "\"";
    if (isFirstResponder())
        text += " editing";
    return text;
}

}
