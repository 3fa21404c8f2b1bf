/*
 * Lays out a month's table as labels and coloured bands at fixed places on one page, all of it in
 * the constructor. The frames of the headings and of the day rows come from the same function,
 * cell, which keeps the columns in line. Bands are added before the labels that stand on them. The
 * table is only read during construction, and the labels receive finished text.
 */
#include "app/MonthPage.h"

#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "ui/graphics/Style.h"
#include "ui/views/Label.h"

#include <cstdio>
#include <memory>

namespace tamril {

namespace {

constexpr ui::Color ink = ui::Color::of(ui::StyleColor::MonthInk);
constexpr ui::Color muted = ui::Color::of(ui::StyleColor::MonthMuted);
constexpr ui::Color headerBand = ui::Color::of(ui::StyleColor::MonthHeaderBand);
constexpr ui::Color evenRow = ui::Color::of(ui::StyleColor::MonthEvenRow);
constexpr ui::Color friday = ui::Color::of(ui::StyleColor::MonthFriday);
constexpr ui::Color paper = ui::Color::of(ui::StyleColor::MonthPaper);
constexpr ui::Color onBand = ui::Color::of(ui::StyleColor::MonthBarText);

constexpr const char* gregorianMonths[] = { "ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت",
    "سپتامبر", "اکتبر", "نوامبر", "دسامبر" };

// "۲۲ دسامبر", with the year when asked: words keep the order right to left, where Latin
// dashes between numbers would not.
std::string gregorianText(const CivilDate& date, bool withYear)
{
    // Adding 11 modulo 12 turns months 1 to 12 into indexes 0 to 11: December gives 23 % 12 = 11.
    // A month of 0 also gives 11 instead of an index before the array.
    std::string text = std::to_string(date.day) + " " + gregorianMonths[(date.month + 11) % 12];
    if (withYear)
        text += " " + std::to_string(date.year);
    return Utility::ConvertToPersian(text);
}

ui::Label& addLabel(ui::View& parent, ui::Rect frame, const std::string& text, ui::Font font, ui::Color color,
    ui::TextAlignment alignment = ui::TextAlignment::Center)
{
    auto label = std::make_unique<ui::Label>(frame, text);
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    // The reference is taken before the pointer is moved away, since label is null afterwards. The
    // object itself stays where it is, so the caller can go on adjusting it.
    auto& added = *label;
    parent.addSubview(std::move(label));
    return added;
}

void addBand(ui::View& parent, ui::Rect frame, ui::Color color)
{
    auto band = std::make_unique<ui::View>(frame);
    band->setBackgroundColor(color);
    parent.addSubview(std::move(band));
}

// Column c (0 the day, 1 the date, 2 to 7 the times), counted from the right edge.
ui::Rect cell(int column, float y)
{
    // The right edge is 595 - 40 = 555. Column 0 starts at 475, column 1 at 420, column 2 at 357
    // and column 7 at 42, just inside the left margin of 40. Widening a column moves all those to
    // its left, and there are only 2 points to spare.
    float right = MonthPage::width - MonthPage::margin;
    float x = right - MonthPage::dayColumn;
    float w = MonthPage::dayColumn;
    if (column >= 1) {
        x -= MonthPage::dateColumn;
        w = MonthPage::dateColumn;
    }
    if (column >= 2) {
        x -= MonthPage::timeColumn * static_cast<float>(column - 1);
        w = MonthPage::timeColumn;
    }
    return { x, y, w, MonthPage::rowHeight };
}

}

MonthPage::MonthPage(const MonthTable& table)
    : ui::View({ 0, 0, width, height })
{
    setBackgroundColor(paper);
    const float contentWidth = width - 2 * margin;
    addLabel(*this, { margin, 44, contentWidth, 40 }, table.city, ui::Font::boldSystemFont(28), ink,
        ui::TextAlignment::Right);
    std::string subtitle = "اوقات شرعی " + Utility::ConvertToPersian(table.title());
    // A table without days has no first and last date to show, and front and back may not be
    // called on it.
    if (!table.days.empty()) {
        subtitle += "،  " + gregorianText(table.days.front().gregorian, true) + " تا "
            + gregorianText(table.days.back().gregorian, true);
    }
    addLabel(*this, { margin, 86, contentWidth, 26 }, subtitle, { "Helvetica", 15 }, muted, ui::TextAlignment::Right);

    // The heading band is 4 points higher than a row, and its labels start 2 points down, which
    // centres them in it.
    addBand(*this, { margin, tableTop, contentWidth, rowHeight + 4 }, headerBand);
    addLabel(*this, cell(0, tableTop + 2), "روز", ui::Font::boldSystemFont(9), onBand);
    addLabel(*this, cell(1, tableTop + 2), "میلادی", ui::Font::boldSystemFont(9), onBand);
    for (int k = 1; k <= MonthTable::timeCount; ++k) {
        // «نیمه شب شرعی» is wider than its column at this size: smaller, never cut.
        auto& heading = addLabel(*this, cell(k + 1, tableTop + 2), MonthTable::heading(k), ui::Font::boldSystemFont(9),
            onBand);
        heading.setAdjustsFontSizeToFitWidth(true);
        heading.setMinimumFontSize(6);
    }

    // Rows start at 130 + 21 + 4 = 155, so 31 days end at 155 + 31 * 21 = 806 on a page 842 high.
    // A row height of 23 would already run off the page.
    float y = tableTop + rowHeight + 4;
    for (size_t i = 0; i < table.days.size(); ++i, y += rowHeight) {
        const auto& day = table.days[i];
        // The second, fourth and following even rows get a band; the others show the paper.
        if (i % 2 == 1)
            addBand(*this, { margin, y, contentWidth, rowHeight }, evenRow);
        char number[8];
        std::snprintf(number, sizeof number, "%02d", day.persian.day);
        // Friday colours the day and its times, while the Gregorian date stays muted.
        ui::Color dayColor = day.weekday == 6 ? friday : ink;
        ui::Rect dayCell = cell(0, y);
        // The text is aligned right, so a narrower cell with the same left edge moves it 6 points
        // in from the band's end.
        dayCell.width -= 6;
        addLabel(*this, dayCell, Utility::ConvertToPersian(number) + " " + DateTimePersian::weekdayName(day.weekday),
            { "Helvetica", 11 }, dayColor, ui::TextAlignment::Right);
        addLabel(*this, cell(1, y), gregorianText(day.gregorian, false), { "Helvetica", 10 }, muted);
        for (int k = 1; k <= MonthTable::timeCount; ++k) {
            // Time k is at index k - 1 of the array and in column k + 1 of the page, after the day
            // and the date.
            const auto& time = day.times[static_cast<size_t>(k - 1)];
            addLabel(*this, cell(k + 1, y), time.empty() ? "–" : Utility::ConvertToPersian(time), { "Helvetica", 11 },
                dayColor);
        }
    }
    // After the loop y is the bottom of the last row, where this thin line closes the table.
    addBand(*this, { margin, y, contentWidth, 1 }, headerBand);
}

}
