#pragma once

#include "ui/views/View.h"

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
    // A swipe across the way the content scrolls: the finger went far along an axis the content
    // cannot scroll and little along the other. `moved`: from where it touched to where it rose.
    virtual void scrollViewDidSwipeAcross(ScrollView&, Point /*moved*/) {}
};

// Content larger than the frame, moved by dragging. With paging, a drag always comes to rest
// on a whole page (a multiple of the frame's size); so does every animation.
//
// How Window routes a touch (both sides rely on it):
// - touchBegan: hitTest, then touchBegan to the hit view and, while it declines, to its
//   ancestors, nearest first; the first that accepts gets the rest of that touch.
// - touchMoved: while the touch is not yet transferred, Window asks the ancestors of the
//   accepting view, nearest first, wantsDrag(point - start) (window points). The first that
//   says yes takes the touch over: the original view gets touchCancelled(), the scroll view
//   gets touchBegan at the start point, then this touchMoved; later moves and the end go to it.
//   A scroll view that holds the touch gets the move first and keeps it while it drags; a view
//   whose holdsTouch() is true is never asked to give its touch up.
// - A scroll view says yes once the finger moved more than 10 points along an axis it can
//   scroll (scrolling enabled, content larger than the frame on that axis).
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;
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
    // A wheel's or touchpad's turn, in points (positive: down, right), kept within the content;
    // a vertical turn moves content that scrolls only sideways. False when it cannot scroll.
    bool scrollByWheel(Point delta);
    bool isDragging() const { return m_dragging; }
    // A finger is down on it (from the touch's start to its end).
    bool isTracking() const { return m_tracking; }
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
    void paintOverSubviews(Painter&) const override;
    std::string describe() const override;

protected:
    void moveContent(Point offset); // sets the offset and tells the delegate
    virtual void didScroll() {}     // after every offset change, before the delegate hears of it

private:
    Point restingOffset(Point offset, Point velocity) const;
    void animateTo(Point target, std::int64_t durationMs, bool programmatic);
    void settle(Point velocity);
    void noticeSwipeAcross(Point moved);

    Size m_contentSize;
    Point m_contentOffset;
    bool m_pagingEnabled { false };
    bool m_scrollEnabled { true };
    bool m_showsHorizontal { true };
    bool m_showsVertical { true };
    ScrollViewDelegate* m_delegate { nullptr };
    bool m_tracking { false };
    bool m_dragging { false };
    Point m_dragStart;
    Point m_offsetAtDragStart;
    Point m_lastTouch;
    std::int64_t m_lastTouchTime { 0 };
    Point m_velocity; // points per second, from the last moves
    std::uint64_t m_animation { 0 };
    Point m_animationTarget;
};

}
