#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/Label.h"
#include <compare>
#include <string>
#include <vector>

namespace tamril::ui {

struct IndexPath {
    int section { 0 };
    int row { 0 };
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default; // section, then row
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class CellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class CellAccessory { None = 0, DisclosureIndicator = 1 };
enum class CellSelectionStyle { None = 0, Blue = 1, Gray = 2 };
enum class EditingStyle { None = 0, Delete = 1, Insert = 2 };
enum class RowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5 };

// A row of a table. Its own two subviews, the text label and the detail label, come first;
// controls a screen adds come after them.
class TableViewCell : public View {
public:
    explicit TableViewCell(CellStyle style = CellStyle::Default, std::string reuseIdentifier = {});
    const char* className() const override { return "TableViewCell"; }

    CellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    Label& textLabel() { return *m_textLabel; }
    Label& detailTextLabel() { return *m_detailTextLabel; }
    CellAccessory accessoryType() const { return m_accessory; }
    void setAccessoryType(CellAccessory accessory);
    CellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(CellSelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);

    // Set by the table: editing shows a delete control on the leading side (the left, or the
    // right in a row read right to left) and, where the row can move, a reorder handle on the
    // trailing side; the labels move over to make room.
    bool isEditing() const { return m_editing; }
    EditingStyle editingStyle() const { return m_editingStyle; }
    bool showsReorderControl() const { return m_showsReorderControl; }
    void setEditing(bool editing, EditingStyle style, bool showsReorderControl);
    bool showsDeleteConfirmation() const { return m_showsDeleteConfirmation; }
    void setShowsDeleteConfirmation(bool shows);
    Rect deleteControlFrame() const;       // the round minus, leading
    Rect deleteConfirmationFrame() const;  // the "حذف" button, trailing
    Rect reorderControlFrame() const;      // the grip, trailing

    // Two of the screen's controls that read as one phrase, as they stand left to right (a number
    // and its unit): in a row read right to left the phrase moves as a block, its parts keeping
    // their order and alignment. Their frames as given now, for a left-to-right row, before the
    // row is shown.
    void readAsOne(View& first, View& second);

    void layoutSubviews() override;
    void didMoveToWindow() override;
    void layoutDirectionDidChange() override;
    // Named by its labels' texts, right to left as they stand; its controls are elements of
    // their own inside it.
    AccessibleInfo accessibleInfo() const override;
    void paint(Painter&) const override;
    std::string describe() const override;

private:
    CellStyle m_style;
    std::string m_reuseIdentifier;
    Label* m_textLabel { nullptr };
    Label* m_detailTextLabel { nullptr };
    CellAccessory m_accessory { CellAccessory::None };
    CellSelectionStyle m_selectionStyle { CellSelectionStyle::Blue };
    bool m_selected { false };
    bool m_editing { false };
    EditingStyle m_editingStyle { EditingStyle::None };
    bool m_showsReorderControl { false };
    bool m_showsDeleteConfirmation { false };
    // How the screen's controls stand now: mirrored about this width, or as given.
    bool m_placedRightToLeft { false };
    float m_placedWidth { 0 };
    struct Phrase {
        View* parts[2];
        Rect given[2];
    };
    std::vector<Phrase> m_phrases;

    void layoutLabels(); // the two labels, where the row's editing controls leave room
    void placePhrases();
};

}
