#pragma once

#include "app/CityDay.h"
#include "calendar/DateTimePersian.h"
#include "calendar/ZoneClock.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/ImageView.h"
#include "ui/views/Label.h"

#include <memory>
#include <optional>

namespace tamril {

// One city's page: its name, today's dates and its eight times over "MainView.png".
// Built once, complete; a new day or selection makes new pages. Only the mark of the next time
// moves, by a timer at that time.
class CustomUIImageView : public ui::ImageView {
public:
    // hijriAdjustment: the days by which Iran's Ramadan follows the computed one (a setting).
    // `day`: another day than today, whose times these are; the page then names its weekday
    // with its date and marks no time.
    CustomUIImageView(const CityDay& cityDay, int index, int hijriAdjustment = DateTimePersian::defaultHijriAdjustment,
        std::optional<DateTimePersian> day = {});
    ~CustomUIImageView() override;
    const char* className() const override { return "CustomUIImageView"; }

    static constexpr int timeCount = 8;
    // The content area under the status bar; page i lies at x = pageWidth × i.
    static constexpr float pageWidth = 320;
    static constexpr float pageHeight = 460;
    static constexpr const char* backgroundImage = "MainView.png";

    // The labels, in the order they were added: name, Ramadan day, date, then times 1 to 8.
    const ui::Label& nameLabel() const { return label(0); }
    const ui::Label& ramadanLabel() const { return label(1); }
    const ui::Label& dateLabel() const { return label(2); }
    const ui::Label& timeLabel(int k) const { return label(static_cast<size_t>(2 + k)); } // k = 1..8
    bool showsToday() const { return m_showsToday; }
    // After the times, where the day asks for them: why some times are missing (or which the
    // high-latitude rule placed), and the qibla of a city with a place of its own.
    const ui::Label* noteLabel() const { return m_noteLabel; }
    const ui::Label* qiblaLabel() const { return m_qiblaLabel; }
    // What the page says of its clock when the computer's shows another time («به وقت تورنتو،
    // ۰۵:۰۰ عقب‌تر از گرینویچ»); none when they agree.
    const ui::Label* clockLabel() const { return m_clockLabel; }
    static std::string clockNote(const ZoneClock& clock, Instant now, const std::string& city);

    // The time row marked as the next one (1 to 7; 0 when no time can be read).
    int markedTime() const { return m_markedTime; }
    // The band behind a marked row, in the page's coordinates.
    static ui::Rect markRect(int k);

    // The page shown (not one beside it in the paging scroll view) is a stop of the keyboard
    // and of readers, which hear it as its city with the texts it holds.
    bool isShownPage() const;
    int focusStops() const override { return isShownPage() ? 1 : 0; }
    ui::Rect focusRect(int) const override { return bounds().inset(4, 4); }

    void paint(ui::Painter&) const override;

private:
    void updateMark();

    CityDay m_cityDay;
    DateTimePersian m_day;
    bool m_showsToday { true };
    int m_markedTime { 0 };
    const ui::Label* m_clockLabel { nullptr }; // owned by this view
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) }; // for work after the first frame
    ui::RunLoop::TimerId m_markTimer { 0 };
    const ui::Label* m_noteLabel { nullptr };  // owned as a subview
    const ui::Label* m_qiblaLabel { nullptr }; // owned as a subview
    const ui::Label& label(size_t index) const { return static_cast<const ui::Label&>(*subview(index)); }
};

}
