/*
 * Runs the screen that lists a city's month, moves to other months by key or swipe, and saves the
 * month as a file. Each change of month sets the year and month and then calls load, which
 * replaces the table and refreshes the title and the list. The list's callbacks read that stored
 * table, so it has to be in place before the list reloads. Saving works on a copy of the table and
 * may finish after the screen has gone.
 */
#include "app/MonthViewController.h"

#include "app/MonthCommand.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Application.h"
#include "ui/platform/DocumentSaver.h"
#include "ui/views/AlertView.h"
#include "ui/views/Label.h"

#include <cmath>
#include <cstdio>

namespace tamril {

namespace {

constexpr ui::Color todayColour = ui::Color::of(ui::StyleColor::MonthToday);
constexpr ui::Color ramadanColour = ui::Color::of(ui::StyleColor::MonthRamadan);
constexpr ui::Color ramadanBar = ui::Color::of(ui::StyleColor::MonthRamadanBar);

// A row of the month: the day at the right, the six times to its left, as the page reads.
class MonthDayCell : public ui::TableViewCell {
public:
    // The row is laid out once, on a fixed width of 320 points. Today's background wins over
    // Ramadan's, but the bar is added in either case, so today in Ramadan shows both signs.
    MonthDayCell(const MonthTable::Day& day, int ramadanDay, bool today)
        : m_ramadanDay(ramadanDay)
        , m_today(today)
    {
        setSelectionStyle(ui::CellSelectionStyle::None);
        setFrame({ 0, 0, 320, MonthViewController::rowHeight });
        if (today)
            setBackgroundColor(todayColour);
        else if (ramadanDay > 0)
            setBackgroundColor(ramadanColour);
        if (ramadanDay > 0) {
            // The bar takes the last 4 points at the right edge and stops 3 points short of the
            // row's top and bottom. The day's label ends at 312 and so stays clear of it.
            auto bar = std::make_unique<ui::View>(ui::Rect { 316, 3, 4, MonthViewController::rowHeight - 6 });
            bar->setBackgroundColor(ramadanBar);
            addSubview(std::move(bar));
        }
        char number[8];
        std::snprintf(number, sizeof number, "%02d", day.persian.day);
        std::string dayText = std::string(DateTimePersian::weekdayName(day.weekday)) + " " + Utility::ConvertToPersian(number);
        float right = 320 - 8;
        auto& dayLabel = addLabel({ right - MonthViewController::dayColumn, 0, MonthViewController::dayColumn,
                                      MonthViewController::rowHeight },
            dayText, ui::TextAlignment::Right, today);
        // «چهارشنبه ۰۶» in bold is wider than its column: smaller, never cut.
        dayLabel.setAdjustsFontSizeToFitWidth(true);
        dayLabel.setMinimumFontSize(9);
        // From here on right is the left edge of the day's column, and time k starts k column
        // widths to its left, so the first time stands next to the day.
        right -= MonthViewController::dayColumn;
        // The spoken text puts the whole row in one sentence, with the month's name and the full
        // headings, which the row itself doesn't show.
        std::string spoken = dayText + " " + DateTimePersian::monthName(day.persian.month);
        if (ramadanDay > 0)
            spoken += "، " + Utility::ConvertToPersian(std::to_string(ramadanDay)) + " رمضان";
        if (today)
            spoken += "، امروز";
        for (int k = 1; k <= MonthTable::timeCount; ++k) {
            const std::string& time = day.times[static_cast<size_t>(k - 1)];
            std::string shown = time.empty() ? "-" : Utility::ConvertToPersian(time);
            addLabel({ right - MonthViewController::timeColumn * static_cast<float>(k), 0, MonthViewController::timeColumn,
                         MonthViewController::rowHeight },
                shown, ui::TextAlignment::Center, today);
            spoken += std::string("، ") + MonthTable::heading(k) + " " + shown;
        }
        setAccessibilityLabel(spoken);
    }
    const char* className() const override { return "MonthDayCell"; }
    // The table lays its own labels out; the day's stand where they were put.
    void layoutSubviews() override { }
    // Sums up the row's marks: "today", "ramadan 5", "today ramadan 5", or nothing on an ordinary
    // day.
    std::string describe() const override
    {
        std::string text;
        if (m_today)
            text += "today";
        if (m_ramadanDay > 0)
            text += (text.empty() ? "ramadan " : " ramadan ") + std::to_string(m_ramadanDay);
        return text;
    }

private:
    ui::Label& addLabel(ui::Rect frame, std::string text, ui::TextAlignment alignment, bool bold)
    {
        auto label = std::make_unique<ui::Label>(frame, std::move(text));
        label->setFont({ bold ? "Helvetica-Bold" : "Helvetica", 13 });
        label->setTextAlignment(alignment);
        label->setTextColor(ui::Color::of(ui::StyleColor::MonthInk));
        return add(std::move(label));
    }

