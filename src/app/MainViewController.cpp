#include "app/MainViewController.h"

#include "app/AskedDay.h"
#include "app/CustomUIImageView.h"
#include "app/CustomUITabBarController.h"
#include "app/DayTable.h"
#include "app/HijriAdjustment.h"
#include "app/InterfaceFiles.h"
#include "app/MonthViewController.h"
#include "app/OptionsViewController.h"
#include "app/SelectionController.h"
#include "app/TodayReport.h"
#include "calendar/PersianCalendar.h"
#include "store/MyDB.h"
#include "ui/controllers/NavigationController.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Clipboard.h"
#include "ui/views/AlertView.h"
#include "ui/views/Button.h"
#include "ui/views/PageControl.h"
#include "ui/views/Window.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace tamril {

namespace {

constexpr float pageWidth = CustomUIImageView::pageWidth;
constexpr float pageHeight = CustomUIImageView::pageHeight;

std::unique_ptr<ui::Button> barButton(ui::Rect frame, const char* title, const char* accessibleName)
{
    auto button = std::make_unique<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setFont({ "Helvetica-Bold", 14 });
    button->setTitleColor(ui::Color::of(ui::StyleColor::PageButton));
    button->setAccessibilityLabel(accessibleName);
    // A button over the picture, not a word of it.
    button->setBackgroundColor(ui::Color::of(ui::StyleColor::PageButtonBackground));
    button->setCornerRadius(6);
    return button;
}

}

MainViewController::MainViewController()
    : ui::ViewController("MainViewController")
{
    registerInterfaceFiles();
}

void MainViewController::viewDidLoad()
{
    m_todayMoment = Clock::now();
    m_today = DateTimePersian(m_todayMoment);
    view().setBackgroundColor(ui::Color::of(ui::StyleColor::WindowBackground));

    auto scrollView = std::make_unique<ui::ScrollView>(ui::Rect { 0, 0, pageWidth, pageHeight });
    scrollView->setScrollEnabled(true);
    scrollView->setPagingEnabled(true);
    scrollView->setBackgroundColor(ui::Color::of(ui::StyleColor::WindowBackground));
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setDelegate(this);
    m_scrollView = &view().add(std::move(scrollView));

    auto pageControl = std::make_unique<ui::PageControl>(ui::Rect { 0, 425, 320, 36 });
    pageControl->setDefersCurrentPageDisplay(true);
    pageControl->setAccessibilityLabel("شهرها");
    pageControl->addTarget([this](ui::Control& sender) { pageAction(sender); }, ui::ControlEvent::ValueChanged);
    m_pageControl = &view().add(std::move(pageControl));

    auto info = std::make_unique<ui::Button>(ui::ButtonType::InfoLight, ui::Rect { 290, 430, 18, 19 });
    info->addTarget([this](ui::Control&) { showSelector(); }, ui::ControlEvent::TouchUpInside);
    view().addSubview(std::move(info));

    // Above the pages' dates, clear of the indicator, whose whole width takes taps.
    auto month = barButton({ 10, 8, 48, 26 }, "ماه", "جدول ماه");
    month->addTarget([this](ui::Control&) { showMonth(); }, ui::ControlEvent::TouchUpInside);
    m_monthButton = &view().add(std::move(month));
    auto today = barButton({ 62, 8, 56, 26 }, "امروز", "بازگشت به امروز");
    today->addTarget([this](ui::Control&) { showToday(); }, ui::ControlEvent::TouchUpInside);
    today->setHidden(!m_shownDay);
    m_todayButton = &view().add(std::move(today));

    if (!m_datasource.empty())
        Bind();
    ui::ViewController::viewDidLoad();
}

void MainViewController::viewDidAppear(bool)
{
    updateDataSource();
    if (m_datasource.empty()) {
        showSelector();
        return;
    }
    Bind();
    // Opened or come back to: a reader starts on the city, its date and its times.
    focusShownPage(true);
}

void MainViewController::focusShownPage(bool always)
{
    ui::Window* window = m_scrollView ? m_scrollView->window() : nullptr;
    // Under a screen it presented, the focus is that screen's.
    if (!window || window->topViewController() != this)
        return;
    ui::FocusChain& focus = window->focusChain();
    // The focus stays on a control of this screen the user went to; a page gone or scrolled
    // away hands it to the page now shown.
    const ui::View* focused = focus.focusedView();
    if (!always && focused && !dynamic_cast<const CustomUIImageView*>(focused))
        return;
    for (auto& page : m_scrollView->subviews())
        if (auto* shown = dynamic_cast<CustomUIImageView*>(page.get()); shown && shown->isShownPage()) {
            focus.focus({ shown, 0 }, focus.isRingVisible());
            return;
        }
}

