#pragma once

#include "ui/graphics/Color.h"

#include <array>
#include <cstddef>

namespace tamril::ui {

// The colours of the toolkit and the screens, by what they colour. A control keeps a role, not
// the colour (Color::of), and the painter resolves it against the scheme shown at that moment,
// so switching the scheme needs only a repaint.
enum class StyleColor : std::uint8_t {
    None, // a colour given as it is
    // Behind everything: the window's edges, the layers, a page's letterbox.
    WindowBackground,
    // A plain screen and a plain list.
    ScreenBackground,
    Text,
    SecondaryText, // the city list's other rows
    DetailText,    // a row's value
    Placeholder,
    SelectedText, // on a chosen row, a pressed button
    Link,
    Caret,
    TextSelection,
    FocusRing,
    ScrollIndicator,
    // Grouped lists: the screen behind the groups, its stripes, the groups, their borders.
    GroupedBackground,
    GroupedStripe,
    GroupedCell,
    GroupedBorder,
    GroupedHeaderText,
    GroupedHeaderShadow,
    Separator,
    PlainHeaderTop,
    PlainHeaderBottom,
    PlainHeaderText,
    PlainHeaderShadow,
    // Rows.
    SelectedRowTop,
    SelectedRowBottom,
    GraySelectedRowTop,
    GraySelectedRowBottom,
    Chevron,
    DeleteControl,
    DeleteControlMark,
    DeleteConfirmation,
    DeleteConfirmationBorder,
    DeleteConfirmationText,
    ReorderGrip,
    LiftedRow,
    LiftedRowShadow,
    // Navigation bars and their buttons.
    BarTop,
    BarBottom,
    BarHighlight,
    BarBottomLine,
    BlackBarTop,
    BlackBarBottom,
    BlackBarHighlight,
    BarTitle,
    BarTitleShadow,
    BarButtonTitle,
    BarButtonTitleShadow,
    BarButton,
    BarButtonPressed,
    BarButtonBorder,
    BlackBarButton,
    BlackBarButtonPressed,
    BlackBarButtonBorder,
    DoneButton,
    DoneButtonPressed,
    DoneButtonBorder,
    // The tab bar.
    TabBarTop,
    TabBarMiddle,
    TabBarBottom,
    TabBarHighlight,
    TabSelected,
    TabIcon,
    TabIconSelected,
    TabTitle,
    TabTitleSelected,
    // Controls.
    SwitchOn,
    SwitchOff,
    SwitchBorder,
    SwitchKnobTop,
    SwitchKnobBottom,
    SwitchKnobBorder,
    SliderTrack,
    SliderFill,
    SliderBorder,
    SliderThumb,
    SliderThumbPressed,
    SliderThumbBorder,
    DisabledVeil,
    ButtonTitle,
    ButtonFace,
    ButtonFacePressed,
    ButtonBorder,
    ButtonPressedShade,
    InfoButtonLight,
    InfoButtonDark,
    InfoButtonGlow,
    DisclosureButton,
    DisclosureButtonMark,
    // The search bar.
    SearchBarTop,
    SearchBarBottom,
    SearchBarLine,
    SearchField,
    SearchFieldBorder,
    SearchFieldText,
    SearchIcon,
    SearchPlaceholder,
    SearchCancelTop,
    SearchCancelBottom,
    SearchCancelBorder,
    SearchCancelTitle,
    // Alerts.
    AlertDim,
    AlertPanel,
    AlertShineTop,
    AlertShineBottom,
    AlertBorder,
    AlertText,
    AlertTextShadow,
    AlertButton,
    AlertButtonDefault,
    AlertButtonPressed,
    AlertButtonBorder,
    // The city pages and the main screen: a picture of their own, the same in both schemes.
    PageText,
    PageTextShadow,
    PageBand,
    PageBandBorder,
    PageDot,
    PageDotCurrent,
    PageButton,
    PageButtonBackground,
    // The month screen and the month's printed page.
    MonthBar,
    MonthBarText,
    MonthHeadings,
    MonthHeadingText,
    MonthPaper,
    MonthInk,
    MonthMuted,
    MonthHeaderBand,
    MonthEvenRow,
    MonthFriday,
    MonthToday,
    MonthRamadan,
    MonthRamadanBar,
    // The status bar above the screens.
    StatusBar,
    StatusBarText,
    Count
};

enum class ColorScheme { Light, Dark };

// microui's default_style, for this toolkit: one table of colours and metrics, light and dark.
struct Style {
    std::array<Color, static_cast<std::size_t>(StyleColor::Count)> colors {};

    // Metrics, in points; the same in both schemes.
    float rowHeight { 44 };
    float cellMargin { 10 };
    float cellEditingIndent { 32 };
    float cellAccessoryWidth { 20 };
    float cellReorderWidth { 40 };
    float cellConfirmationWidth { 64 }; // the "حذف" button
    float cellConfirmationMargin { 8 };
    float groupInset { 10 };
    float groupRadius { 10 };
    float plainHeaderHeight { 22 };
    float barHeight { 44 };
    float barButtonHeight { 30 };
    float barButtonMargin { 5 };
    float barButtonPadding { 10 };
    float barButtonRadius { 5 };
    float backArrow { 9 }; // the pointed end of the back button
    float tabBarHeight { 49 };
    float switchRadius { 6 };
    float sliderTrackHeight { 9 };
    float searchFieldHeight { 30 };
    float searchMargin { 6 };
    float focusRingWidth { 3 };
    float focusRingRadius { 5 };
    float alertRadius { 10 };
    float alertButtonRadius { 6 };
    std::uint8_t disabledAlpha { 110 }; // of 255: a bar button, a tab that cannot be pressed

    Color color(StyleColor role) const { return colors[static_cast<std::size_t>(role)]; }

    static const Style& light();
    static const Style& dark();
    static const Style& forScheme(ColorScheme scheme) { return scheme == ColorScheme::Dark ? dark() : light(); }

    // The scheme shown; the host follows the desktop's, a screenshot takes the one asked for.
    static ColorScheme scheme();
    static void setScheme(ColorScheme scheme);
    static const Style& current() { return forScheme(scheme()); }
};

// The name a command line and a dump use: "light", "dark".
const char* toString(ColorScheme scheme);

}
