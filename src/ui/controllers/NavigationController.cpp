/*
 * Shows the top controller of an owned stack beneath a title bar and slides views sideways as the
 * stack grows or shrinks. A push or pop changes m_stack first, then attaches the incoming view,
 * refreshes the bar and, if on screen, announces the change. A closing step detaches the outgoing
 * view and sends the final notifications, at once or when the slide ends. m_animation is nonzero
 * while a slide runs, and m_leaving holds the popped controller until its closing step. Before the
 * view is loaded there is nothing to slide, so installChildViews attaches whichever controller is
 * on top later.
 */
#include "ui/controllers/NavigationController.h"

#include "ui/controllers/TabBarController.h"
#include "ui/graphics/Style.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/Window.h"

namespace tamril::ui {

namespace {

float barHeight() { return Style::current().barHeight; }
constexpr std::int64_t kPushDurationMs = 350;
constexpr std::int64_t kBarDurationMs = 300;
const char* const kBackTitle = "بازگشت";

}

NavigationController::NavigationController(std::unique_ptr<ViewController> root)
{
    if (root) {
        root->setParentViewController(Badge<NavigationController> {}, this);
        m_stack.push_back(std::move(root));
    }
}

NavigationController::~NavigationController()
{
    // Both animations call back into this object, so they are cancelled before its members go.
    if (m_animation)
        RunLoop::main().cancel(m_animation);
    if (m_barAnimation)
        RunLoop::main().cancel(m_barAnimation);
    m_leaving.reset();
    // The children leave this controller's content view while it still stands.
    while (!m_stack.empty())
        m_stack.pop_back();
}

ViewController* NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

void NavigationController::loadView()
{
    auto root = std::make_unique<View>(Rect { 0, 0, 320, 460 });
    root->setBackgroundColor(Color::of(StyleColor::WindowBackground));
    m_content = &root->addSubview(std::make_unique<View>(Rect { 0, barHeight(), 320, 460 - barHeight() }));
    m_content->setClipsToBounds(true);
    m_bar = &root->add(std::make_unique<NavigationBar>());
    m_bar->onBack = [this] { goBack(); };
    // setView comes before layout(), which returns early while the view is not loaded.
    setView(std::move(root));
    layout();
    updateBar();
}

void NavigationController::installChildViews()
{
    if (auto* top = topViewController()) {
        top->attachView(Badge<NavigationController> {}, *m_content);
        top->layoutInFrame(m_content->bounds());
    }
}

NavigationBar& NavigationController::navigationBar()
{
    view();
    return *m_bar;
}

// The back title is the previous controller's navigation item title, then its own title, then
// kBackTitle. With one controller or none it stays empty.
void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController* top = topViewController();
    std::string back;
    if (m_stack.size() > 1) {
        const ViewController& previous = *m_stack[m_stack.size() - 2];
        back = previous.navigationItem().title().empty() ? previous.title() : previous.navigationItem().title();
        if (back.empty())
            back = kBackTitle;
    }
    m_bar->show(top ? &top->navigationItem() : nullptr, back);
}

void NavigationController::layout()
{
    if (!m_bar || !isViewLoaded())
        return;
    const Rect bounds = view().bounds();
    // m_barShown scales how far the bar reaches down. With a height of 44 and m_barShown at 0.5,
    // barBottom is 22: the bar sits at y = -22 and the content starts at 22, so the two stay
    // joined while the bar slides.
    const float barBottom = barHeight() * m_barShown;
    m_bar->setFrame({ 0, barBottom - barHeight(), bounds.width, barHeight() });
    m_bar->setHidden(m_barShown <= 0);
    m_content->setFrame({ 0, barBottom, bounds.width, bounds.height - barBottom });
    // Only the size: a push or pop may be sliding the views sideways right now.
    for (auto* child : { topViewController(), m_leaving.get() }) {
        if (!child || !child->isViewAttached())
            continue;
        const Rect frame = child->view().frame();
        child->layoutInFrame({ frame.x, 0, m_content->frame().width, m_content->frame().height });
    }
}

void NavigationController::layoutInFrame(const Rect& frame)
{
    view().setFrame(frame);
    layout();
}

