#pragma once

#include "ui/accessibility/AccessibleTree.h"
#include "ui/views/Window.h"
#include <QAccessible>
#include <map>
#include <utility>

namespace tamril::ui::qt {

class QtWindow;

// The view tree as Qt's accessibility sees it, and through Qt the desktop's screen readers
// (AT-SPI on Linux): an interface for the window, one for each element of AccessibleTree, made
// when first asked for and dropped once its element has left the screen. The focus moving, a
// value changing and a new screen are announced as Qt's accessibility events.
class QtAccessibility final : public WindowObserver {
public:
    explicit QtAccessibility(QtWindow& window);
    ~QtAccessibility() override;

    QtWindow& window() const { return m_window; }
    const AccessibleTree& tree() const { return m_tree; }
    // The element's interface, made on first use.
    QAccessibleInterface* interfaceFor(const AccessibleTree::Element& element);
    QAccessibleInterface* windowInterface() const;
    QRect screenRect(const Rect& windowPoints) const;

    // After each frame: a new screen is announced, interfaces of elements gone are dropped.
    void sync();
    void focusChanged() override;
    void valueChanged(View& view) override;

    // Makes Qt ask this backend for a QtWindow's interface; once a process.
    static void installFactory();

private:
    QtWindow& m_window;
    AccessibleTree m_tree;
    std::map<std::pair<const View*, int>, QAccessible::Id> m_interfaces;
    std::vector<const View*> m_shownScreen;
};

}
