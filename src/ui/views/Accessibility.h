#pragma once

#include "ui/graphics/Geometry.h"
#include <string>
#include <vector>

namespace tamril::ui {

// What a screen reader is told of a view or of a part a view draws itself. The host maps the
// roles to its platform's; a view of role None is no element, its subviews stand in its place.
// Group: a view that holds others under one name (a city's page, a screen named by its title).
enum class AccessibleRole { None, Label, Button, CheckBox, Slider, TextField, Table, Cell, PageTabList, PageTab, Alert, Group };

// Delete and the moves: a row of a list being edited, as its controls and Alt+arrows do.
enum class AccessibleAction { Press, Increment, Decrement, Delete, MoveUp, MoveDown };

struct AccessibleInfo {
    AccessibleRole role { AccessibleRole::None };
    std::string name;
    std::string value;     // a field's text, a slider's number
    std::string description;
    Rect frame;            // in the view's own coordinates
    bool checkable { false };
    bool checked { false };
    bool selected { false };
    bool disabled { false };
    bool editable { false };
    bool offscreen { false }; // scrolled out of sight, still reachable
    std::vector<AccessibleAction> actions; // besides the role's own (a row's delete and moves)
    float minimum { 0 };   // sliders
    float maximum { 0 };
    float current { 0 };
    float step { 0 };      // a slider's arrow step
};

// A text on screen: a label named by what it says (or by the label set for it), no element
// while it says nothing.
inline AccessibleInfo textElement(const std::string& accessibilityLabel, const std::string& text, Rect frame)
{
    AccessibleInfo info;
    info.name = accessibilityLabel.empty() ? text : accessibilityLabel;
    if (!info.name.empty())
        info.role = AccessibleRole::Label;
    info.frame = frame;
    return info;
}

}
