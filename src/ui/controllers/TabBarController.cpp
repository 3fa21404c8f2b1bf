/*
 * Owns a set of controllers and shows the selected one above a tab bar. A tap reaches
 * setSelectedIndex through the bar's onSelect, which swaps the attached views and then updates the
 * bar's highlight. m_selected is the source of truth and the bar holds a copy, so the two are set
 * together once the bar exists. Before that only m_tabs and m_selected change, and loadView passes
 * them on. Child controllers call updateBottomBar when their visible screen changes, as that
 * screen decides whether the bar is hidden.
 */
#include "ui/controllers/TabBarController.h"

#include "ui/graphics/Style.h"

namespace tamril::ui {

namespace {

float tabBarHeight() { return Style::current().tabBarHeight; }

}

TabBarController::TabBarController() = default;

TabBarController::~TabBarController()
{
    // The tabs leave this controller's content view while it still stands.
    while (!m_tabs.empty())
        m_tabs.pop_back();
}

void TabBarController::setViewControllers(std::vector<std::unique_ptr<ViewController>> controllers)
{
    ViewController* old = selectedViewController();
    // Asked before the old view is detached, and used again below to decide whether the new tab is
    // told that it appears.
    const bool onScreen = old && old->isOnScreen();
    if (old) {
        if (onScreen) {
            old->notifyWillDisappear(false);
            old->notifyDidDisappear(false);
        }
        old->detachView(Badge<TabBarController> {});
    }
    // Ownership goes to destroyLater rather than ending here, since the call may come from code of
    // one of these tabs. clear() then drops only the emptied pointers.
    for (auto& tab : m_tabs)
        destroyLater(std::move(tab));
    m_tabs.clear();
    for (auto& controller : controllers) {
        if (!controller)
            continue;
        controller->setParentViewController(Badge<TabBarController> {}, this);
        m_tabs.push_back(std::move(controller));
    }
    m_selected = 0;
    if (!m_bar)
        return;
    // Replaces the bar's borrowed pointers, which belonged to the old tabs.
    m_bar->setItems(items());
    m_bar->setSelectedIndex(m_selected);
    installChildViews();
    layout();
    if (onScreen) {
        if (auto* selected = selectedViewController()) {
            selected->notifyWillAppear(false);
            selected->notifyDidAppear(false);
        }
    }
}

ViewController* TabBarController::selectedViewController() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_tabs.size()))
        return nullptr;
    return m_tabs[static_cast<size_t>(m_selected)].get();
}

// Returns whether the tab is selected afterwards by this request. The enabled test comes first, so
// choosing the current tab gives false if it has been disabled; otherwise it gives true with no
// notifications.
bool TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        return false;
    if (!m_tabs[static_cast<size_t>(index)]->tabBarItem().enabled)
        return false;
    if (index == m_selected)
        return true;
    ViewController* old = selectedViewController();
    ViewController* next = m_tabs[static_cast<size_t>(index)].get();
    // Set before the views change, because layout() and isBottomBarHidden() find the tab through
    // m_selected.
    m_selected = index;
    if (!m_bar)
        return true;
    const bool onScreen = isOnScreen();
    if (old) {
        if (onScreen)
            old->notifyWillDisappear(false);
        old->detachView(Badge<TabBarController> {});
    }
    next->attachView(Badge<TabBarController> {}, *m_content); // viewDidLoad comes before viewWillAppear
    if (onScreen)
        next->notifyWillAppear(false);
    m_bar->setSelectedIndex(index);
    // The new tab's visible screen may want the bar hidden where the old one did not, so the
    // content is resized before its bounds are used below.
    updateBottomBar();
    next->layoutInFrame(m_content->bounds());
    if (onScreen) {
        if (old)
            old->notifyDidDisappear(false);
        next->notifyDidAppear(false);
    }
    return true;
}

TabBar& TabBarController::tabBar()
{
    view();
    return *m_bar;
}

std::vector<TabBarItem*> TabBarController::items()
{
    std::vector<TabBarItem*> items;
    for (auto& tab : m_tabs)
        items.push_back(&tab->tabBarItem());
    return items;
}

bool TabBarController::isBottomBarHidden() const
{
    ViewController* selected = selectedViewController();
    // Looks through a container to the screen it shows: for a navigation controller that is the
    // top of its stack, so pushing a screen can hide the bar and popping it brings the bar back.
    if (selected)
        selected = selected->visibleViewController();
    return selected && selected->hidesBottomBarWhenPushed();
}

void TabBarController::updateBottomBar() { layout(); }

void TabBarController::loadView()
{
    auto root = std::make_unique<View>(Rect { 0, 0, 320, 460 });
    root->setBackgroundColor(Color::of(StyleColor::WindowBackground));
    m_content = &root->addSubview(std::make_unique<View>(Rect { 0, 0, 320, 460 - tabBarHeight() }));
    m_content->setClipsToBounds(true);
    m_bar = &root->add(std::make_unique<TabBar>(Rect { 0, 460 - tabBarHeight(), 320, tabBarHeight() }));
    // The result is ignored: a refused tab leaves the selection and the highlight as they were.
    m_bar->onSelect = [this](int index) { setSelectedIndex(index); };
    setView(std::move(root));
    m_bar->setItems(items());
    m_bar->setSelectedIndex(m_selected);
    layout();
}

void TabBarController::installChildViews()
{
    if (auto* selected = selectedViewController()) {
        selected->attachView(Badge<TabBarController> {}, *m_content);
        selected->layoutInFrame(m_content->bounds());
    }
}

void TabBarController::layout()
{
    if (!m_bar || !isViewLoaded())
        return;
    const Rect bounds = view().bounds();
    const bool hidden = isBottomBarHidden();
    m_bar->setFrame({ 0, bounds.height - tabBarHeight(), bounds.width, tabBarHeight() });
    m_bar->setHidden(hidden);
    // A hidden bar keeps its frame but gives its space to the content: at a height of 460 with a
    // bar of 49, the content is 411 high with the bar and 460 without.
    m_content->setFrame({ 0, 0, bounds.width, hidden ? bounds.height : bounds.height - tabBarHeight() });
    // Passes the new size down; a navigation controller in the tab then lays out its own bar and
    // content. A tab not yet attached is sized by installChildViews or setSelectedIndex instead.
    if (auto* selected = selectedViewController(); selected && selected->isViewAttached())
        selected->layoutInFrame(m_content->bounds());
}

void TabBarController::layoutInFrame(const Rect& frame)
{
    view().setFrame(frame);
    layout();
}

}
