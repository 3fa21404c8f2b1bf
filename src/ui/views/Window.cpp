/*
 * Keeps one view tree whose child order is the stacking order (the root controller's layer,
 * presented layers, then the overlay with the alerts) and sends drawing and input through it.
 * Drawing walks the children forwards; hit testing and the searches for the top layer or alert
 * walk them backwards. Touches go to the touch router, while most keys try the text being edited,
 * the focus, the top controller and then the pages. The first responder is a raw pointer into the
 * tree, so viewWillLeave() has to run before a view is taken out.
 */
#include "ui/views/Window.h"

#include "base/Assert.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Application.h"
#include "ui/platform/Clipboard.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/AlertView.h"
#include "ui/views/ScrollView.h"
#include "ui/views/TextInput.h"
#include "ui/views/ViewController.h"
#include "ui/views/WindowLayer.h"

#include <algorithm>

namespace tamril::ui {

namespace {

// Compares addresses without reading through `view`, so it can be asked about a pointer not known
// to be in the tree. The root counts as in its own tree.
bool inTree(const View& root, const View* view)
{
    if (&root == view)
        return true;
    for (auto& child : root.subviews())
        if (inTree(*child, view))
            return true;
    return false;
}

// `top` itself is not checked: the caller passes the result of topLayer(), which is not hidden.
bool visibleUpTo(const View& view, const View& top)
{
    for (const View* v = &view; v && v != &top; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    return true;
}

}

Window::Window(Rect frame)
    : m_frame(frame)
{
    // The frame's origin is left out, because the views inside count from the window's own corner.
    const Rect full { 0, 0, frame.width, frame.height };
    m_rootView = std::make_unique<View>(full);
    // What shows behind a flip.
    m_rootView->setBackgroundColor(Color::of(StyleColor::WindowBackground));
    m_rootView->setWindow({}, this);
    // The root layer goes in first and the overlay last; addLayer() relies on the overlay to mark
    // where presented layers end.
    m_rootLayer = &m_rootView->add(std::make_unique<WindowLayer>(full, nullptr));
    m_overlay = &m_rootView->addSubview(std::make_unique<View>(full));
}

Window::~Window()
{
    if (Application::shared().keyWindow() == this)
        Application::shared().setKeyWindow(nullptr);
    // The controllers take their views (and presented layers) out of the tree while it stands.
    m_firstResponder = nullptr;
    m_touches.touchCancelled();
    m_focus.clear();
    // The controller must go before the view tree. Left to the members' own destruction, in
    // reverse order of declaration, m_rootView would go first.
    m_root.reset();
    m_rootView.reset();
}

void Window::setRootViewController(std::unique_ptr<ViewController> controller)
{
    if (controller.get() == m_root.get())
        return;
    // Matches the appear calls in installRoot(): a root that was not on show is not told that it
    // disappears.
    if (m_root && m_visible) {
        m_root->notifyWillDisappear(false);
        m_root->notifyDidDisappear(false);
    }
    // Emptied before the move, so that while the old controller is destroyed topViewController()
    // finds null and not its successor.
    m_root.reset();
    m_root = std::move(controller);
    m_rootLayer->setController(m_root.get());
    // The same layer serves every root controller, so hiding or a squeeze left by the old one
    // would carry over to the new.
    m_rootLayer->setHidden(false);
    m_rootLayer->setScaleX(1);
    if (m_visible)
        installRoot();
}

void Window::installRoot()
{
    if (!m_root)
        return;
    m_root->attachView(Badge<Window> {}, *m_rootLayer);
    // The view is in the tree and has its size before the controller hears that it appears.
    m_root->layoutInFrame(m_rootLayer->bounds());
    m_root->notifyWillAppear(false);
    // While this is set, screenDidAppear() does not move the focus to the screen's first control.
    m_installingRoot = true;
    m_root->notifyDidAppear(false);
    m_installingRoot = false;
    m_rootView->setNeedsDisplay();
}

void Window::makeKeyAndVisible()
{
    Application::shared().setKeyWindow(this);
    if (m_visible)
        return;
    // Set before installing, so a root replaced from within the appear calls is installed too. A
    // later call takes the key status again without repeating those calls.
    m_visible = true;
    installRoot();
}

ViewController* Window::topViewController() const
{
    ViewController* top = m_root.get();
    while (top && top->modalViewController())
        top = top->modalViewController();
    return top;
}

// Inserts at the overlay's index: with the root layer, one presented layer and the overlay, that
// is 2, so the new layer lies above both others and below the alerts.
WindowLayer& Window::addLayer(Badge<ViewController>, std::unique_ptr<WindowLayer> layer)
{
    size_t index = 0;
    for (; index < m_rootView->subviews().size(); ++index)
        if (m_rootView->subview(index) == m_overlay)
            break;
    return static_cast<WindowLayer&>(m_rootView->insertSubview(std::move(layer), index));
}

// Climbs to the direct child of the root view. Null for anything in the overlay, and for a view
// outside this window, whose climb runs out of superviews.
WindowLayer* Window::layerOf(Badge<ViewController>, const View& view) const
{
    const View* v = &view;
    while (v && v->superview() != m_rootView.get())
        v = v->superview();
    if (!v || v == m_overlay)
        return nullptr;
    return dynamic_cast<WindowLayer*>(const_cast<View*>(v));
}

// Hidden layers count here, unlike in topLayer(). Null for the bottom layer and for one that is
// not in this window.
WindowLayer* Window::layerBelow(Badge<ViewController>, const WindowLayer& layer) const
{
    WindowLayer* below = nullptr;
    for (auto& child : m_rootView->subviews()) {
        if (child.get() == &layer)
            return below;
        if (auto* candidate = dynamic_cast<WindowLayer*>(child.get()))
            below = candidate;
    }
    return nullptr;
}

WindowLayer* Window::topLayer() const
{
    auto& layers = m_rootView->subviews();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (auto* layer = dynamic_cast<WindowLayer*>(it->get()); layer && !layer->isHidden())
            return layer;
    return nullptr;
}

bool Window::contains(const View* view) const
{
    return view && inTree(*m_rootView, view);
}

void Window::viewWillLeave(const View& view)
{
    TAMRIL_ASSERT(contains(&view));
    // The view must still be in the tree here, as setFirstResponder() asserts that the old
    // responder is.
    if (m_firstResponder && m_firstResponder->isDescendantOf(view))
        setFirstResponder(nullptr);
    m_touches.viewWillLeave(view);
    m_focus.viewWillLeave(view);
}

TextInput* Window::firstResponder() const
{
    // viewWillLeave() let go of it before it could leave the tree.
    TAMRIL_ASSERT(!m_firstResponder || contains(m_firstResponder));
    return m_firstResponder;
}

void Window::setFirstResponder(TextInput* input)
{
    TAMRIL_ASSERT(!m_firstResponder || contains(m_firstResponder));
    TAMRIL_ASSERT(!input || contains(input));
    if (m_firstResponder == input)
        return;
    TextInput* old = m_firstResponder;
    // Changed before either input is told, so a callback that asks for the first responder gets
    // the new one.
    m_firstResponder = input;
    if (old)
        old->firstResponderDidChange({}, false);
    // The old input's callback may have chosen another responder; that nested call has told its
    // own input, and this one must not be told that it is editing.
    if (input && m_firstResponder == input) {
        input->firstResponderDidChange({}, true);
        // The focus follows the keyboard, wherever it went (a tap, the screen itself).
        if (m_focus.focusedView() != input && input->focusStops() > 0)
            m_focus.focus({ input, 0 }, m_focus.isRingVisible());
    }
    m_rootView->setNeedsDisplay();
}

AlertView* Window::visibleAlert() const
{
    auto& alerts = m_overlay->subviews();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
        if (auto* alert = dynamic_cast<AlertView*>(it->get()); alert && !alert->isHidden())
            return alert;
    return nullptr;
}

void Window::render(Painter& painter) const
{
    // The root view's own render() is not called, since its children need their scales applied
    // here, so its background is filled by hand.
    painter.fillRect(m_rootView->bounds(), m_rootView->backgroundColor());
    for (auto& child : m_rootView->subviews()) {
        if (child->isHidden())
            continue;
        auto* layer = dynamic_cast<const WindowLayer*>(child.get());
        const float scale = layer ? layer->scaleX() : 1;
        if (scale <= 0)
            continue;
        if (scale == 1) {
            child->render(painter);
            continue;
        }
        // Squeezes about the vertical centre line: at width 320 and scale 0.5, x = 0 lands on 80
        // and x = 320 on 240.
        const float centre = m_frame.width / 2;
        painter.save();
        painter.translate(centre, 0);
        painter.scale(scale, 1);
        painter.translate(-centre, 0);
        child->render(painter);
        painter.restore();
    }
    // Painted last and outside any squeeze, so the ring lies over every layer and alert.
    m_focus.paintRing(painter);
}

View* Window::hitTest(Point point)
{
    if (AlertView* alert = visibleAlert()) {
        // Modal: while an alert shows, nothing below it takes a touch.
        View* hit = alert->hitTest(alert->convertFromWindow(point));
        return hit ? hit : alert;
    }
    auto& layers = m_rootView->subviews();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        View* layer = it->get();
        if (layer == m_overlay || layer->isHidden())
            continue;
        // Mirrors render(): a layer squeezed to nothing is not drawn, so it takes no touch either.
        if (auto* windowLayer = dynamic_cast<WindowLayer*>(layer); windowLayer && windowLayer->scaleX() <= 0)
            continue;
        if (View* hit = layer->hitTest(layer->convertFromWindow(point)))
            return hit;
    }
    return nullptr;
}

void Window::ignoreTouchesFor(std::int64_t milliseconds)
{
    // A shorter request cannot cut a longer one: with touches ignored until 5000, asking for 100
    // at 4800 leaves 5000.
    m_ignoreTouchesUntil = std::max(m_ignoreTouchesUntil, Clock::now() + milliseconds);
}

void Window::touchBegan(Point point)
{
    // A clock set back (tests fix it) must not leave the window deaf.
    const std::int64_t wait = m_ignoreTouchesUntil - Clock::now();
    // Until 10300 at 10000 leaves 300, so the touch is dropped; with the clock back at 2000 it
    // leaves 8300 and the touch counts. Pauses asked of ignoreTouchesFor() therefore need to stay
    // within 1000.
    if (wait > 0 && wait <= 1000)
        return;
    m_focus.hideRing();
    m_touches.touchBegan(point);
}

// Moves and ends skip the wait check, so a touch begun before the pause can still finish.
void Window::touchMoved(Point point) { m_touches.touchMoved(point); }

void Window::touchEnded(Point point) { m_touches.touchEnded(point); }

void Window::touchCancelled() { m_touches.touchCancelled(); }

void Window::wheel(Point point, Point delta, bool continuous, bool shifted) { m_touches.wheel(point, delta, continuous, shifted); }

void Window::wheelEnded() { m_touches.wheelEnded(); }

void Window::insertText(std::string_view text)
{
    if (TextInput* input = firstResponder())
        input->insertText(text);
}

void Window::deleteBackward()
{
    if (TextInput* input = firstResponder())
        input->deleteBackward();
}

void Window::returnKey()
{
    if (TextInput* input = firstResponder())
        input->returnKey();
}

ScrollView* Window::visiblePagingScrollView() const
{
    if (visibleAlert())
        return nullptr;
    WindowLayer* layer = topLayer();
    if (!layer)
        return nullptr;
    std::vector<ScrollView*> scrollViews;
    layer->findAll<ScrollView>(scrollViews);
    // The last match in the list wins, and one inside a hidden or fully transparent parent is
    // passed over.
    for (auto it = scrollViews.rbegin(); it != scrollViews.rend(); ++it)
        if ((*it)->isPagingEnabled() && (*it)->isScrollEnabled() && visibleUpTo(**it, *layer))
            return *it;
    return nullptr;
}

void Window::scrollPages(int pages)
{
    if (ScrollView* scroll = visiblePagingScrollView())
        scroll->scrollByPage(pages, true);
}

bool Window::keyPressed(Key key)
{
    switch (key) {
    case Key::Tab:
    case Key::Backtab:
        m_focus.advance(key == Key::Tab ? 1 : -1);
        return true;
    case Key::Escape:
        return cancel();
    default:
        break;
    }
    // Return stops at the text being edited; another key goes on to the focus, the screen and the
    // pages if editKey() declines it.
    if (TextInput* input = firstResponder()) {
        if (key == Key::Return) {
            input->returnKey();
            return true;
        }
        if (input->editKey(key))
            return true;
    }
    if (m_focus.key(key))
        return true;
    if (screenKey(key))
        return true;
    // Reported as used even when no paging view shows.
    if (key == Key::Left || key == Key::Right) {
        scrollPages(key == Key::Left ? -1 : 1);
        return true;
    }
    return false;
}

bool Window::screenKey(Key key)
{
    ViewController* top = topViewController();
    return top && top->screenKey(key);
}

bool Window::editCommand(EditCommand command)
{
    // The input's answer is final: a Copy it declines does not fall back to the screen's text.
    if (TextInput* input = firstResponder())
        return input->editCommand(command);
    if (command != EditCommand::Copy || visibleAlert())
        return false;
    ViewController* top = topViewController();
    auto text = top ? top->screenText() : std::nullopt;
    if (!text)
        return false;
    Clipboard::current().setText(*text);
    return true;
}

bool Window::contextMenu(Point point)
{
    if (visibleAlert())
        return false;
    ViewController* top = topViewController();
    return top && top->screenMenu(point);
}

// One press undoes one thing, the innermost first. An alert is closed off by its button 0, and
// nothing behind it sees the key.
bool Window::cancel()
{
    if (AlertView* alert = visibleAlert()) {
        alert->pressButton(0);
        return true;
    }
    if (TextInput* input = firstResponder(); input && input->cancelKey())
        return true;
    if (m_focus.key(Key::Escape)) // a list's delete confirmation
        return true;
    ViewController* top = topViewController();
    return top && top->cancel();
}

void Window::focusDidChange()
{
    if (m_observer)
        m_observer->focusChanged();
}

void Window::screenDidAppear(ViewController& screen)
{
    View& view = screen.view();
    WindowLayer* top = topLayer();
    // A screen covered by another layer or by an alert is neither named nor given the focus.
    if (!top || !view.isDescendantOf(*top) || visibleAlert())
        return;
    std::string name = screen.navigationItem().title();
    if (name.empty())
        name = screen.title();
    if (name.empty())
        name = screen.tabBarItem().title;
    // Named before the focus is told or moved, so an observer that reads the name then gets this
    // screen's.
    view.setAccessibleGroupName(std::move(name));
    if (View* focused = m_focus.focusedView(); focused && focused->isDescendantOf(view))
        focusDidChange();
    else if (!m_installingRoot) // the first screen puts the focus where it starts itself
        m_focus.focusFirst(&view);
}

std::string Window::dump() const
{
    return m_rootView->dump();
}

}
