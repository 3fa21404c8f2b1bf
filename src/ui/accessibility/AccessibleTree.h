#pragma once

#include "ui/views/Accessibility.h"
#include <optional>
#include <vector>

namespace tamril::ui {

class View;
class Window;

// The shown screen as a screen reader walks it: elements are the views whose role is not None
// and the parts views draw themselves. Read afresh on every question, so it never holds on to a
// view that is gone.
class AccessibleTree {
public:
    struct Element {
        View* view { nullptr };
        int part { -1 }; // -1: the view itself
        friend bool operator==(const Element&, const Element&) = default;
    };

    explicit AccessibleTree(Window& window)
        : m_window(window)
    {
    }

    // Below an element, or below the window for none: in the order a sighted user reads them.
    std::vector<Element> children(std::optional<Element> parent = {}) const;
    // Nothing for an element right below the window.
    std::optional<Element> parent(const Element& element) const;
    // Whether the element is still on the shown screen.
    bool isShown(const Element& element) const;
    // With the frame in window points; a control with no name of its own takes its cell's, a
    // field outside a cell its placeholder.
    AccessibleInfo info(const Element& element) const;
    bool isFocused(const Element& element) const;
    bool perform(const Element& element, AccessibleAction action) const;
    // The element the keyboard focus is on.
    std::optional<Element> focused() const;

private:
    void collect(View& view, std::vector<Element>& out) const;
    View* screen() const;

    Window& m_window;
};

}
