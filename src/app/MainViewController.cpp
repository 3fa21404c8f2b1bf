#include "app/MainViewController.h"

#include "app/CustomUIImageView.h"
#include "app/DayTable.h"
#include "app/HijriAdjustment.h"
#include "app/InterfaceFiles.h"
#include "app/OptionsViewController.h"
#include "store/MyDB.h"
#include "ui/Button.h"
#include "ui/PageControl.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace tamril {

namespace {

constexpr float pageWidth = CustomUIImageView::pageWidth;
constexpr float pageHeight = CustomUIImageView::pageHeight;

}

MainViewController::MainViewController()
    : ui::ViewController("MainViewController")
{
    registerInterfaceFiles();
}

void MainViewController::viewDidLoad()
{
    m_today = DateTimePersian();
    view().setBackgroundColor(ui::Color::black());

    auto scrollView = std::make_unique<ui::ScrollView>(ui::Rect { 0, 0, pageWidth, pageHeight });
    scrollView->setScrollEnabled(true);
    scrollView->setPagingEnabled(true);
    scrollView->setBackgroundColor(ui::Color::black());
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setDelegate(this);
    m_scrollView = &view().add(std::move(scrollView));

    auto pageControl = std::make_unique<ui::PageControl>(ui::Rect { 0, 425, 320, 36 });
    pageControl->setDefersCurrentPageDisplay(true);
    pageControl->addTarget([this](ui::Control& sender) { pageAction(sender); }, ui::ControlEvent::ValueChanged);
    m_pageControl = &view().add(std::move(pageControl));

    auto info = std::make_unique<ui::Button>(ui::ButtonType::InfoLight, ui::Rect { 290, 430, 18, 19 });
    info->addTarget([this](ui::Control&) { showSelector(); }, ui::ControlEvent::TouchUpInside);
    view().addSubview(std::move(info));

    if (!m_datasource.empty())
        Bind();
    ui::ViewController::viewDidLoad();
}

void MainViewController::viewDidAppear(bool)
{
    updateDataSource();
    if (m_datasource.empty())
        showSelector();
    else
        Bind();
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
    for (int i = 0; i < m_pageCount; ++i)
        m_scrollView->addSubview(
            std::make_unique<CustomUIImageView>(m_datasource[static_cast<size_t>(i)], i, m_hijriAdjustment));
}

// The indicator follows only a page that has come exactly into place.
void MainViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (!m_pageControl)
        return;
    float x = scrollView.contentOffset().x;
    if (x != std::floor(x) || std::fmod(x, pageWidth) != 0)
        return;
    m_pageControl->setCurrentPage(static_cast<int>(x / pageWidth));
    m_pageControl->updateCurrentPageDisplay();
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

// Only the day of the year is compared: that is what the pages depend on.
void MainViewController::refresh()
{
    DateTimePersian now;
    if (now.dayOfYear() == m_today.dayOfYear())
        return;
    m_today = DateTimePersian();
    updateDataSource();
    Bind();
}

void MainViewController::updateDataSource()
{
    MyDB& db = MyDB::initialize();
    db.inSnapshot([&] {
        m_datasource = DayTable(db, m_today.getPersianDate()).read();
        m_hijriAdjustment = HijriAdjustment::read(db);
    });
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