    int m_ramadanDay;
    bool m_today;
};

// The name serves as the format given to MonthCommand::save and as the file's extension, so both
// must stay the same word. The other fields go into the save request.
struct Format {
    const char* name;
    const char* filter;
    const char* pattern;
    const char* mime;
};

// A format not listed here gives nothing, and save then returns without asking for a file.
std::optional<Format> formatNamed(const std::string& name)
{
    if (name == "pdf")
        return Format { "pdf", "PDF", "*.pdf", "application/pdf" };
    if (name == "ics")
        return Format { "ics", "iCalendar", "*.ics", "text/calendar" };
    if (name == "csv")
        return Format { "csv", "CSV", "*.csv", "text/csv" };
    return std::nullopt;
}

}

const char* MonthViewController::shortHeading(int k)
{
    // The blank first entry lets k from 1 to 6 be the index itself.
    static const char* const names[] = { "", "صبح", "طلوع", "ظهر", "غروب", "مغرب", "نیمه‌شب" };
    return k >= 1 && k <= MonthTable::timeCount ? names[k] : "";
}

MonthViewController::MonthViewController(int stateID, std::string cityName, int year, int month)
    : ui::ViewController("MonthViewController")
    , m_stateID(stateID)
    , m_cityName(std::move(cityName))
    , m_year(year)
    , m_month(month)
{
    setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
}

void MonthViewController::viewDidLoad()
{
    // The month is read before the base class does its part, so the table is already there for
    // whatever that sets off.
    load();
    ui::ViewController::viewDidLoad();
}

void MonthViewController::load()
{
    auto built = MonthTable::build(m_stateID, m_year, m_month);
    m_error = built ? std::string() : built.error().message;
    // A month that can't be read also drops the one shown before. The list then becomes empty
    // instead of showing the old days under the new title.
    m_table = built ? std::optional<MonthTable>(std::move(*built)) : std::nullopt;
    if (!m_table)
        ui::AlertView("جدول این ماه خوانده نشد", m_error, "باشه").show();
    else
        m_cityName = m_table->city;
    // The title is set even without a table: it names the month asked for, with the city's name as
    // last known.
    if (m_titleLabel) {
        std::string title = m_cityName + " — " + DateTimePersian::monthName(m_month) + " " + std::to_string(m_year);
        m_titleLabel->setText(Utility::ConvertToPersian(title));
    }
    if (m_tableView) {
        m_tableView->reloadData();
        // The list goes back to the top first, so that the new month doesn't keep the scroll
        // position of the old one. Only the month that holds today is then scrolled to today's
        // row.
        m_tableView->setContentOffset({ 0, 0 }, false);
        if (auto row = todayRow())
            m_tableView->scrollRectToVisible(m_tableView->rectForRowAtIndexPath({ 0, *row }), false);
    }
}

std::optional<int> MonthViewController::todayRow() const
{
    // The city's today: a city abroad may be a day before or after Iran.
    DateTimePersian today = m_table ? DateTimePersian::on(ZoneClock::named(m_table->zone).value_or(ZoneClock()), Clock::now())
                                    : DateTimePersian();
    // Without a table there is no row to mark, even if the month is the current one.
    if (!m_table || today.year() != m_year || today.month() != m_month)
        return std::nullopt;
    // Rows count from 0, so the 5th of the month is row 4.
    return today.day() - 1;
}

int MonthViewController::ramadanDay(int row) const
{
    // A row outside the table answers 0, which the cell takes as a day outside Ramadan.
    return m_table && row >= 0 && static_cast<size_t>(row) < m_table->days.size()
        ? m_table->days[static_cast<size_t>(row)].ramadanDay
        : 0;
}

int MonthViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return m_table ? static_cast<int>(m_table->days.size()) : 0;
}

