#include "ui/PageControl.h"

#include <algorithm>

namespace tamril::ui {

namespace {
constexpr float dotSize = 7;
constexpr float dotPitch = 16;
}

PageControl::PageControl(Rect frame)
    : Control(frame)
{
}

void PageControl::setNumberOfPages(int pages)
{
    pages = std::max(0, pages);
    if (m_numberOfPages == pages)
        return;
    m_numberOfPages = pages;
    int last = std::max(0, pages - 1);
    m_currentPage = std::min(m_currentPage, last);
    m_displayedPage = std::min(m_displayedPage, last);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    page = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    m_currentPage = page;
    if (!m_defers && m_displayedPage != page) {
        m_displayedPage = page;
        setNeedsDisplay();
    }
}

void PageControl::updateCurrentPageDisplay()
{
    if (m_displayedPage == m_currentPage)
        return;
    m_displayedPage = m_currentPage;
    setNeedsDisplay();
}

bool PageControl::touchBegan(const Touch&) { return isEnabled() && m_numberOfPages > 1; }

void PageControl::touchEnded(const Touch& touch)
{
    if (!bounds().contains(touch.location))
        return;
    int page = m_currentPage + (touch.location.x < bounds().center().x ? -1 : 1);
    if (page < 0 || page >= m_numberOfPages)
        return;
    setCurrentPage(page);
    sendActions(ControlEvent::ValueChanged);
}

void PageControl::paint(Painter& painter) const
{
    if (m_numberOfPages <= 0 || (m_hidesForSinglePage && m_numberOfPages == 1))
        return;
    Rect b = bounds();
    float width = static_cast<float>(m_numberOfPages - 1) * dotPitch + dotSize;
    float x = (b.width - width) / 2;
    float y = (b.height - dotSize) / 2;
    for (int i = 0; i < m_numberOfPages; ++i) {
        Color color = i == m_displayedPage ? Color::white() : Color::white().withAlpha(77);
        painter.fillEllipse({ x + static_cast<float>(i) * dotPitch, y, dotSize, dotSize }, color);
    }
}

std::string PageControl::describe() const
{
    std::string text = "page " + std::to_string(m_currentPage) + " of " + std::to_string(m_numberOfPages);
    if (m_displayedPage != m_currentPage)
        text += " showing " + std::to_string(m_displayedPage);
    if (m_defers)
        text += " deferred";
    return text;
}

}
