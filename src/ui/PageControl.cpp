#include "ui/PageControl.h"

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
void PageControl::paint(Painter& painter) const
{
    if (m_numberOfPages <= 0 || (m_hidesForSinglePage && m_numberOfPages == 1))
        return;
    Rect b = bounds();
    float room = std::max(dotSize, b.width - 2 * sideMargin) - dotSize;
    int first = 0;
    int count = m_numberOfPages;
    float pitch = dotPitch;
    if (count > 1 && static_cast<float>(count - 1) * pitch > room) {
        pitch = room / static_cast<float>(count - 1);
        if (pitch < minimumPitch) {
            pitch = minimumPitch;
            count = std::max(1, static_cast<int>(room / pitch) + 1);
            first = std::clamp(m_displayedPage - count / 2, 0, m_numberOfPages - count);
        }
    }
    float width = static_cast<float>(count - 1) * pitch + dotSize;
    float x = (b.width - width) / 2;
    float y = (b.height - dotSize) / 2;
    for (int i = 0; i < count; ++i) {
        int page = first + i;
        Color color = page == m_displayedPage ? Color::white() : Color::white().withAlpha(77);
        bool hidesMore = (i == 0 && first > 0) || (i == count - 1 && page < m_numberOfPages - 1);
        float size = hidesMore && page != m_displayedPage ? edgeDotSize : dotSize;
        float inset = (dotSize - size) / 2;
        painter.fillEllipse({ x + static_cast<float>(i) * pitch + inset, y + inset, size, size }, color);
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
    // The page's number in Arabic-Indic digits, as the screens write numbers.
    for (char digit : std::to_string(page + 1))
        info.name += std::string { '\xD9', static_cast<char>('\xA0' + (digit - '0')) };
    info.selected = page == m_displayedPage;
    const float width = static_cast<float>(m_numberOfPages - 1) * dotPitch + dotSize;
    const float x = (bounds().width - width) / 2 + static_cast<float>(page) * dotPitch;
    info.frame = { x - (dotPitch - dotSize) / 2, 0, dotPitch, bounds().height };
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