std::unique_ptr<ui::TableViewCell> MonthViewController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    // The table is used without a test here. That rests on numberOfRowsInSection giving 0 while
    // there is none, so that no cell is due.
    const auto& day = m_table->days.at(static_cast<size_t>(path.row));
    // An empty optional equals no row number, so in another month no cell is marked. The clock is
    // read again for each cell, and a reload after midnight therefore moves the mark.
    return std::make_unique<MonthDayCell>(day, ramadanDay(path.row), todayRow() == path.row);
}

void MonthViewController::showMonth(int months)
{
    // The month becomes a single running count, which lets a step cross the year's end. From month
    // 12 of 1404 one step on gives 1404 * 12 + 11 + 1 = 16860, which is year 1405 and month 1; one
    // step back from there gives 16859, month 12 of 1404 again.
    int index = m_year * 12 + (m_month - 1) + months;
    m_year = index / 12;
    m_month = index % 12 + 1;
    load();
}

bool MonthViewController::keyAction(ui::Key key)
{
    // Left goes forward, as in a page read from right to left. True tells the caller that the key
    // has been used.
    switch (key) {
    case ui::Key::Left:
    case ui::Key::PageDown:
        showMonth(1);
        return true;
    case ui::Key::Right:
    case ui::Key::PageUp:
        showMonth(-1);
        return true;
    case ui::Key::Home: {
        DateTimePersian today;
        m_year = today.year();
        m_month = today.month();
        load();
        return true;
    }
    // The arrows move the list by one row's height and count as used even when there is no list to
    // scroll.
    case ui::Key::Up:
    case ui::Key::Down:
        if (m_tableView)
            m_tableView->scrollByWheel({ 0, key == ui::Key::Down ? rowHeight : -rowHeight });
        return true;
    default:
        return false;
    }
}

// Sideways as the pages of the main screen: a finger going right brings in the month that lies
// to the left, the next one.
void MonthViewController::scrollViewDidSwipeAcross(ui::ScrollView&, ui::Point moved)
{
    // Only a movement that is more sideways than up or down changes the month; an exact diagonal
    // does nothing.
    if (std::fabs(moved.x) > std::fabs(moved.y))
        showMonth(moved.x > 0 ? 1 : -1);
}

bool MonthViewController::cancelAction()
{
    close();
    return true;
}

void MonthViewController::close()
{
    dismissModalViewControllerAnimated(true);
}

void MonthViewController::save(const std::string& formatName)
{
    auto format = formatNamed(formatName);
    // An unknown format, or a month that couldn't be read, ends here without a message; load has
    // already shown an alert for the latter.
    if (!format || !m_table)
        return;
    ui::DocumentSaver* saver = ui::Application::shared().documentSaver();
    if (!saver) {
        ui::AlertView("ذخیره نشد", "این‌جا پنجرهٔ ذخیره در دسترس نیست.", "باشه").show();
        return;
    }
    char suggested[96];
    // Month 3 of 1405 as PDF gives "1405-03.pdf", and the city's name goes in front of it in the
    // request.
    std::snprintf(suggested, sizeof suggested, "%d-%02d.%s", m_year, m_month, format->name);
    ui::SaveRequest request { "ذخیرهٔ جدول ماه", m_table->city + " " + suggested, format->filter, format->pattern,
        format->mime };
    // The month as it was asked for, whatever is shown by the time the user answers.
    MonthTable table = *m_table;
    // The callback owns its copies of the table and the format's name and doesn't capture this, so
    // it can run after the controller is gone. The saver is held as a bare pointer and has to live
    // until the answer comes.
    saver->chooseFile(request, [table, saver, name = std::string(format->name)](
                                   std::optional<std::filesystem::path> file, std::string error) {
        // The answer has three forms: a file, an error without a file, or neither of them.
        if (!file && error.empty())
            return; // the user cancelled
        if (file) {
            // The saver takes the part of the PDF writer here. The lambda captures by reference,
            // which holds because save uses it before returning.
            auto pdf = [&](const ui::View& page, const std::string& title) { return saver->pdf(page, title); };
            auto saved = MonthCommand::save(table, name, *file, pdf);
            if (saved)
                return;
            // A failed write replaces the error text and goes on to the same alert as a failed
            // choice of file.
            error = saved.error().message;
        }
        // Said even when the screen has closed meanwhile: the file the user expects is not there.
        ui::AlertView("ذخیره نشد", error, "باشه").show();
    });
}

}
