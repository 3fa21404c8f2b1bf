/*
 * Runs a screen's life: its view is loaded on first use, handed to a host view while shown and
 * taken back afterwards. Loading ends in viewDidLoad(), and a host passed to attachView() gets the
 * view before that call. Appearance calls, keys, Escape, copying and context menus travel along
 * the chain of shown children. A modal presentation puts the new controller's view in a layer of
 * its own on the window and hides the layer below once covered; dismissal undoes this in reverse.
 * Step closures move the layers, and a closing closure sends the last appearance calls.
 */
#include "ui/views/ViewController.h"

#include "ui/graphics/Style.h"
#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/InterfaceFile.h"
#include "ui/views/Window.h"
#include "ui/views/WindowLayer.h"

#include <functional>

namespace tamril::ui {

namespace {

// Used both for the animation and for the time the window ignores touches, so the two cover the
// same span.
constexpr std::int64_t kModalDurationMs = 400;

// The presented controller lives in this box until its dismissal ends, whoever holds a copy of
// the closure that ends it.
using ControllerBox = std::shared_ptr<std::unique_ptr<ViewController>>;

std::unique_ptr<View> plainView()
{
    auto view = std::make_unique<View>(Rect { 0, 0, 320, 460 });
    view->setBackgroundColor(Color::of(StyleColor::ScreenBackground));
    return view;
}

// The presented layer `top` coming in over `below` at progress t (0 to 1); a dismissal runs it
// from 1 back to 0.
std::function<void(float)> presentationStep(ModalTransitionStyle style, WindowLayer* top, WindowLayer* below, Rect full)
{
    switch (style) {
    case ModalTransitionStyle::CoverVertical:
        // In a window 480 high, t = 0.25 puts the layer 360 down, and t = 1 puts it at rest.
        return [top, full](float t) { top->setFrame(full.translated(0, full.height * (1 - t))); };
    case ModalTransitionStyle::FlipHorizontal:
        // The old face turns away (squeezed to nothing), then the new one turns in.
        return [top, below](float t) {
            // Each face has half of the run: at t = 0.25 the old one is at half width and the new
            // one at 0, at t = 0.75 the old one is at 0 and the new one at half width. Without a
            // layer below, the first half shows only the new one squeezed to nothing.
            if (below)
                below->setScaleX(t < 0.5f ? 1 - 2 * t : 0);
            top->setScaleX(t < 0.5f ? 0 : 2 * t - 1);
        };
    case ModalTransitionStyle::CrossDissolve:
        return [top](float t) { top->setAlpha(t); };
    }
    return [](float) {};
}

}

ViewController::ViewController(std::string nibName)
    : m_nibName(std::move(nibName))
{
}

ViewController::~ViewController()
{
    // The animation closures hold raw pointers to controllers and layers, and the dismissal's
    // holds this one, so neither may outlive the controller. The presented controller goes next,
    // before this one's own layer and view.
    if (m_presentAnimation)
        RunLoop::main().cancel(m_presentAnimation);
    if (m_dismissAnimation)
        RunLoop::main().cancel(m_dismissAnimation);
    m_presented.reset();
    removeModalLayer();
    detachView();
}

View& ViewController::view()
{
    load(nullptr, {});
    // An interface file asked for the view before giving one: it gets the plain one.
    if (!m_view)
        setView(plainView());
    return *m_view;
}

void ViewController::load(View* host, std::optional<std::size_t> index)
{
    // The flag stops recursion: loadView() may itself call view(), which comes back here before
    // m_view is set.
    if (m_view || m_loadingView)
        return;
    m_loadingView = true;
    loadView();
    // An override of loadView() may leave no view behind; the base version then supplies one,
    // since the steps below rely on m_view.
    if (!m_view)
        ViewController::loadView();
    m_loadingView = false;
    // A container puts the view in place before viewDidLoad, so that it runs in the window
    // (a text input can become first responder there).
    if (host)
        attachView(*host, index);
    // Children go in before viewDidLoad(), so that code there finds a container already filled.
    installChildViews();
    viewDidLoad();
}

void ViewController::setView(std::unique_ptr<View> view)
{
    // Replacing a view that is in a tree keeps its place among its siblings: with the old view at
    // index 2 of 4, three remain after the removal and the new one goes in at 2. The old view is
    // destroyed by the removal, as nothing keeps the returned pointer.
    View* host = isViewAttached() ? m_view->superview() : nullptr;
    std::size_t index = 0;
    if (host) {
        for (; index < host->subviews().size(); ++index)
            if (host->subview(index) == m_view)
                break;
        m_view->removeFromSuperview();
    }
    m_ownedView = std::move(view);
    // m_view keeps pointing at the view when ownership passes to the host. An empty m_ownedView
    // beside a set m_view is what isViewAttached() reads as attached.
    m_view = m_ownedView.get();
    if (host && m_view)
        host->insertSubview(std::move(m_ownedView), index);
}

void ViewController::loadView()
{
    // A controller made without a file name finds the file named after its class.
    const std::string& file = m_nibName.empty() ? std::string(className()) : m_nibName;
    // A file that loads but sets no view counts as a failure too, and the plain view takes over.
    if (InterfaceFile::exists(file) && InterfaceFile::load(file, *this) && m_view)
        return;
    setView(plainView());
}

void ViewController::setTitle(std::string title)
{
    // The item gets its copy first, because the move on the next line gives the string away.
    m_navigationItem.setTitle(title);
    m_title = std::move(title);
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller asking for its own gets the one
    // around it or null, not itself.
    for (auto* parent = m_parent; parent; parent = parent->m_parent)
        if (auto* navigation = parent->asNavigationController())
            return navigation;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (auto* parent = m_parent; parent; parent = parent->m_parent)
        if (auto* tabs = parent->asTabBarController())
            return tabs;
    return nullptr;
}

void ViewController::notifyWillAppear(bool animated)
{
    viewWillAppear(animated);
    if (auto* child = shownChild())
        child->notifyWillAppear(animated);
}

void ViewController::notifyDidAppear(bool animated)
{
    viewDidAppear(animated);
    // Only the innermost shown controller reports to the window, and only if its view is in one; a
    // container with a shown child leaves that to the child.
    if (auto* child = shownChild())
        child->notifyDidAppear(animated);
    else if (Window* window = isViewAttached() ? m_view->window() : nullptr)
        window->screenDidAppear(*this);
}

void ViewController::notifyWillDisappear(bool animated)
{
    viewWillDisappear(animated);
    if (auto* child = shownChild())
        child->notifyWillDisappear(animated);
}

void ViewController::notifyDidDisappear(bool animated)
{
    viewDidDisappear(animated);
    if (auto* child = shownChild())
        child->notifyDidDisappear(animated);
}

void ViewController::layoutInFrame(const Rect& frame)
{
    view().setFrame(frame);
}

void ViewController::attachView(View& host, std::optional<std::size_t> index)
{
    // load() calls back here with the view made, before viewDidLoad(), so the attaching is already
    // done when it returns.
    if (!m_view && !m_loadingView) {
        load(&host, index);
        return;
    }
    view();
    if (isViewAttached()) {
        // Already in this host: the view stays where it is, even if another index was given.
        if (m_view->superview() == &host)
            return;
        detachView();
    }
    // An index at or past the end appends, as does none at all.
    if (index && *index < host.subviews().size())
        host.insertSubview(std::move(m_ownedView), *index);
    else
        host.addSubview(std::move(m_ownedView));
}

void ViewController::detachView()
{
    if (!isViewAttached())
        return;
    m_ownedView = m_view->removeFromSuperview();
}

bool ViewController::isOnScreen() const
{
    return isViewAttached() && m_view->window() != nullptr;
}

void ViewController::destroyLater(std::unique_ptr<ViewController> controller)
{
    if (!controller)
        return;
    // Out of the window now, so that it touches nothing there when it goes.
    controller->detachPresentedChain();
    // The layers presented above were taken down first; now this controller's own layer goes, then
    // its view if a container still holds it.
    controller->removeModalLayer();
    controller->detachView();
    // A closure that captured the unique_ptr itself could not be copied; the shared box can, and
    // the first reset() destroys the controller for every copy.
    ControllerBox box = std::make_shared<std::unique_ptr<ViewController>>(std::move(controller));
    RunLoop::main().after(0, [box] { box->reset(); });
}

Window* ViewController::hostWindow() const
{
    if (isViewAttached())
        if (auto* window = m_view->window())
            return window;
    return Application::shared().keyWindow();
}

void ViewController::removeModalLayer()
{
    if (!m_modalContainer)
        return;
    // The view must be taken back before the layer goes: the layer is destroyed by its removal
    // along with the subviews it still owns, which would leave m_view dangling.
    detachView();
    m_modalContainer->setController(nullptr);
    m_modalContainer->removeFromSuperview();
    m_modalContainer = nullptr;
}

void ViewController::detachPresentedChain()
{
    if (!m_presented)
        return;
    if (m_presented->m_presentAnimation)
        RunLoop::main().finish(m_presented->m_presentAnimation);
    // The top of the chain goes first. If A presented B and B presented C, a call on A removes C's
    // layer and uncovers B's, then removes B's and uncovers A's. No appearance calls are sent, and
    // the controllers stay owned by their presenters.
    m_presented->detachPresentedChain();
    if (WindowLayer* layer = m_presented->m_modalContainer)
        if (Window* window = layer->window())
            if (WindowLayer* below = window->layerBelow({}, *layer)) {
                below->setHidden(false);
                below->setScaleX(1);
            }
    m_presented->removeModalLayer();
}

void ViewController::presentModalViewController(std::unique_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    if (m_presented) {
        // Only one at a time: the new one goes over the one this controller shows.
        m_presented->presentModalViewController(std::move(controller), animated);
        return;
    }
    m_presented = std::move(controller);
    ViewController* presented = m_presented.get();
    presented->m_presenting = this;

    // With no window to show it in, the controller is still owned and its view loaded, but it gets
    // no layer and no appearance calls.
    Window* window = hostWindow();
    if (!window) {
        presented->view();
        return;
    }
    WindowLayer* below = isViewAttached() ? window->layerOf({}, *m_view) : nullptr;
    // Looked up before the new layer is added, or the top layer would be the new one itself.
    if (!below)
        below = window->topLayer();
    ViewController* covered = below ? below->controller() : nullptr;

    const Rect full { 0, 0, window->frame().width, window->frame().height };
    WindowLayer* top = &window->addLayer({}, std::make_unique<WindowLayer>(full, presented));
    presented->m_modalContainer = top;
    // Comes after the layer has joined the window, so a first load runs viewDidLoad() with the
    // view in place there.
    presented->attachView(*top);
    presented->layoutInFrame(full);

    if (covered)
        covered->notifyWillDisappear(animated);
    presented->notifyWillAppear(animated);

    auto done = [presented, below, top, covered, animated] {
        // Cleared before the appearance calls, so that a viewDidAppear() that dismisses the screen
        // at once does not find this animation still marked as running.
        presented->m_presentAnimation = 0;
        // Sets the resting state whichever transition ran; without animation no step has run at
        // all.
        top->setScaleX(1);
        top->setAlpha(1);
        top->setFrame({ 0, 0, top->frame().width, top->frame().height });
        if (below) {
            below->setScaleX(1);
            below->setHidden(true); // covered whole: it takes no touches and costs no paint
        }
        if (covered)
            covered->notifyDidDisappear(animated);
        presented->notifyDidAppear(animated);
    };
    if (!animated) {
        done();
        return;
    }

    auto step = presentationStep(presented->modalTransitionStyle(), top, below, full);
    // The layer was added at its final place, so the starting state is set now rather than at the
    // first tick.
    step(0);
    window->ignoreTouchesFor(kModalDurationMs);
    presented->m_presentAnimation = RunLoop::main().animate(kModalDurationMs, step, done);
}

void ViewController::dismissModalViewControllerAnimated(bool animated)
{
    // A controller that has presented another dismisses that one; otherwise the call passes to its
    // presenter. With A, B and C stacked, a call on B or on C dismisses C.
    if (!m_presented) {
        if (m_presenting)
            m_presenting->dismissModalViewControllerAnimated(animated);
        return;
    }
    ViewController* presented = m_presented.get();
    if (presented->m_presentAnimation)
        RunLoop::main().finish(presented->m_presentAnimation);
    // Whatever the dismissed one presented itself goes with it, at once.
    presented->detachPresentedChain();

    // m_presented is empty from here on, while the box keeps the controller alive for the raw
    // pointer until the dismissal ends.
    ControllerBox box = std::make_shared<std::unique_ptr<ViewController>>(std::move(m_presented));
    WindowLayer* top = presented->m_modalContainer;
    Window* window = top ? top->window() : nullptr;
    if (!window) {
        presented->notifyWillDisappear(false);
        presented->notifyDidDisappear(false);
        destroyLater(std::move(*box));
        return;
    }
    WindowLayer* below = window->layerBelow({}, *top);
    ViewController* revealed = below ? below->controller() : nullptr;
    if (below) {
        // The covered layer was hidden when the presentation ended, so it has to show again before
        // the upper one moves off it.
        below->setHidden(false);
        below->setScaleX(1);
    }
    presented->notifyWillDisappear(animated);
    if (revealed)
        revealed->notifyWillAppear(animated);

    auto done = [this, box, presented, below, revealed, animated] {
        m_dismissAnimation = 0;
        // The view leaves the window before viewDidDisappear() runs, and the controller is
        // destroyed only after that call.
        presented->removeModalLayer();
        if (below)
            below->setScaleX(1);
        presented->notifyDidDisappear(animated);
        if (animated)
            box->reset();
        else
            destroyLater(std::move(*box)); // the caller may be the presented one's own action
        if (revealed)
            revealed->notifyDidAppear(animated);
    };
    if (!animated) {
        done();
        return;
    }

    // The presentation played backwards (it has ended, so the layer rests at the origin).
    auto step = [present = presentationStep(presented->modalTransitionStyle(), top, below, top->frame())](float t) {
        // A cover dismissal at t = 0.25 runs the step for 0.75, a quarter of the height down.
        present(1 - t);
    };
    // For a flip this squeezes the layer below to nothing again, undoing the scale of 1 set above;
    // it turns back in during the second half.
    step(0);
    window->ignoreTouchesFor(kModalDurationMs);
    m_dismissAnimation = RunLoop::main().animate(kModalDurationMs, step, done);
}

bool ViewController::cancel()
{
    // The child asks its own shown child in turn, so the innermost screen decides first and the
    // first true ends the search.
    if (ViewController* child = shownChild(); child && child->cancel())
        return true;
    return cancelAction();
}

bool ViewController::screenKey(Key key)
{
    if (ViewController* child = shownChild(); child && child->screenKey(key))
        return true;
    return keyAction(key);
}

std::optional<std::string> ViewController::screenText()
{
    if (ViewController* child = shownChild())
        if (auto text = child->screenText())
            return text;
    return copiedText();
}

bool ViewController::screenMenu(Point point)
{
    // The point is handed down unchanged, not converted to the child's coordinates.
    if (ViewController* child = shownChild(); child && child->screenMenu(point))
        return true;
    return showContextMenu(point);
}

}
