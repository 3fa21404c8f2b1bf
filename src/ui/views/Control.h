#pragma once

#include "ui/views/View.h"
#include <functional>
#include <utility>
#include <vector>

namespace tamril::ui {

enum class ControlEvent { TouchUpInside = 64, ValueChanged = 4096 };

// Target–action: a control calls the actions registered for an event, in the order added.
class Control : public View {
public:
    using View::View;
    using Action = std::function<void(Control& sender)>;

    void addTarget(Action action, ControlEvent event);
    void sendActions(ControlEvent event);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return m_highlighted; }

    View* hitTest(Point point) override; // a disabled control takes no touches
    // One stop while enabled; Return and Space do what a tap does (TouchUpInside).
    int focusStops() const override { return m_enabled ? 1 : 0; }
    bool focusKey(int stop, Key key) override;

protected:
    void setHighlighted(bool highlighted);

private:
    std::vector<std::pair<ControlEvent, Action>> m_actions;
    bool m_enabled { true };
    bool m_highlighted { false };
};

}
