#pragma once

#include "ui/Geometry.h"
#include <string>

namespace tamril::ui {

// What a screen reader is told of a view or of a part a view draws itself. The host maps the
// roles to its platform's; a view of role None is no element, its subviews stand in its place.
enum class AccessibleRole { None, Label, Button, CheckBox, Slider, TextField, Table, Cell, PageTabList, PageTab, Alert };

enum class AccessibleAction { Press, Increment, Decrement };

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
    float minimum { 0 };   // sliders
    float maximum { 0 };
    float current { 0 };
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
