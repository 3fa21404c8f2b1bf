#include "ui/SearchBar.h"

#include <algorithm>

namespace tamril::ui {

namespace {

const Color barTop { 183, 194, 206, 255 };
const Color barBottom { 135, 150, 168, 255 };
const Color barLine { 45, 55, 65, 255 };
const Color placeholderColor { 160, 160, 160, 255 };
const Color iconColor { 128, 128, 128, 255 };
constexpr float margin = 6;
constexpr float fieldHeight = 30;
constexpr float cancelWidth = 60;

}

SearchBar::SearchBar(Rect frame)
    : TextInput(frame)
{
    auto cancel = std::make_unique<Button>(ButtonType::Custom);
    cancel->setTitle("انصراف");
    cancel->setTitleColor(Color::white());
    cancel->setFont(Font { "Helvetica-Bold", 12 });
    cancel->addTarget([this](Control&) {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(*this);
    }, ControlEvent::TouchUpInside);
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
    const bool editing = isFirstResponder();
    if (becomeFirstResponder() && editing)
        placeCaret(touch.location);
}

Rect SearchBar::textBox() const
{
    Rect field = fieldFrame();
    return { field.x + 28, field.y, field.width - 28 - 12, field.height };
}

Rect SearchBar::fieldFrame() const
{
    Rect b = bounds();
    float right = m_showsCancelButton ? m_cancelButton->frame().x - margin : b.width - margin;
    return { margin, (b.height - fieldHeight) / 2, right - margin, fieldHeight };
}

void SearchBar::layoutSubviews()
{
    Rect b = bounds();
    m_cancelButton->setHidden(!m_showsCancelButton);
    m_cancelButton->setFrame({ b.width - margin - cancelWidth, (b.height - fieldHeight) / 2, cancelWidth, fieldHeight });
}

void SearchBar::paint(Painter& painter) const
{
    Rect b = bounds();
    painter.fillGradient(b, barTop, barBottom);
    painter.fillRect({ 0, b.height - 1, b.width, 1 }, barLine);

    Rect field = fieldFrame();
    painter.fillRoundedRect(field, fieldHeight / 2, Color::white());
    painter.strokeRoundedRect(field, fieldHeight / 2, Color { 110, 122, 136, 255 }, 1);

    // The magnifier: a ring and its handle.
    Rect lens { field.x + 9, field.y + 8, 11, 11 };
    painter.strokeEllipse(lens, iconColor, 2);
    painter.drawLine({ lens.maxX() - 1.5f, lens.maxY() - 1.5f }, { lens.maxX() + 3.5f, lens.maxY() + 3.5f }, iconColor, 2.5f);

    Rect textBox = this->textBox();
    if (text().empty() && editor().markedText().empty())
        painter.drawText(textBox, m_placeholder, textFont(), placeholderColor, TextAlignment::Left);
    paintText(painter, Color::black(), textBox.y + 6, textBox.height - 12);

    if (m_showsCancelButton) {
        Rect bezel = m_cancelButton->frame();
        painter.fillGradient(bezel.inset(1, 1), Color { 141, 156, 176, 255 }, Color { 92, 110, 134, 255 });
        painter.strokeRoundedRect(bezel, 5, Color { 60, 74, 92, 255 }, 1);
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
