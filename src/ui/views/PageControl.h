#pragma once

#include "ui/views/Control.h"

#include <string>
#include <vector>

namespace tamril::ui {

// The row of dots under the pages. A tap left or right of the dots' centre moves one page and
// sends ValueChanged; with deferred display the dots change only on updateCurrentPageDisplay().
class PageControl : public Control {
public:
    explicit PageControl(Rect frame = {});
    const char* className() const override { return "PageControl"; }

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page); // clamped
    bool defersCurrentPageDisplay() const { return m_defers; }
    void setDefersCurrentPageDisplay(bool defers) { m_defers = defers; }
    void updateCurrentPageDisplay();
    int displayedPage() const { return m_displayedPage; }
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides) { m_hidesForSinglePage = hides; }

    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    // Left and Right move a page the way they point, as a tap beside the dots does.
    bool focusKey(int stop, Key key) override;
    Rect focusRect(int) const override;
    // What a reader calls each page (the main screen's: its city); a page without a name is
    // called by its number.
    void setPageNames(std::vector<std::string> names) { m_pageNames = std::move(names); }
    const std::vector<std::string>& pageNames() const { return m_pageNames; }
    // A tab a page.
    AccessibleInfo accessibleInfo() const override;
    int accessibleParts() const override { return m_numberOfPages; }
    AccessibleInfo accessiblePart(int page) const override;
    bool accessibleAction(int part, AccessibleAction action) override;
    // Focused, the dots are the tab of the page shown: a reader hears each city it turns to.
    int accessiblePartOfStop(int) const override { return m_displayedPage; }
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    struct DotRow {
        int first;   // the page of the first dot
        int count;   // dots drawn
        float pitch; // from one dot's left edge to the next one's
        float x, y;  // the first dot's top left
    };
    DotRow dotRow() const;

    int m_numberOfPages { 0 };
    int m_currentPage { 0 };
    int m_displayedPage { 0 };
    bool m_defers { false };
    bool m_hidesForSinglePage { false };
    std::vector<std::string> m_pageNames;
};

}
