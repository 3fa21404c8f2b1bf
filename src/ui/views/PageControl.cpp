#include "ui/views/PageControl.h"

#include "ui/graphics/Style.h"
#include <algorithm>
#include <string>

namespace tamril::ui {

namespace {
constexpr float dotSize = 7;
constexpr float dotPitch = 16;
// Dots closer than this run together; past it only a window of pages gets dots.
constexpr float minimumPitch = 11;
// The corners beside the dots stay free for the controls there (the main screen's info button).
constexpr float sideMargin = 2 * dotPitch;
// A window's end dot stands for the pages beyond it too, drawn smaller.
constexpr float edgeDotSize = 4;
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

// As many dots as fit between the side margins, narrower spaced first; with still more pages,
// a window of dots that keeps the shown page's dot in sight.
PageControl::DotRow PageControl::dotRow() const
{
    const Rect b = bounds();
    const float room = std::max(dotSize, b.width - 2 * sideMargin) - dotSize;
    DotRow row { 0, m_numberOfPages, dotPitch, 0, (b.height - dotSize) / 2 };
    if (row.count > 1 && static_cast<float>(row.count - 1) * row.pitch > room) {
        row.pitch = room / static_cast<float>(row.count - 1);
        if (row.pitch < minimumPitch) {
            row.pitch = minimumPitch;
            row.count = std::max(1, static_cast<int>(room / row.pitch) + 1);
            row.first = std::clamp(m_displayedPage - row.count / 2, 0, m_numberOfPages - row.count);
        }
    }
    row.x = (b.width - (static_cast<float>(row.count - 1) * row.pitch + dotSize)) / 2;
    return row;
}

void PageControl::paint(Painter& painter) const
{
    if (m_numberOfPages <= 0 || (m_hidesForSinglePage && m_numberOfPages == 1))
        return;
    const DotRow row = dotRow();
    for (int i = 0; i < row.count; ++i) {
        int page = row.first + i;
        Color color = Color::of(page == m_displayedPage ? StyleColor::PageDotCurrent : StyleColor::PageDot);
        bool hidesMore = (i == 0 && row.first > 0) || (i == row.count - 1 && page < m_numberOfPages - 1);
        float size = hidesMore && page != m_displayedPage ? edgeDotSize : dotSize;
        float inset = (dotSize - size) / 2;
        painter.fillEllipse({ row.x + static_cast<float>(i) * row.pitch + inset, row.y + inset, size, size }, color);
    }
}

// Round the dots, clear of the info button beside them and of the window's edge below.
Rect PageControl::focusRect(int) const
{
    if (m_numberOfPages <= 0)
        return bounds();
    const DotRow row = dotRow();
    constexpr float margin = 6;
    return { row.x - margin, row.y - margin, static_cast<float>(row.count - 1) * row.pitch + dotSize + 2 * margin,
        dotSize + 2 * margin };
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

bool PageControl::focusKey(int, Key key)
{
    if (!isEnabled() || (key != Key::Left && key != Key::Right))
        return false;
    const int page = m_currentPage + (key == Key::Left ? -1 : 1);
    if (page >= 0 && page < m_numberOfPages) {
        setCurrentPage(page);
        sendActions(ControlEvent::ValueChanged);
    }
    return true;
}

AccessibleInfo PageControl::accessibleInfo() const
{
    AccessibleInfo info;
    if (m_numberOfPages <= 0)
        return info;
    info.role = AccessibleRole::PageTabList;
    info.name = accessibilityLabel();
    info.frame = bounds();
    return info;
}

AccessibleInfo PageControl::accessiblePart(int page) const
{
    AccessibleInfo info;
    info.role = AccessibleRole::PageTab;
    if (page >= 0 && static_cast<size_t>(page) < m_pageNames.size())
        info.name = m_pageNames[static_cast<size_t>(page)];
    // Else the page's number in Arabic-Indic digits, as the screens write numbers.
    if (info.name.empty())
        for (char digit : std::to_string(page + 1))
            info.name += std::string { '\xD9', static_cast<char>('\xA0' + (digit - '0')) };
    info.selected = page == m_displayedPage;
    // A page without a dot of its own stands at the end dot that stands for it.
    const DotRow row = dotRow();
    const int shown = std::clamp(page, row.first, row.first + row.count - 1);
    const float x = row.x + static_cast<float>(shown - row.first) * row.pitch;
    info.frame = { x - (row.pitch - dotSize) / 2, 0, row.pitch, bounds().height };
    return info;
}

bool PageControl::accessibleAction(int part, AccessibleAction action)
{
    if (part < 0)
        return focusKey(0, action == AccessibleAction::Decrement ? Key::Left : Key::Right);
    if (!isEnabled() || part >= m_numberOfPages || action != AccessibleAction::Press)
        return false;
    if (part != m_currentPage) {
        setCurrentPage(part);
        sendActions(ControlEvent::ValueChanged);
    }
    return true;
}

}