void MainViewController::Bind()
{
    if (!m_scrollView)
        return;
    m_scrollView->removeAllSubviews();
    m_pageCount = static_cast<int>(m_datasource.size());
    m_scrollView->setContentSize({ pageWidth * static_cast<float>(m_pageCount), pageHeight });
    const ui::Rect& frame = view().frame();
    m_scrollView->scrollRectToVisible(
        { static_cast<float>(m_pageCount - 1) * m_scrollView->frame().width, frame.y, frame.width, frame.height },
        false);
    m_pageControl->setNumberOfPages(m_pageCount);
    m_pageControl->setCurrentPage(m_pageCount - 1);
    // Deferral is meant for the user's taps only; a page set in code shows at once.
    m_pageControl->updateCurrentPageDisplay();
    std::optional<DateTimePersian> day;
    if (m_shownDay)
        day = DateTimePersian::fromPersian(*m_shownDay);
    for (int i = 0; i < m_pageCount; ++i)
        m_scrollView->addSubview(
            std::make_unique<CustomUIImageView>(m_datasource[static_cast<size_t>(i)], i, m_hijriAdjustment, day));
    std::vector<std::string> names;
    for (const CityDay& city : m_datasource)
        names.push_back(city.name);
    m_pageControl->setPageNames(std::move(names));
    m_todayButton->setHidden(!m_shownDay);
    focusShownPage(false);
}

// The indicator follows only a page that has come exactly into place.
void MainViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (!m_pageControl)
        return;
    float x = scrollView.contentOffset().x;
    if (x != std::floor(x) || std::fmod(x, pageWidth) != 0)
        return;
    const int before = m_pageControl->displayedPage();
    m_pageControl->setCurrentPage(static_cast<int>(x / pageWidth));
    m_pageControl->updateCurrentPageDisplay();
    focusShownPage(false);
    // On the dots, the focus is the shown page's tab: told again when it is another.
    if (ui::Window* window = scrollView.window();
        window && window->focusChain().focusedView() == m_pageControl && m_pageControl->displayedPage() != before)
        window->focusDidChange();
}

void MainViewController::pageAction(ui::Control&)
{
    int page = m_pageControl->currentPage();
    const ui::Rect& frame = m_pageControl->superview()->frame();
    m_scrollView->scrollRectToVisible(
        { static_cast<float>(page) * m_scrollView->frame().width, frame.y, frame.width, frame.height }, true);
    // The indicator defers its display, so its dots change only now.
    m_pageControl->updateCurrentPageDisplay();
}

// Only the day of the year is compared: that is what the pages depend on. Another day the user
// went to stays shown (they were reading it on purpose), but its pages lose or gain the mark
// of today as midnight makes it today or yesterday.
void MainViewController::refresh()
{
    DateTimePersian now;
    if (now.dayOfYear() == m_today.dayOfYear() && !anyCityOnANewDay())
        return;
    m_todayMoment = Clock::now();
    m_today = DateTimePersian(m_todayMoment);
    if (m_shownDay && *m_shownDay == CivilDate { m_today.year(), m_today.month(), m_today.day() })
        m_shownDay.reset();
    updateDataSource();
    if (m_shownDay)
        rebuildOnShownPage();
    else
        Bind();
    // The month over the pages marks the new today.
    if (auto* month = dynamic_cast<MonthViewController*>(modalViewController()))
        month->reload();
}

// A city abroad begins its day on its own clock, before or after Iran's.
bool MainViewController::anyCityOnANewDay() const
{
    if (m_shownDay)
        return false;
    const Instant now = Clock::now();
    for (const CityDay& city : m_datasource) {
        if (!city.date || city.clock.isIran())
            continue;
        DateTimePersian today = DateTimePersian::on(city.clock, AskedDay::on(city.clock, now));
        if (CivilDate { today.year(), today.month(), today.day() } != *city.date)
            return true;
    }
    return false;
}

DateTimePersian MainViewController::shownDay() const
{
    return m_shownDay ? DateTimePersian::fromPersian(*m_shownDay) : m_today;
}

void MainViewController::showDay(int days)
{
    if (days == 0 || m_pageCount == 0)
        return;
    // Today is the shown page's own: a city abroad may be a day before or after Iran.
    DateTimePersian today = m_today;
    int page = shownPage();
    if (page >= 0 && page < static_cast<int>(m_datasource.size()))
        if (const ZoneClock& clock = m_datasource[static_cast<size_t>(page)].clock; !clock.isIran())
            today = DateTimePersian::on(clock, AskedDay::on(clock, m_todayMoment));
    DateTimePersian from = m_shownDay ? shownDay() : today;
    CivilDate day = PersianCalendar::persianFromDays(
        PersianCalendar::daysFromPersian({ from.year(), from.month(), from.day() }) + days);
    if (day == CivilDate { today.year(), today.month(), today.day() })
        m_shownDay.reset();
    else
        m_shownDay = day;
    updateDataSource();
    rebuildOnShownPage();
}

void MainViewController::showToday()
{
    if (!m_shownDay)
        return;
    m_shownDay.reset();
    updateDataSource();
    rebuildOnShownPage();
}

int MainViewController::shownPage() const
{
    return m_scrollView ? m_scrollView->currentHorizontalPage() : 0;
}

void MainViewController::rebuildOnShownPage()
{
    int page = shownPage();
    Bind();
    if (page >= 0 && page < m_pageCount) {
        m_scrollView->setContentOffset({ static_cast<float>(page) * m_scrollView->frame().width, 0 }, false);
        m_pageControl->setCurrentPage(page);
        m_pageControl->updateCurrentPageDisplay();
    }
}

