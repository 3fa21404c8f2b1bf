#include "app/CustomUIImageView.h"

#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"

#include <memory>

namespace tamril {

namespace {

std::unique_ptr<ui::Label> makeLabel(ui::Rect frame, std::string text, ui::TextAlignment alignment, float fontSize,
    ui::Size shadowOffset)
{
    auto label = std::make_unique<ui::Label>(frame, std::move(text));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::white());
    label->setShadowColor(ui::Color::black());
    label->setShadowOffset(shadowOffset);
    label->setFont({ "Helvetica", fontSize });
    label->setTextAlignment(alignment);
    return label;
}

std::string valueOf(const Row& row, const std::string& column)
{
    auto found = row.find(column);
    return found == row.end() ? std::string() : found->second;
}

}

CustomUIImageView::CustomUIImageView(const Row& row, int index)
    : ui::ImageView({ pageWidth * static_cast<float>(index), 0, pageWidth, pageHeight }, "MainView.png")
{
    setBackgroundColor(ui::Color::black());
    addSubview(makeLabel({ 180, 58, 100, 40 }, valueOf(row, "Name"), ui::TextAlignment::Right, 30, { -1, 3 }));

    // The dates and the summer-time shift follow the moment the page is made, not the day of the
    // Row: a page made just after midnight shows the new day's dates.
    DateTimePersian d;
    addSubview(makeLabel({ 30, 45, 160, 40 }, Utility::ConvertToPersian(d.getHijriDate()), ui::TextAlignment::Left,
        20, { -1, 3 }));
    addSubview(makeLabel({ 30, 75, 160, 40 }, Utility::ConvertToPersian(d.getFullPersianDate()),
        ui::TextAlignment::Left, 20, { -1, 3 }));

    for (int k = 1; k <= timeCount; ++k) {
        // Times 7 and 8 are tomorrow's and the day after's as far as the shift goes: the
        // increase accumulates on purpose.
        if (k == 7 || k == 8)
            d.setDayOfYear(d.dayOfYear() + 1);
        auto time = d.formatHour(valueOf(row, "T" + std::to_string(k)));
        float y = 112 + 38 * static_cast<float>(k - 1);
        addSubview(makeLabel({ 35, y, 100, 40 }, Utility::ConvertToPersian(time), ui::TextAlignment::Left, 25,
            { -1, 2 }));
    }
}

}
