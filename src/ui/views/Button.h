#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/Control.h"

namespace tamril::ui {

enum class ButtonType { Custom = 0, RoundedRect = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4 };

// Sends TouchUpInside when a touch that began on it ends on it.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::RoundedRect, Rect frame = {});
    const char* className() const override { return "Button"; }

    ButtonType buttonType() const { return m_type; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    Color titleColor() const { return m_titleColor; }
    void setTitleColor(Color color);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    // Info buttons answer touches a little outside their small frame, as a finger needs.
    bool pointInside(Point point) const override;

    bool touchBegan(const Touch&) override;
    void touchMoved(const Touch&) override;
    void touchEnded(const Touch&) override;
    void touchCancelled() override;
    AccessibleInfo accessibleInfo() const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    ButtonType m_type;
    std::string m_title;
    Color m_titleColor { Color::of(StyleColor::ButtonTitle) };
    Font m_font { "Helvetica-Bold", 15 };
};

}
