#include "app/CustomUIImageView.h"

#include "app/AskedDay.h"
#include "app/NextTime.h"
#include "app/PageNotes.h"
#include "app/TodayReport.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Application.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tamril {

namespace {

std::unique_ptr<ui::Label> makeLabel(ui::Rect frame, std::string text, ui::TextAlignment alignment, float fontSize,
    ui::Size shadowOffset)
{
    auto label = std::make_unique<ui::Label>(frame, std::move(text));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::of(ui::StyleColor::PageText));
    label->setShadowColor(ui::Color::of(ui::StyleColor::PageTextShadow));
    label->setShadowOffset(shadowOffset);
    label->setFont({ "Helvetica", fontSize });
    label->setTextAlignment(alignment);
    return label;
}

// Still reads at a glance from the page's distance.
constexpr float minimumNameSize = 18;

}

CustomUIImageView::CustomUIImageView(const CityDay& cityDay, int index, int hijriAdjustment, std::optional<DateTimePersian> day)
    : ui::ImageView({ pageWidth * static_cast<float>(index), 0, pageWidth, pageHeight }, backgroundImage)
    , m_cityDay(cityDay)
    , m_showsToday(!day)
{
    setBackgroundColor(ui::Color::of(ui::StyleColor::WindowBackground));
    setAccessibleGroupName(cityDay.name);
    // A stop of the focus chain (which skips views that take no input); touches still go on up
    // to the scroll view, the page taking none itself.
    setUserInteractionEnabled(true);
    auto name = makeLabel({ 180, 58, 100, 40 }, cityDay.name, ui::TextAlignment::Right, 30, { -1, 3 });
    // A long name is drawn smaller before it is cut: «کرمانشاه» cut short reads «کرمان», another city.
    name->setAdjustsFontSizeToFitWidth(true);
    name->setMinimumFontSize(minimumNameSize);
    addSubview(std::move(name));

    // The dates and the summer-time shift follow the moment the page is made, not the day the
    // times were read for: a page made just after midnight shows the new day's dates. Another
    // day is the user's. Today is the city's, on its own clock.
    const ZoneClock& clock = cityDay.clock;
    const Instant now = AskedDay::on(clock, Clock::now());
    DateTimePersian d = day.value_or(DateTimePersian::on(clock, now));
    m_day = d;
    auto ramadan = makeLabel({ 30, 45, 160, 40 }, Utility::ConvertToPersian(d.getHijriDate(hijriAdjustment)),
        ui::TextAlignment::Left, 20, { -1, 3 });
    // Heard as the day it is, not a bare number and a month's name.
    if (!ramadan->text().empty())
        ramadan->setAccessibilityLabel("روز " + ramadan->text());
    addSubview(std::move(ramadan));
    auto date = makeLabel({ 30, 75, 160, 40 }, Utility::ConvertToPersian(d.getFullPersianDate()), ui::TextAlignment::Left,
        20, { -1, 3 });
    if (!m_showsToday) {
        // Another day says which: its weekday before its date.
        date->setText(std::string(DateTimePersian::weekdayName(PersianCalendar::weekday({ d.year(), d.month(), d.day() })))
            + " " + date->text());
        date->setAdjustsFontSizeToFitWidth(true);
        date->setMinimumFontSize(minimumNameSize - 4);
    }
    addSubview(std::move(date));

    for (int k = 1; k <= timeCount; ++k) {
        // Times 7 and 8 are tomorrow's and the day after's as far as the shift goes: the
        // increase accumulates on purpose.
        if (k == 7 || k == 8)
            d.setDayOfYear(d.dayOfYear() + 1);
        const auto stored = cityDay.time(k);
        // A clock abroad shows its own summer time in the day already.
        std::string time = stored ? DateTimePersian::timeText(clock.isIran() ? d.shifted(*stored) : *stored) : "";
        const bool lacking = cityDay.lacks(k);
        if (lacking)
            time = PageNotes::missingTime;
        float y = 112 + 38 * static_cast<float>(k - 1);
        auto label = makeLabel({ 35, y, 100, 40 }, Utility::ConvertToPersian(time), ui::TextAlignment::Left, 25, { -1, 2 });
        // The heading is part of the picture; a screen reader hears it with the time.
        label->setAccessibilityLabel(std::string(TodayReport::heading(k)) + " " + (lacking ? "ندارد" : label->text()));
        addSubview(std::move(label));
    }
    // Under the last row, above the page dots: why a time is missing, or which the rule placed.
    if (auto line = PageNotes::line(cityDay)) {
        auto note = makeLabel({ 16, 414, 288, 16 }, *line, ui::TextAlignment::Center, 12, { -1, 1 });
        note->setTextColor(ui::Color { 255, 214, 140, 255 });
        note->setAdjustsFontSizeToFitWidth(true);
        note->setMinimumFontSize(9);
        m_noteLabel = &add(std::move(note));
    }
    // At the top, between the month button and the moon of the picture.
    if (auto qibla = PageNotes::qibla(cityDay)) {
        auto label = makeLabel({ 124, 8, 150, 26 }, Utility::ConvertToPersian(qibla->shown), ui::TextAlignment::Right,
            13, { -1, 1 });
        label->setAccessibilityLabel(Utility::ConvertToPersian(qibla->spoken));
        m_qiblaLabel = &add(std::move(label));
    }
    if (auto note = clockNote(clock, now, cityDay.name); !note.empty()) {
        // Its size of text is the page's only one of its size: laid out after the first frame,
        // which it would hold up by a millisecond. A page gone by then adds nothing.
        ui::Application::shared().afterFirstFrame([this, alive = std::weak_ptr<bool>(m_alive), note] {
            if (alive.expired())
                return;
            auto label = makeLabel({ 100, 42, 172, 16 }, note, ui::TextAlignment::Right, 12, { -1, 1 });
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumFontSize(9);
            m_clockLabel = &add(std::move(label));
            setNeedsDisplay();
        });
    }
    if (m_showsToday)
        updateMark();
}

