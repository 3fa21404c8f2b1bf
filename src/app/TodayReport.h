#pragma once

#include <string>
#include <string_view>

namespace tamril {

class CustomUIImageView;

// What `tamril today` prints: for each page of the main screen, in page order, the texts its
// labels show under the headings of the eight times. Built from the real pages, so the report
// and the screen cannot disagree.
class TodayReport {
public:
    static std::string text(bool latinDigits = false);
    // One page's lines: the city, the Ramadan day if any, the date and the eight times under
    // their headings. Ctrl+C on the main screen copies the shown page's.
    static std::string pageText(const CustomUIImageView& page, bool latinDigits = false);

    static constexpr const char* noCitySelected = "هیچ شهری انتخاب نشده است (no city selected)";
    static const char* heading(int k); // k = 1..8
    // Arabic-Indic digits (U+0660 to U+0669) back to 0 to 9.
    static std::string toLatinDigits(std::string_view text);
};

}
