/*
 * Holds a title and up to two buttons, which it owns; changes go through setters that request a
 * redraw.
 */
#pragma once

#include "ui/views/BarButtonItem.h"
#include <memory>
#include <string>

namespace tamril::ui {

// What a navigation bar shows for a controller.
class NavigationItem {
public:
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    // Borrowed: null when unset, and dangling once the setter replaces the button.
    BarButtonItem* leftBarButtonItem() const { return m_left.get(); }
    void setLeftBarButtonItem(std::unique_ptr<BarButtonItem> item);
    BarButtonItem* rightBarButtonItem() const { return m_right.get(); }
    void setRightBarButtonItem(std::unique_ptr<BarButtonItem> item);

private:
    std::string m_title;
    std::unique_ptr<BarButtonItem> m_left;
    std::unique_ptr<BarButtonItem> m_right;
};

}