void NavigationController::pushViewController(std::unique_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    // A running slide is finished, not cancelled, because its closing step detaches the outgoing
    // view and releases a popped controller. `old` is read only after that.
    if (m_animation)
        RunLoop::main().finish(m_animation);
    ViewController* old = topViewController();
    controller->setParentViewController(Badge<NavigationController> {}, this);
    m_stack.push_back(std::move(controller));
    ViewController* pushed = m_stack.back().get();
    // The tab bar asks the new top whether to hide, so this follows the stack change. It can also
    // resize this controller, so it precedes reading the content size below.
    if (auto* tabs = tabBarController())
        tabs->updateBottomBar();
    if (!isViewLoaded()) {
        updateBar();
        return;
    }
    // Read once and kept for the closing step, so each "will" notification sent here gets its
    // matching "did".
    const bool onScreen = isOnScreen();
    const float width = m_content->frame().width;
    pushed->attachView(Badge<NavigationController> {}, *m_content);
    pushed->layoutInFrame({ animated ? width : 0, 0, width, m_content->frame().height });
    updateBar();
    if (onScreen) {
        if (old)
            old->notifyWillDisappear(animated);
        pushed->notifyWillAppear(animated);
    }
    // Shared by both paths: run directly without animation, or as the end of the slide. It clears
    // m_animation first, so a notification handler may start another push or pop.
    auto done = [this, old, pushed, onScreen, animated] {
        m_animation = 0;
        if (old) {
            old->detachView(Badge<NavigationController> {});
            old->view().setFrame({ 0, 0, old->view().frame().width, old->view().frame().height });
        }
        pushed->view().setFrame({ 0, 0, m_content->frame().width, m_content->frame().height });
        if (onScreen) {
            if (old)
                old->notifyDidDisappear(animated);
            pushed->notifyDidAppear(animated);
        }
    };
    if (!animated) {
        done();
        return;
    }
    if (onScreen)
        view().window()->ignoreTouchesFor(kPushDurationMs);
    m_animation = RunLoop::main().animate(kPushDurationMs, [old, pushed, width](float t) {
        // Only x changes; the size is read back each time, so a layout() during the slide is kept.
        // At width 320 and t = 0.25 the new view is at 240 and the old one at -80, still edge to
        // edge.
        pushed->view().setFrame({ width * (1 - t), 0, pushed->view().frame().width, pushed->view().frame().height });
        if (old)
            old->view().setFrame({ -width * t, 0, old->view().frame().width, old->view().frame().height });
    }, done);
}

void NavigationController::popViewControllerAnimated(bool animated)
{
    // The root is never popped.
    if (m_stack.size() <= 1)
        return;
    if (m_animation)
        RunLoop::main().finish(m_animation);
    // The member, not a local, owns the popped controller during the slide, so layout() can still
    // size its view and the destructor can release it.
    m_leaving = std::move(m_stack.back());
    m_stack.pop_back();
    ViewController* leaving = m_leaving.get();
    ViewController* revealed = topViewController();
    if (auto* tabs = tabBarController())
        tabs->updateBottomBar();
    if (!isViewLoaded()) {
        destroyLater(std::move(m_leaving));
        updateBar();
        return;
    }
    const bool onScreen = isOnScreen();
    const float width = m_content->frame().width;
    revealed->attachView(Badge<NavigationController> {}, *m_content, 0);
    revealed->layoutInFrame({ animated ? -width : 0, 0, width, m_content->frame().height });
    updateBar();
    if (onScreen) {
        leaving->notifyWillDisappear(animated);
        revealed->notifyWillAppear(animated);
    }
    auto done = [this, leaving, revealed, onScreen, animated] {
        m_animation = 0;
        leaving->detachView(Badge<NavigationController> {});
        revealed->view().setFrame({ 0, 0, m_content->frame().width, m_content->frame().height });
        if (onScreen)
            leaving->notifyDidDisappear(animated);
        // m_leaving is emptied before the controller goes and before notifyDidAppear, so a handler
        // that pops again finds the slot free.
        auto gone = std::move(m_leaving);
        if (animated)
            gone.reset();
        else
            destroyLater(std::move(gone)); // the caller may be the popped one's own action
        if (onScreen)
            revealed->notifyDidAppear(animated);
    };
    if (!animated) {
        done();
        return;
    }
    if (onScreen)
        view().window()->ignoreTouchesFor(kPushDurationMs);
    m_animation = RunLoop::main().animate(kPushDurationMs, [leaving, revealed, width](float t) {
        // The reverse of a push: at width 320 and t = 0.25 the leaving view is at 80 and the
        // revealed one at -240.
        leaving->view().setFrame({ width * t, 0, leaving->view().frame().width, leaving->view().frame().height });
        revealed->view().setFrame({ -width * (1 - t), 0, revealed->view().frame().width, revealed->view().frame().height });
    }, done);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (m_barHidden == hidden)
        return;
    // The flag takes the new state at once, while m_barShown follows over the slide.
    m_barHidden = hidden;
    if (m_barAnimation)
        RunLoop::main().cancel(m_barAnimation);
    m_barAnimation = 0;
    const float target = hidden ? 0 : 1;
    if (!animated || !isViewLoaded()) {
        m_barShown = target;
        layout();
        return;
    }
    // Starts from the current position, so reversing a half-finished slide does not jump. From 0.4
    // towards 1, t = 0.5 gives 0.7.
    const float from = m_barShown;
    m_barAnimation = RunLoop::main().animate(kBarDurationMs, [this, from, target](float t) {
        m_barShown = from + (target - from) * t;
        layout();
    }, [this] { m_barAnimation = 0; });
}

// False means nothing was done: only the root is left, or a slide is running. True means the
// request was passed on, even if the top screen puts off its answer.
bool NavigationController::cancelAction()
{
    if (m_stack.size() < 2 || m_animation)
        return false;
    goBack();
    return true;
}

void NavigationController::goBack()
{
    ViewController* top = topViewController();
    if (m_stack.size() < 2 || !top)
        return;
    // The answer may come later, when the stack has changed: it pops only the screen that asked.
    auto pop = [this, top] {
        if (topViewController() == top)
            popViewControllerAnimated(true);
    };
    // mayLeave returning true pops now; otherwise the screen can call `pop` once it has decided.
    if (top->mayLeave(pop))
        popViewControllerAnimated(true);
}

}
