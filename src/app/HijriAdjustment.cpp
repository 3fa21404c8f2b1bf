#include "app/HijriAdjustment.h"

#include "app/WholeSteps.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"

#include <algorithm>
#include <cmath>

namespace tamril {

namespace {

int clamped(int days)
{
    return std::clamp(days, DateTimePersian::minimumHijriAdjustment, DateTimePersian::maximumHijriAdjustment);
}

}

int HijriAdjustment::read(MyDB& db)
{
    // A setting that can't be read is the default (the failed read has been said).
    auto stored = db.ExecuteScaler("SELECT HijriAdjustment FROM tSetting").valueOr(std::nullopt);
    if (!stored || stored->empty())
        return DateTimePersian::defaultHijriAdjustment;
    return clamped(Utility::readInt(*stored));
}

std::string HijriAdjustment::updateStatement(int days)
{
    return "UPDATE tSetting SET HijriAdjustment = " + std::to_string(clamped(days));
}

std::string HijriAdjustment::shown(int days)
{
    return (days > 0 ? "+" : "") + std::to_string(days);
}

std::unique_ptr<ui::TableViewCell> HijriAdjustment::makeCell(int days, std::function<void(int)> changed)
{
    auto cell = std::make_unique<ui::TableViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->textLabel().setText("روز رمضان");

    // As the minutes rows have it: slider, the value at the right edge, its unit beside it.
    auto slider = std::make_unique<ui::Slider>(ui::Rect { 120, 13, 110, 23 });
    slider->setMinimumValue(static_cast<float>(DateTimePersian::minimumHijriAdjustment));
    slider->setMaximumValue(static_cast<float>(DateTimePersian::maximumHijriAdjustment));
    slider->setStep(1);
    slider->setAccessibilityLabel("روز رمضان"); // its value is its own, not the row's other texts
    slider->setValue(static_cast<float>(days));
    auto& sliderView = cell->add(std::move(slider));

    auto value = std::make_unique<ui::Label>(ui::Rect { 272, 13, 30, 15 }, Utility::ConvertToPersian(shown(days)));
    value->setFont({ "Helvetica", 18 });
    value->setTextAlignment(ui::TextAlignment::Center);
    auto& valueLabel = cell->add(std::move(value));

    auto unit = std::make_unique<ui::Label>(ui::Rect { 236, 11, 34, 20 }, "روز");
    unit->setFont({ "Helvetica", 15 });
    unit->setTextAlignment(ui::TextAlignment::Right);
    cell->readAsOne(cell->add(std::move(unit)), valueLabel);

    // Whole days only: the value follows the thumb and is heard once a day is crossed.
    followWholeSteps(
        sliderView, days, [&valueLabel](int now) { valueLabel.setText(Utility::ConvertToPersian(shown(now))); },
        std::move(changed));
    return cell;
}

}