bool MainViewController::keyAction(ui::Key key)
{
    if (key != ui::Key::PageDown && key != ui::Key::PageUp)
        return false;
    showDay(key == ui::Key::PageDown ? 1 : -1);
    return true;
}

std::optional<std::string> MainViewController::copiedText()
{
    if (!m_scrollView || modalViewController())
        return std::nullopt;
    const int page = shownPage();
    const auto& pages = m_scrollView->subviews();
    if (page < 0 || static_cast<size_t>(page) >= pages.size())
        return std::nullopt;
    auto* shown = dynamic_cast<const CustomUIImageView*>(pages[static_cast<size_t>(page)].get());
    if (!shown)
        return std::nullopt;
    return TodayReport::pageText(*shown);
}

// The platform's menu of the time was a sheet of buttons over the screen.
bool MainViewController::showContextMenu(ui::Point)
{
    auto text = copiedText();
    if (!text)
        return false;
    ui::AlertView menu(text->substr(0, text->find('\n')), "", closeMenuTitle, { copyTitle });
    menu.setClickedButton([copied = *text](int button) {
        if (button == 1)
            ui::Clipboard::current().setText(copied);
    });
    menu.show();
    return true;
}

void MainViewController::scrollViewDidSwipeAcross(ui::ScrollView&, ui::Point moved)
{
    // With one page the content cannot scroll sideways either: only an upright swipe counts.
    if (std::fabs(moved.y) > std::fabs(moved.x))
        showDay(moved.y < 0 ? 1 : -1);
}

void MainViewController::showMonth()
{
    if (modalViewController() || m_pageCount == 0)
        return;
    int page = shownPage();
    if (page < 0 || page >= m_pageCount || static_cast<size_t>(page) >= m_datasource.size())
        return;
    const CityDay& city = m_datasource[static_cast<size_t>(page)];
    DateTimePersian day = shownDay();
    presentModalViewController(std::make_unique<MonthViewController>(city.stateID, city.name, day.year(), day.month()), true);
}

void MainViewController::updateDataSource()
{
    MyDB& db = MyDB::initialize();
    db.inSnapshot([&] {
        // Today's as of when `today` was taken: a rebuild after midnight keeps that day until
        // refresh sees the new one.
        m_datasource = m_shownDay ? DayTable(db, *m_shownDay).read() : DayTable(db, m_todayMoment).read();
        m_hijriAdjustment = HijriAdjustment::read(db);
    });
}

void MainViewController::databaseChanged()
{
    if (!m_scrollView)
        return;
    const int page = shownPage();
    std::optional<int> shownCity;
    if (page >= 0 && static_cast<size_t>(page) < m_datasource.size())
        shownCity = m_datasource[static_cast<size_t>(page)].stateID;
    const std::vector<CityDay> datasource = m_datasource;
    const int adjustment = m_hijriAdjustment;
    updateDataSource();
    if (m_datasource == datasource && m_hijriAdjustment == adjustment)
        return;
    // The city list over the pages shows the change too, when it is the screen shown.
    if (auto* tabs = dynamic_cast<CustomUITabBarController*>(modalViewController()); tabs && !tabs->viewControllers().empty())
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(tabs->viewControllers().front().get()))
            if (auto* list = dynamic_cast<SelectionController*>(navigation->topViewController()); list && list->isViewLoaded())
                list->updateDataSource();
    Bind();
    if (m_datasource.empty()) {
        // Every city was taken out elsewhere: the user chooses again, as at the first start.
        showSelector();
        return;
    }
    if (auto at = shownCity ? pageOf(*shownCity) : std::nullopt) {
        m_scrollView->setContentOffset({ static_cast<float>(*at) * m_scrollView->frame().width, 0 }, false);
        m_pageControl->setCurrentPage(*at);
        m_pageControl->updateCurrentPageDisplay();
    }
}

std::optional<int> MainViewController::pageOf(int stateID) const
{
    for (size_t i = 0; i < m_datasource.size() && i < static_cast<size_t>(m_pageCount); ++i)
        if (m_datasource[i].stateID == stateID)
            return static_cast<int>(i);
    return std::nullopt;
}

void MainViewController::closeForm()
{
    updateDataSource();
    Bind();
    dismissModalViewControllerAnimated(true);
}

bool MainViewController::showCityAt(int listPosition)
{
    if (!m_scrollView || listPosition < 1 || listPosition > m_pageCount)
        return false;
    float x = static_cast<float>(m_pageCount - listPosition) * m_scrollView->frame().width;
    m_scrollView->setContentOffset({ x, 0 }, false);
    return true;
}

// The options screen: opened by the info button, and by viewDidAppear with no city selected.
void MainViewController::showSelector()
{
    if (modalViewController())
        return;
    OptionsViewController options;
    auto tabs = options.releaseTabBarControl();
    tabs->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    tabs->setParentDelegate(this);
    // Over this screen, which stays the window's root, so that becoming active still reaches
    // refresh() after the options screen has been used.
    presentModalViewController(std::move(tabs), true);
}

}
