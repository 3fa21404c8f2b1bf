/*
 * Carries the high-latitude rule between the number stored in tSetting, the enum and the settings
 * row with its slider. Numbers from the database and from the slider both become rules through
 * fromNumber, so the two agree on what a number means.
 */
#include "app/HighLatitudeSetting.h"

#include "app/WholeSteps.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"

#include <cmath>

namespace tamril {

HighLatitudeRule HighLatitudeSetting::fromNumber(int value)
{
    switch (value) {
    case 0:
        return HighLatitudeRule::MiddleOfTheNight;
    case 2:
        return HighLatitudeRule::TwilightAngle;
    // 1 and every number out of range land here: a stored 7 reads as the default rule.
    default:
        return defaultRule;
    }
}

HighLatitudeRule HighLatitudeSetting::read(MyDB& db)
{
    // A working copy whose column could not be added reads as the default.
    auto stored = db.ExecuteScaler("SELECT HighLatitudeRule FROM tSetting").valueOr(std::nullopt);
    if (!stored || stored->empty())
        return defaultRule;
    return fromNumber(Utility::readInt(*stored));
}

std::string HighLatitudeSetting::updateStatement(HighLatitudeRule rule)
{
    // The enum's own value is written, so it must match the cases of fromNumber, or a saved rule
    // would read back as another. Without a WHERE, every row of tSetting gets it.
    return "UPDATE tSetting SET HighLatitudeRule = " + std::to_string(static_cast<int>(rule));
}

const char* HighLatitudeSetting::name(HighLatitudeRule rule)
{
    switch (rule) {
    case HighLatitudeRule::SeventhOfTheNight:
        return "یک‌هفتم شب";
    case HighLatitudeRule::TwilightAngle:
        return "زاویهٔ فجر";
    case HighLatitudeRule::MiddleOfTheNight:
        // Leaves the switch for the return below it, which also names a value outside the enum.
        break;
    }
    return "نیمهٔ شب";
}

std::unique_ptr<ui::TableViewCell> HighLatitudeSetting::makeCell(HighLatitudeRule rule,
    std::function<void(HighLatitudeRule)> changed)
{
    auto cell = std::make_unique<ui::TableViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->textLabel().setText("عرض بالا");

    // As the Ramadan row has it: a slider of whole steps, the value at the right edge.
    auto slider = std::make_unique<ui::Slider>(ui::Rect { 110, 13, 100, 23 });
    slider->setMinimumValue(0);
    slider->setMaximumValue(2);
    slider->setValue(static_cast<float>(static_cast<int>(rule)));
    slider->setAccessibilityLabel("قاعدهٔ عرض‌های بالا");
    auto& sliderView = cell->add(std::move(slider));

    auto value = std::make_unique<ui::Label>(ui::Rect { 214, 11, 90, 20 }, name(rule));
    value->setFont({ "Helvetica", 15 });
    value->setTextAlignment(ui::TextAlignment::Right);
    auto& valueLabel = cell->add(std::move(value));

    // The label is captured by reference and belongs to the cell, so this callback must not run
    // after the cell is gone. Step 2, for example, becomes TwilightAngle and shows «زاویهٔ فجر».
    followWholeSteps(
        sliderView, static_cast<int>(rule), [&valueLabel](int now) { valueLabel.setText(name(fromNumber(now))); },
        [changed = std::move(changed)](int now) { changed(fromNumber(now)); });
    return cell;
}

}
