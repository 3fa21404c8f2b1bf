#include "app/InterfaceFiles.h"

#include "app/MonthViewController.h"
#include "app/TamrilAppDelegate.h"
#include "ui/views/Button.h"
#include "ui/views/Label.h"
#include "ui/views/InterfaceFile.h"
#include "ui/graphics/Style.h"
#include "ui/views/View.h"
#include "ui/views/ViewController.h"
#include "ui/views/Window.h"

#include <functional>
#include <memory>

namespace tamril {

namespace {

constexpr ui::Color barColour = ui::Color::of(ui::StyleColor::MonthBar);
constexpr ui::Color headingColour = ui::Color::of(ui::StyleColor::MonthHeadings);

std::unique_ptr<ui::Button> barButton(ui::Rect frame, const char* title, const char* spoken,
    std::function<void()> action)
{
    auto button = std::make_unique<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::of(ui::StyleColor::MonthBarText));
    button->setFont({ "Helvetica-Bold", 15 });
    button->setAccessibilityLabel(spoken);
    button->addTarget([action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
    return button;
}

std::unique_ptr<ui::Label> heading(ui::Rect frame, const char* text, ui::TextAlignment alignment)
{
    auto label = std::make_unique<ui::Label>(frame, text);
    label->setFont({ "Helvetica-Bold", 12 });
    label->setTextAlignment(alignment);
    label->setTextColor(ui::Color::of(ui::StyleColor::MonthHeadingText));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(9);
    return label;
}

// A bar with the city and the month between the two turns, the headings of the columns, the
// days, and a bar for saving and closing at the foot.
void loadMonth(ui::ViewController& owner)
{
    auto* screen = dynamic_cast<MonthViewController*>(&owner);
    if (!screen)
        return;
    auto view = std::make_unique<ui::View>(ui::Rect { 0, 0, 320, 460 });
    view->setBackgroundColor(ui::Color::of(ui::StyleColor::MonthPaper));

    auto top = std::make_unique<ui::View>(ui::Rect { 0, 0, 320, 44 });
    top->setBackgroundColor(barColour);
    auto title = std::make_unique<ui::Label>(ui::Rect { 48, 0, 224, 44 });
    title->setFont({ "Helvetica-Bold", 16 });
    title->setTextColor(ui::Color::of(ui::StyleColor::MonthBarText));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setAdjustsFontSizeToFitWidth(true);
    screen->setTitleLabel(&top->add(std::move(title)));
    // The next month lies to the left, as the next page does.
    top->addSubview(barButton({ 4, 7, 40, 30 }, "‹", "ماه بعد", [screen] { screen->showMonth(1); }));
    top->addSubview(barButton({ 276, 7, 40, 30 }, "›", "ماه قبل", [screen] { screen->showMonth(-1); }));
    view->addSubview(std::move(top));

    auto headings = std::make_unique<ui::View>(ui::Rect { 0, 44, 320, 24 });
    headings->setBackgroundColor(headingColour);
    float right = 320 - 8;
    headings->addSubview(heading({ right - MonthViewController::dayColumn, 0, MonthViewController::dayColumn, 24 }, "روز",
        ui::TextAlignment::Right));
    right -= MonthViewController::dayColumn;
    for (int k = 1; k <= MonthTable::timeCount; ++k)
        headings->addSubview(heading({ right - MonthViewController::timeColumn * static_cast<float>(k), 0,
                                         MonthViewController::timeColumn, 24 },
            MonthViewController::shortHeading(k), ui::TextAlignment::Center));
    view->addSubview(std::move(headings));

    auto table = std::make_unique<ui::TableView>(ui::Rect { 0, 68, 320, 348 }, ui::TableViewStyle::Plain);
    table->setDataSource(screen);
    table->setTableDelegate(screen);
    table->setRowHeight(MonthViewController::rowHeight);
    screen->setTable(&view->add(std::move(table)));

    auto foot = std::make_unique<ui::View>(ui::Rect { 0, 416, 320, 44 });
    foot->setBackgroundColor(barColour);
    foot->addSubview(barButton({ 8, 7, 52, 30 }, "PDF", "ذخیره به PDF", [screen] { screen->save("pdf"); }));
    foot->addSubview(barButton({ 64, 7, 52, 30 }, "iCal", "ذخیره به iCalendar", [screen] { screen->save("ics"); }));
    foot->addSubview(barButton({ 120, 7, 52, 30 }, "CSV", "ذخیره به CSV", [screen] { screen->save("csv"); }));
    foot->addSubview(barButton({ 252, 7, 60, 30 }, "بستن", "بستن جدول ماه", [screen] { screen->close(); }));
    view->addSubview(std::move(foot));
    owner.setView(std::move(view));
}

}

void registerMainInterfaceFiles()
{
    ui::InterfaceFile::registerFile("MonthViewController", loadMonth);
    // The main screen's file gives only its view: the content area under the status bar.
    ui::InterfaceFile::registerFile("MainViewController", [](ui::ViewController& owner) {
        owner.setView(std::make_unique<ui::View>(ui::Rect { 0, 0, 320, 460 }));
    });
}

std::unique_ptr<TamrilAppDelegate> loadMainWindow()
{
    auto delegate = std::make_unique<TamrilAppDelegate>();
    delegate->setWindow(std::make_unique<ui::Window>(ui::Rect { 0, 0, 320, 460 }));
    return delegate;
}

}
