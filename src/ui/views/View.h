#pragma once

#include "base/Badge.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"
#include "ui/graphics/Painter.h"
#include "ui/graphics/Style.h"
#include "ui/text/Key.h"
#include "ui/views/Accessibility.h"

#include <memory>
#include <string>
#include <vector>

namespace tamril::ui {

class Window;

enum class LayoutDirection { LeftToRight, RightToLeft };

// A touch as the model sees it, in the receiving view's own coordinates.
struct Touch {
    Point location;
    Point windowLocation;
    std::int64_t time { 0 }; // Clock::now() when it happened
};

// A rectangle of the screen with ordered, owned subviews. Painting goes through Painter only.
class View {
public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual const char* className() const { return "View"; }

    const Rect& frame() const { return m_frame; }
    void setFrame(const Rect& frame);
    Rect bounds() const { return { 0, 0, m_frame.width, m_frame.height }; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    // The layer's corner radius: the background and the subviews are clipped to it.
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    // Which way the view reads: as set on it (a Persian screen's root reads right to left), else
    // as its superview reads; left to right at the top. The toolkit's controls mirror their
    // layout, painting and keys for a right-to-left reading; the frames a screen gives are its own.
    LayoutDirection layoutDirection() const;
    void setLayoutDirection(LayoutDirection direction);
    bool isRightToLeft() const { return layoutDirection() == LayoutDirection::RightToLeft; }
    // A rectangle of this view's own coordinates laid out for a left-to-right reading, where it
    // stands in the view's reading direction.
    Rect mirrored(const Rect& rect) const;
    float mirroredX(float x) const { return isRightToLeft() ? m_frame.width - x : x; }

    // Takes ownership; returns the added view.
    View& addSubview(std::unique_ptr<View> view);
    template<typename T> T& add(std::unique_ptr<T> view) { return static_cast<T&>(addSubview(std::move(view))); }
    View& insertSubview(std::unique_ptr<View> view, size_t index);
    // Gives the view up from its superview; the returned pointer owns it.
    std::unique_ptr<View> removeFromSuperview();
    void removeAllSubviews();
    const std::vector<std::unique_ptr<View>>& subviews() const { return m_subviews; }
    View* subview(size_t index) const { return index < m_subviews.size() ? m_subviews[index].get() : nullptr; }
    View* superview() const { return m_superview; }
    View* viewWithTag(int tag); // this view or the first descendant with the tag
    Window* window() const;
    bool isDescendantOf(const View& ancestor) const;

    // Where the subviews' coordinate origin lies: a scroll view moves it by its content offset.
    virtual Point contentOrigin() const { return {}; }
    Point convertToWindow(Point local) const;
    Point convertFromWindow(Point windowPoint) const;
    Rect frameInWindow() const;

    // The deepest visible, interaction-enabled view under the point (in this view's coordinates).
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const { return bounds().contains(point); }

    // Touch handling: a view that accepts touchBegan gets the moves and the end of that touch.
    virtual bool touchBegan(const Touch&) { return false; }
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled() {}
    // While true, Window does not hand this view's touch over to a scroll view that wants it
    // (a slider's thumb, a table row being moved).
    virtual bool holdsTouch() const { return false; }

    // Keyboard access: the stops this view offers the focus chain (a control one, a bar one per
    // button), the rectangle the focus ring goes round on each (own coordinates), and what a key
    // does there; true when the key was used.
    virtual int focusStops() const { return 0; }
    virtual Rect focusRect(int) const { return bounds(); }
    virtual bool focusKey(int, Key) { return false; }
    virtual void didGainFocus(int) {}

    // Screen readers: the view as an element (role None: its subviews stand in its place), and
    // the parts it draws itself, part i being focus stop i. A label set here names the element
    // instead of its own text (a time that the picture behind it heads).
    virtual AccessibleInfo accessibleInfo() const;
    virtual int accessibleParts() const { return 0; }
    virtual AccessibleInfo accessiblePart(int) const { return {}; }
    // The part that stands for a focus stop (the same index, unless the view says otherwise).
    virtual int accessiblePartOfStop(int stop) const { return stop; }
    // A reader's action on the view (part -1) or on one of its parts; true when it acted. The
    // view's own actions are its focus keys: press is Return, increment Up, decrement Down.
    virtual bool accessibleAction(int part, AccessibleAction action);
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { m_accessibilityLabel = std::move(label); }
    // A plain view read as a group of what it holds, under this name (a page, a screen); none
    // while empty.
    const std::string& accessibleGroupName() const { return m_accessibleGroupName; }
    void setAccessibleGroupName(std::string name) { m_accessibleGroupName = std::move(name); }

    // Draws the view and its subviews (background, paint(), then subviews, clipped as needed).
    void render(Painter& painter) const;
    // The view's own content, in its own coordinates.
    virtual void paint(Painter&) const {}
    // Drawn after the subviews, above them (a scroll view's indicators).
    virtual void paintOverSubviews(Painter&) const {}
    // Subviews are clipped to the bounds (scroll views, rounded views).
    bool clipsToBounds() const { return m_clipsToBounds || m_cornerRadius > 0; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }

    // Asks the host for a repaint.
    void setNeedsDisplay() const;
    // Lays out subviews after a frame change (containers override).
    virtual void layoutSubviews() {}

    // One line per view, indented by depth: class, frame and the view's own state.
    std::string dump(int depth = 0) const;
    virtual std::string describe() const { return {}; }

    // The first descendant (depth first, this one included) of class T.
    template<typename T> T* find()
    {
        if (auto* self = dynamic_cast<T*>(this))
            return self;
        for (auto& child : m_subviews)
            if (auto* found = child->find<T>())
                return found;
        return nullptr;
    }
    template<typename T> void findAll(std::vector<T*>& out)
    {
        if (auto* self = dynamic_cast<T*>(this))
            out.push_back(self);
        for (auto& child : m_subviews)
            child->findAll<T>(out);
    }

    // The window marks the root of its tree.
    void setWindow(Badge<Window>, Window* window);

protected:
    // After this view (or an ancestor) was added to or removed from a tree; window() tells where.
    virtual void didMoveToWindow() {}
    // After the reading direction of this view changed (set here or on an ancestor, or the view
    // moved to a tree that reads the other way): a view that mirrors its layout lays it out again.
    virtual void layoutDirectionDidChange() {}

private:
    void setSuperview(View* superview);
    void propagateWindowChange(); // didMoveToWindow() through the subtree; Window calls it on its root
    void propagateDirectionChange();

    Rect m_frame;
    int m_tag { 0 };
    Color m_backgroundColor { Color::clear() };
    bool m_hidden { false };
    float m_alpha { 1 };
    float m_cornerRadius { 0 };
    bool m_clipsToBounds { false };
    bool m_userInteractionEnabled { true };
    bool m_directionSet { false };
    LayoutDirection m_layoutDirection { LayoutDirection::LeftToRight };
    std::string m_accessibilityLabel;
    std::string m_accessibleGroupName;
    std::vector<std::unique_ptr<View>> m_subviews;
    View* m_superview { nullptr };
    Window* m_window { nullptr }; // set on a window's root view only
};

}