std::string CustomUIImageView::clockNote(const ZoneClock& clock, Instant now, const std::string& city)
{
    if (clock.showsSameTime(ZoneClock::computer(), now))
        return "";
    // In words of the Persian face alone: a Latin "UTC" would load a second face for the first
    // frame.
    int minutes = clock.offsetMinutes(now);
    char offset[16];
    std::snprintf(offset, sizeof offset, "%02d:%02d", std::abs(minutes) / 60, std::abs(minutes) % 60);
    std::string from = minutes == 0 ? "هم‌وقت گرینویچ"
                                    : std::string(offset) + (minutes > 0 ? " جلوتر از گرینویچ" : " عقب‌تر از گرینویچ");
    return Utility::ConvertToPersian("به وقت " + city + "، " + from);
}

CustomUIImageView::~CustomUIImageView()
{
    if (m_markTimer)
        ui::RunLoop::main().cancelTimer(m_markTimer);
}

bool CustomUIImageView::isShownPage() const
{
    const ui::View* scroll = superview();
    if (!scroll)
        return true;
    const ui::Rect seen = scroll->frameInWindow();
    const ui::Rect page = frameInWindow();
    const float middle = seen.x + seen.width / 2;
    return page.x <= middle && middle < page.maxX();
}

ui::Rect CustomUIImageView::markRect(int k)
{
    // The background's own row band, a little brighter.
    return { 18, 112 + 38 * static_cast<float>(k - 1) + 2, pageWidth - 36, 36 };
}

void CustomUIImageView::updateMark()
{
    auto next = NextTime::find(m_cityDay, m_day, AskedDay::on(m_cityDay.clock, Clock::now()));
    if (next.slot != m_markedTime) {
        m_markedTime = next.slot;
        setNeedsDisplay();
    }
    if (m_markTimer)
        ui::RunLoop::main().cancelTimer(m_markTimer);
    m_markTimer = 0;
    // Tomorrow's dawn stays marked until midnight brings new pages.
    if (next.slot == 0 || next.slot == 7)
        return;
    m_markTimer = ui::RunLoop::main().at(next.instant.time_since_epoch().count(), [this] {
        m_markTimer = 0;
        updateMark();
    });
}

void CustomUIImageView::paint(ui::Painter& painter) const
{
    ui::ImageView::paint(painter);
    if (m_markedTime == 0)
        return;
    auto band = markRect(m_markedTime);
    painter.fillRoundedRect(band, 8, ui::Color::of(ui::StyleColor::PageBand));
    painter.strokeRoundedRect(band, 8, ui::Color::of(ui::StyleColor::PageBandBorder), 1);
}

}
