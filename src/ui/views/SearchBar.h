#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/Button.h"
#include "ui/views/TextInput.h"

namespace tamril::ui {

class SearchBar;
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

// The search field with its Cancel button, 44 points high. Every change of the text (typing,
// deleting) tells the delegate.
class SearchBar : public TextInput {
public:
    explicit SearchBar(Rect frame = { 0, 0, 320, 44 });
    const char* className() const override { return "SearchBar"; }

    void setText(std::string text) { replaceText(std::move(text)); } // tells nobody
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows);
    // The Cancel button ("انصراف"), a subview of the bar.
    Button& cancelButton() { return *m_cancelButton; }
    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    void returnKey() override;
    bool cancelKey() override; // the Cancel button's doing
    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void layoutSubviews() override;
    void layoutDirectionDidChange() override { layoutSubviews(); }
    void paint(Painter&) const override;
    std::string describe() const override;

protected:
    void textDidChange() override;
    Rect textBox() const override;
    Font textFont() const override { return { "Helvetica", 14 }; }
    // The text starts at the leading edge, by the magnifier.
    TextAlignment textEdge() const override { return isRightToLeft() ? TextAlignment::Right : TextAlignment::Left; }
    const std::string& placeholderText() const override { return m_placeholder; }

private:
    Rect fieldFrame() const;

    std::string m_placeholder;
    bool m_showsCancelButton { true };
    Button* m_cancelButton { nullptr };
    SearchBarDelegate* m_delegate { nullptr };
};

}
