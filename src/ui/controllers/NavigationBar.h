#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/NavigationItem.h"
#include "ui/views/View.h"
#include <functional>
#include <vector>

namespace tamril::ui {

enum class BarStyle { Default = 0, Black = 1 };

// The bar at the top of a navigation controller: the top controller's title, its bar buttons,
// and a back button when there is a controller to go back to.
class NavigationBar : public View {
public:
    explicit NavigationBar(Rect frame = { 0, 0, 320, 44 });
    const char* className() const override { return "NavigationBar"; }

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    void show(NavigationItem* item, std::string backTitle); // what to show now
    NavigationItem* item() const { return m_item; }
    const std::string& backTitle() const { return m_backTitle; }
    // The left item's button (or the back button) and the right item's: on a bar read right to
    // left they change sides, as the items are the leading and the trailing one.
    Rect leftButtonFrame() const;
    Rect rightButtonFrame() const;
    std::function<void()> onBack;

    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override;
    // The shown buttons, right to left as the screens read: a stop and a part each.
    int focusStops() const override { return static_cast<int>(shownButtons().size()); }
    Rect focusRect(int stop) const override;
    bool focusKey(int stop, Key key) override;
    // The title (the screen's name, read first; no stop), then every button, a disabled one too.
    int accessibleParts() const override;
    int accessiblePartOfStop(int stop) const override;
    bool accessibleAction(int part, AccessibleAction action) override;
    AccessibleInfo accessiblePart(int part) const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::vector<int> shownButtons() const;   // enabled: -1 the left item, 1 the right item
    std::vector<int> presentButtons() const; // enabled or not
    bool hasTitlePart() const;
    void press(int side);                  // what a tap on the button does

    BarStyle m_barStyle { BarStyle::Default };
    NavigationItem* m_item { nullptr };
    std::string m_backTitle;
    int m_pressed { 0 }; // -1 left, 1 right
};

}
