/*
 * Builds the light and the dark colour table once each and turns a role into the plain colour to
 * paint. make() fills a table from pairs of role and colour; dark starts as a copy of light and
 * replaces just the roles it lists. One process-wide value says which scheme is shown, and
 * Color::resolved() reads it whenever it is given a role, which is why a control that keeps a role
 * follows a switch without being told. Table entries are themselves plain colours, so one lookup
 * is enough.
 */
#include "ui/graphics/Style.h"

#include <atomic>
#include <initializer_list>
#include <utility>

namespace tamril::ui {

namespace {

using S = StyleColor;

// Without a base, the roles left out stay opaque black, the default Color, and the metrics keep
// Style's defaults. With a base both come from it, so a table needs to list only what differs. The
// base is copied, not kept.
Style make(std::initializer_list<std::pair<StyleColor, Color>> colors, const Style* base = nullptr)
{
    Style style = base ? *base : Style {};
    // The role's number is the index, so the order of the pairs is free. A role listed twice ends
    // with its last colour. Count is the size of the array and must not be listed, as its index is
    // one past the end.
    for (auto [role, color] : colors)
        style.colors[static_cast<std::size_t>(role)] = color;
    return style;
}

// The era's look that the screens were drawn for.
Style makeLight()
{
    // Lists every role between None and Count. A new StyleColor needs an entry here, or it paints
    // opaque black in light, and in dark too unless makeDark() lists it. Entries give four
    // numbers, so their own role stays None and they count as plain colours. An alpha under 255
    // belongs to the role, such as 110 for AlertDim, and the alpha given to Color::of scales it
    // further.
    return make({
    { S::WindowBackground, { 0, 0, 0, 255 } },
    { S::ScreenBackground, { 255, 255, 255, 255 } },
    { S::Text, { 0, 0, 0, 255 } },
    { S::SecondaryText, { 128, 128, 128, 255 } },
    { S::DetailText, { 56, 84, 135, 255 } },
    { S::Placeholder, { 179, 179, 179, 255 } },
    { S::SelectedText, { 255, 255, 255, 255 } },
    { S::Link, { 36, 112, 216, 255 } },
    { S::Caret, { 66, 107, 242, 255 } },
    { S::TextSelection, { 181, 213, 255, 255 } },
    { S::FocusRing, { 66, 107, 242, 220 } },
    { S::ScrollIndicator, { 0, 0, 0, 120 } },
    { S::GroupedBackground, { 197, 204, 212, 255 } },
    { S::GroupedStripe, { 203, 210, 218, 255 } },
    { S::GroupedCell, { 255, 255, 255, 255 } },
    { S::GroupedBorder, { 171, 171, 171, 255 } },
    { S::GroupedHeaderText, { 76, 86, 108, 255 } },
    { S::GroupedHeaderShadow, { 255, 255, 255, 255 } },
    { S::Separator, { 224, 224, 224, 255 } },
    { S::PlainHeaderTop, { 144, 159, 170, 255 } },
    { S::PlainHeaderBottom, { 184, 193, 200, 255 } },
    { S::PlainHeaderText, { 255, 255, 255, 255 } },
    { S::PlainHeaderShadow, { 80, 90, 100, 255 } },
    { S::SelectedRowTop, { 5, 140, 245, 255 } },
    { S::SelectedRowBottom, { 1, 93, 230, 255 } },
    { S::GraySelectedRowTop, { 182, 182, 182, 255 } },
    { S::GraySelectedRowBottom, { 130, 130, 130, 255 } },
    { S::Chevron, { 128, 128, 128, 255 } },
    { S::DeleteControl, { 222, 34, 34, 255 } },
    { S::DeleteControlMark, { 255, 255, 255, 255 } },
    { S::DeleteConfirmation, { 200, 24, 24, 255 } },
    { S::DeleteConfirmationBorder, { 130, 10, 10, 255 } },
    { S::DeleteConfirmationText, { 255, 255, 255, 255 } },
    { S::ReorderGrip, { 150, 150, 150, 255 } },
    { S::LiftedRow, { 255, 255, 255, 235 } },
    { S::LiftedRowShadow, { 0, 0, 0, 60 } },
    { S::BarTop, { 178, 191, 208, 255 } },
    { S::BarBottom, { 110, 133, 164, 255 } },
    { S::BarHighlight, { 210, 218, 228, 255 } },
    { S::BarBottomLine, { 0, 0, 0, 255 } },
    { S::BlackBarTop, { 66, 66, 66, 255 } },
    { S::BlackBarBottom, { 8, 8, 8, 255 } },
    { S::BlackBarHighlight, { 100, 100, 100, 255 } },
    { S::BarTitle, { 255, 255, 255, 255 } },
    { S::BarTitleShadow, { 0, 0, 0, 160 } },
    { S::BarButtonTitle, { 255, 255, 255, 255 } },
    { S::BarButtonTitleShadow, { 0, 0, 0, 120 } },
    { S::BarButton, { 92, 118, 156, 255 } },
    { S::BarButtonPressed, { 62, 84, 118, 255 } },
    { S::BarButtonBorder, { 56, 76, 108, 255 } },
    { S::BlackBarButton, { 52, 52, 52, 255 } },
    { S::BlackBarButtonPressed, { 20, 20, 20, 255 } },
    { S::BlackBarButtonBorder, { 12, 12, 12, 255 } },
    { S::DoneButton, { 40, 98, 210, 255 } },
    { S::DoneButtonPressed, { 25, 66, 150, 255 } },
    { S::DoneButtonBorder, { 18, 48, 120, 255 } },
    { S::TabBarTop, { 58, 58, 58, 255 } },
    { S::TabBarMiddle, { 30, 30, 30, 255 } },
    { S::TabBarBottom, { 8, 8, 8, 255 } },
    { S::TabBarHighlight, { 90, 90, 90, 255 } },
    { S::TabSelected, { 255, 255, 255, 38 } },
    { S::TabIcon, { 150, 150, 150, 255 } },
    { S::TabIconSelected, { 84, 170, 255, 255 } },
    { S::TabTitle, { 160, 160, 160, 255 } },
    { S::TabTitleSelected, { 255, 255, 255, 255 } },
    { S::SwitchOn, { 0, 114, 234, 255 } },
    { S::SwitchOff, { 238, 238, 238, 255 } },
    { S::SwitchBorder, { 140, 140, 140, 255 } },
    { S::SwitchKnobTop, { 252, 252, 252, 255 } },
    { S::SwitchKnobBottom, { 214, 214, 214, 255 } },
    { S::SwitchKnobBorder, { 150, 150, 150, 255 } },
    { S::SliderTrack, { 250, 250, 250, 255 } },
    { S::SliderFill, { 41, 117, 230, 255 } },
    { S::SliderBorder, { 120, 120, 120, 255 } },
    { S::SliderThumb, { 248, 248, 248, 255 } },
    { S::SliderThumbPressed, { 225, 225, 225, 255 } },
    { S::SliderThumbBorder, { 130, 130, 130, 255 } },
    { S::DisabledVeil, { 255, 255, 255, 255 } },
    { S::ButtonTitle, { 50, 79, 133, 255 } },
    { S::ButtonFace, { 255, 255, 255, 255 } },
    { S::ButtonFacePressed, { 25, 111, 228, 255 } },
    { S::ButtonBorder, { 150, 150, 150, 255 } },
    { S::ButtonPressedShade, { 0, 0, 0, 50 } },
    { S::InfoButtonLight, { 255, 255, 255, 255 } },
    { S::InfoButtonDark, { 85, 85, 85, 255 } },
    { S::InfoButtonGlow, { 255, 255, 255, 90 } },
    { S::DisclosureButton, { 36, 112, 216, 255 } },
    { S::DisclosureButtonMark, { 255, 255, 255, 255 } },
    { S::SearchBarTop, { 183, 194, 206, 255 } },
    { S::SearchBarBottom, { 135, 150, 168, 255 } },
    { S::SearchBarLine, { 45, 55, 65, 255 } },
    { S::SearchField, { 255, 255, 255, 255 } },
    { S::SearchFieldBorder, { 110, 122, 136, 255 } },
    { S::SearchFieldText, { 0, 0, 0, 255 } },
    { S::SearchIcon, { 128, 128, 128, 255 } },
    { S::SearchPlaceholder, { 160, 160, 160, 255 } },
    { S::SearchCancelTop, { 141, 156, 176, 255 } },
    { S::SearchCancelBottom, { 92, 110, 134, 255 } },
    { S::SearchCancelBorder, { 60, 74, 92, 255 } },
    { S::SearchCancelTitle, { 255, 255, 255, 255 } },
    { S::AlertDim, { 0, 0, 0, 110 } },
    { S::AlertPanel, { 18, 38, 96, 225 } },
    { S::AlertShineTop, { 255, 255, 255, 80 } },
    { S::AlertShineBottom, { 255, 255, 255, 12 } },
    { S::AlertBorder, { 232, 236, 246, 235 } },
    { S::AlertText, { 255, 255, 255, 255 } },
    { S::AlertTextShadow, { 0, 0, 0, 150 } },
    { S::AlertButton, { 255, 255, 255, 45 } },
    { S::AlertButtonDefault, { 255, 255, 255, 70 } },
    { S::AlertButtonPressed, { 255, 255, 255, 100 } },
    { S::AlertButtonBorder, { 255, 255, 255, 150 } },
    { S::PageText, { 255, 255, 255, 255 } },
    { S::PageTextShadow, { 0, 0, 0, 255 } },
    { S::PageBand, { 255, 255, 255, 46 } },
    { S::PageBandBorder, { 255, 214, 140, 150 } },
    { S::PageDot, { 255, 255, 255, 77 } },
    { S::PageDotCurrent, { 255, 255, 255, 255 } },
    { S::PageButton, { 255, 255, 255, 255 } },
    { S::PageButtonBackground, { 255, 255, 255, 38 } },
    { S::MonthBar, { 28, 40, 74, 255 } },
    { S::MonthBarText, { 255, 255, 255, 255 } },
    { S::MonthHeadings, { 233, 235, 240, 255 } },
    { S::MonthHeadingText, { 60, 60, 67, 255 } },
    { S::MonthPaper, { 255, 255, 255, 255 } },
    { S::MonthInk, { 34, 40, 58, 255 } },
    { S::MonthMuted, { 96, 104, 124, 255 } },
    { S::MonthHeaderBand, { 36, 52, 92, 255 } },
    { S::MonthEvenRow, { 236, 240, 247, 255 } },
    { S::MonthFriday, { 168, 40, 40, 255 } },
    { S::MonthToday, { 255, 236, 179, 255 } },
    { S::MonthRamadan, { 226, 242, 229, 255 } },
    { S::MonthRamadanBar, { 46, 139, 87, 255 } },
    { S::StatusBar, { 0, 0, 0, 255 } },
    { S::StatusBarText, { 255, 255, 255, 255 } },
    });
}

// Dark: near-black screens, raised dark groups, light text at a contrast of 13:1 or more, the
// gray rows, values and links at 6:1 or more, the blue made lighter so it still reads on the dark. The bars,
// the tab bar, the alerts' glass and the city pages were dark already and stay as they are.
Style makeDark()
{
    // What is not listed here comes from the light table: BarTitle and MonthPaper stay white in
    // dark as well. A change to such a role in makeLight() therefore shows in both schemes, while
    // a change to a listed one, such as Text, leaves dark alone. The base brings the metrics too.
    // ButtonPressedShade turns from black at alpha 50 to white at alpha 40, because black would
    // hardly show on a button face of 44, 44, 50.
    return make(
    {
        { S::ScreenBackground, { 18, 18, 20, 255 } },
        { S::Text, { 236, 236, 240, 255 } },
        { S::SecondaryText, { 164, 164, 172, 255 } },
        { S::DetailText, { 128, 170, 240, 255 } },
        { S::Placeholder, { 112, 112, 120, 255 } },
        { S::Link, { 100, 166, 255, 255 } },
        { S::Caret, { 120, 160, 255, 255 } },
        { S::TextSelection, { 40, 72, 130, 255 } },
        { S::FocusRing, { 110, 160, 255, 235 } },
        { S::ScrollIndicator, { 255, 255, 255, 120 } },
        { S::GroupedBackground, { 8, 8, 10, 255 } },
        { S::GroupedStripe, { 14, 14, 17, 255 } },
        { S::GroupedCell, { 36, 36, 40, 255 } },
        { S::GroupedBorder, { 62, 62, 68, 255 } },
        { S::GroupedHeaderText, { 160, 168, 186, 255 } },
        { S::GroupedHeaderShadow, { 0, 0, 0, 255 } },
        { S::Separator, { 54, 54, 58, 255 } },
        { S::PlainHeaderTop, { 56, 62, 72, 255 } },
        { S::PlainHeaderBottom, { 40, 44, 52, 255 } },
        { S::PlainHeaderShadow, { 0, 0, 0, 255 } },
        { S::Chevron, { 120, 120, 128, 255 } },
        { S::ReorderGrip, { 120, 120, 128, 255 } },
        { S::LiftedRow, { 48, 48, 54, 235 } },
        { S::LiftedRowShadow, { 0, 0, 0, 140 } },
        { S::BarTop, { 62, 66, 76, 255 } },
        { S::BarBottom, { 30, 32, 38, 255 } },
        { S::BarHighlight, { 92, 96, 106, 255 } },
        { S::BarButton, { 70, 74, 84, 255 } },
        { S::BarButtonPressed, { 40, 42, 48, 255 } },
        { S::BarButtonBorder, { 16, 16, 20, 255 } },
        { S::DoneButton, { 20, 110, 230, 255 } },
        { S::SwitchOn, { 20, 122, 250, 255 } },
        { S::SwitchOff, { 58, 58, 64, 255 } },
        { S::SwitchBorder, { 90, 90, 98, 255 } },
        { S::SwitchKnobTop, { 236, 236, 240, 255 } },
        { S::SwitchKnobBottom, { 188, 188, 196, 255 } },
        { S::SwitchKnobBorder, { 70, 70, 78, 255 } },
        { S::SliderTrack, { 70, 70, 78, 255 } },
        { S::SliderFill, { 20, 122, 250, 255 } },
        { S::SliderBorder, { 96, 96, 104, 255 } },
        { S::SliderThumb, { 230, 230, 236, 255 } },
        { S::SliderThumbPressed, { 196, 196, 204, 255 } },
        { S::SliderThumbBorder, { 60, 60, 66, 255 } },
        { S::DisabledVeil, { 0, 0, 0, 255 } },
        { S::ButtonTitle, { 128, 170, 240, 255 } },
        { S::ButtonFace, { 44, 44, 50, 255 } },
        { S::ButtonBorder, { 84, 84, 92, 255 } },
        { S::ButtonPressedShade, { 255, 255, 255, 40 } },
        { S::InfoButtonDark, { 200, 200, 206, 255 } },
        { S::SearchBarTop, { 58, 62, 72, 255 } },
        { S::SearchBarBottom, { 32, 34, 40, 255 } },
        { S::SearchBarLine, { 0, 0, 0, 255 } },
        { S::SearchField, { 24, 24, 28, 255 } },
        { S::SearchFieldBorder, { 14, 14, 18, 255 } },
        { S::SearchFieldText, { 236, 236, 240, 255 } },
        { S::SearchIcon, { 150, 150, 158, 255 } },
        { S::SearchPlaceholder, { 112, 112, 120, 255 } },
        { S::SearchCancelTop, { 84, 88, 98, 255 } },
        { S::SearchCancelBottom, { 56, 58, 66, 255 } },
        { S::SearchCancelBorder, { 16, 16, 20, 255 } },
        { S::AlertPanel, { 40, 42, 52, 240 } },
        { S::AlertBorder, { 120, 124, 136, 235 } },
    },
    &Style::light());
}

// Light until setScheme() is called. Atomic, so one thread may read it while another sets it
// without a data race.
std::atomic<ColorScheme> shown { ColorScheme::Light };

}

const Style& Style::light()
{
    // Built on the first call, and only once even if several threads make that call together.
    // Being local, it is also ready for a static of another source file that asks for it during
    // start-up.
    static const Style style = makeLight();
    return style;
}

const Style& Style::dark()
{
    // The first call also builds the light table, since makeDark() copies it. Light never asks for
    // dark, so the two initialisations cannot wait on each other.
    static const Style style = makeDark();
    return style;
}
// Relaxed order is enough: the value stands alone, and the tables are guarded by their own
// initialisation, not by this load.
ColorScheme Style::scheme() { return shown.load(std::memory_order_relaxed); }
// Only stores the value; what is on screen keeps its old colours until it is painted again.
void Style::setScheme(ColorScheme scheme) { shown.store(scheme, std::memory_order_relaxed); }

// Whatever is not Dark reads as light, the same choice forScheme() makes.
const char* toString(ColorScheme scheme) { return scheme == ColorScheme::Dark ? "dark" : "light"; }

Color Color::resolved() const
{
    if (!isDynamic())
        return *this;
    // The r, g and b kept beside a role are ignored. The colour found has no role, so resolving
    // the result again changes nothing.
    Color color = Style::current().color(role);
    // The two alphas multiply as parts of 255: LiftedRow has 235, and with a = 128 that gives 235
    // * 128 / 255 = 117, the fraction dropped. The product is worked out in int, so it does not
    // overflow a byte; 255 leaves the table's alpha as it is and 0 makes any role clear.
    color.a = static_cast<std::uint8_t>(color.a * a / 255);
    return color;
}

}
