#pragma once

#include "ui/views/ViewController.h"
#include <functional>
#include <vector>

namespace tamril::ui {

// The bar of tabs at the bottom; a disabled item takes no taps.
class TabBar : public View {
public:
    explicit TabBar(Rect frame = { 0, 411, 320, 49 });
    const char* className() const override { return "TabBar"; }

    void setItems(std::vector<TabBarItem*> items);
    const std::vector<TabBarItem*>& items() const { return m_items; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    Rect itemFrame(int index) const;
    std::function<void(int)> onSelect;

    int itemAt(Point point) const; // -1 outside every item

    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override;
    // A stop and a part for every item; Return and Space choose it.
    int focusStops() const override { return static_cast<int>(m_items.size()); }
    Rect focusRect(int index) const override { return itemFrame(index); }
    bool focusKey(int index, Key key) override;
    int accessibleParts() const override { return static_cast<int>(m_items.size()); }
    AccessibleInfo accessiblePart(int index) const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::vector<TabBarItem*> m_items;
    int m_selected { 0 };
    int m_pressed { -1 };
};

}
