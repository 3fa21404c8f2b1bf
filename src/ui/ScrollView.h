#pragma once

#include "ui/View.h"

namespace tamril::ui {

class ScrollView;
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // Every change of the content offset, also each frame of an animation.
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// Content larger than the frame, moved by dragging. With paging, a drag always comes to rest
// on a whole page (a multiple of the frame's size); so does every animation.
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});
    const char* className() const override { return "ScrollView"; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return m_contentOffset; }
    void setContentOffset(Point offset, bool animated = false);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    // Scrolls the least distance that brings the rectangle (content coordinates) into view.
    void scrollRectToVisible(const Rect& rect, bool animated);
    // One page left (-1) or right (+1): the mouse wheel and the arrow keys.
    void scrollByPage(int pages, bool animated = true);
    bool isDragging() const { return m_dragging; }
    bool isAnimating() const { return m_animation != 0; }
    // The largest offset the content allows.
    Point maximumOffset() const;
    int currentHorizontalPage() const;

    Point contentOrigin() const override { return { -m_contentOffset.x, -m_contentOffset.y }; }
    View* hitTest(Point point) override;
    bool touchBegan(const Touch&) override;
    void touchMoved(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override;
    // Whether a touch that moved this much from where it began becomes this view's drag.
    virtual bool wantsDrag(Point delta) const;
    void paint(Painter&) const override;
    std::string describe() const override;

protected:
    void moveContent(Point offset); // sets the offset and tells the delegate

private:
    Point restingOffset(Point offset, Point velocity) const;
    void animateTo(Point target, std::int64_t durationMs);

    Size m_contentSize;
    Point m_contentOffset;
    bool m_pagingEnabled { false };
    bool m_scrollEnabled { true };
    bool m_showsHorizontal { true };
    bool m_showsVertical { true };
    ScrollViewDelegate* m_delegate { nullptr };
    bool m_dragging { false };
    Point m_dragStart;
    Point m_offsetAtDragStart;
    Point m_lastTouch;
    std::int64_t m_lastTouchTime { 0 };
    Point m_velocity; // points per second, from the last moves
    std::uint64_t m_animation { 0 };
};

}
