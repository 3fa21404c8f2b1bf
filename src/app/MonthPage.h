#pragma once

#include "app/MonthTable.h"
#include "ui/views/View.h"

namespace tamril {

// A month's table on an A4 page, in points, read right to left: the city and the month at the
// top right, then one row a day with its weekday, its Gregorian date and the six times.
class MonthPage : public ui::View {
public:
    explicit MonthPage(const MonthTable& table);
    const char* className() const override { return "MonthPage"; }

    static constexpr float width = 595;
    static constexpr float height = 842;
    static constexpr float margin = 40;
    static constexpr float tableTop = 130;
    static constexpr float rowHeight = 21;
    // The columns from the right edge: the day, the Gregorian date, then times 1 to 6.
    static constexpr float dayColumn = 80;
    static constexpr float dateColumn = 55;
    static constexpr float timeColumn = 63;
};

}
