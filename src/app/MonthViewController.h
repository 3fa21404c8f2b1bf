#pragma once

#include "app/MonthTable.h"
#include "ui/views/TableView.h"
#include "ui/views/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace tamril {

namespace ui {
class Label;
}

// The month screen, presented over the main screen: one row a day of a city's month with its
// six times, the days of Ramadan and today marked; it turns month to month by the arrows, the
// page keys and a sideways swipe, and saves the month as the `month` command writes it.
class MonthViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    MonthViewController(int stateID, std::string cityName, int year, int month);
    const char* className() const override { return "MonthViewController"; }

    void viewDidLoad() override;
    bool cancelAction() override; // Escape closes it
    // Left and PageDown: the next month (it lies to the left); Right and PageUp: the previous;
    // Home: today's month; Up and Down scroll the days.
    bool keyAction(ui::Key key) override;
    void scrollViewDidSwipeAcross(ui::ScrollView& scrollView, ui::Point moved) override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::unique_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
    float heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return rowHeight; }

    // Moves by this many months, over the ends of years.
    void showMonth(int months);
    // Reads the month shown again: today has moved, or its times have.
    void reload() { load(); }
    void close();
    // Asks the desktop where to save the month: "pdf", "ics" or "csv".
    void save(const std::string& format);

    int year() const { return m_year; }
    int month() const { return m_month; }
    // The month shown; nothing when its times can't be had (an alert said why).
    const std::optional<MonthTable>& table() const { return m_table; }
    // The row of today, when the month shown holds it.
    std::optional<int> todayRow() const;
    // The day of Ramadan of a row (1 to 30), 0 outside it.
    int ramadanDay(int row) const;

    // Outlets, connected by the interface file.
    ui::TableView* tableView() const { return m_tableView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    void setTable(ui::TableView* table) { m_tableView = table; }
    void setTitleLabel(ui::Label* label) { m_titleLabel = label; }

    static constexpr float rowHeight = 32;
    // The columns from the right edge: the day, then the six times.
    static constexpr float dayColumn = 68;
    static constexpr float timeColumn = 40;
    // The short names of the six times, over their columns.
    static const char* shortHeading(int k);

private:
    void load();

    int m_stateID;
    std::string m_cityName;
    int m_year;
    int m_month;
    std::optional<MonthTable> m_table;
    std::string m_error;
    ui::TableView* m_tableView { nullptr }; // owned by view()
    ui::Label* m_titleLabel { nullptr };    // owned by view()
};

}
