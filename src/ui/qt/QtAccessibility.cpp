/*
 * Presents the program's own views to assistive tools through Qt. The factory gives the window a
 * WindowInterface, and below it interfaceFor makes an ElementInterface for an element when one is
 * first asked for, registered with Qt and remembered by id in m_interfaces. The interfaces keep no
 * copy of names, values or states: they ask the AccessibleTree again on each call. In the other
 * direction, sync, focusChanged and valueChanged send events to the tools, and return at once
 * while accessibility is inactive.
 */
#include "ui/qt/QtAccessibility.h"

#include "ui/qt/QtWindow.h"
#include "ui/views/AlertView.h"
#include "ui/views/TextInput.h"
#include "ui/views/View.h"
#include "ui/views/Window.h"
#include "ui/views/WindowLayer.h"
#include <QAccessibleObject>
#include <QGuiApplication>
#include <cmath>

namespace tamril::ui::qt {

namespace {

using Element = AccessibleTree::Element;

// ElementInterface picks its actions and its value interface by the Qt role returned here, so
// changing a mapping also changes what a tool can do with the element. With no default case, the
// compiler can warn about a role that has been added without one.
QAccessible::Role roleOf(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::None: return QAccessible::NoRole;
    case AccessibleRole::Label: return QAccessible::StaticText;
    case AccessibleRole::Button: return QAccessible::Button;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::Slider: return QAccessible::Slider;
    case AccessibleRole::TextField: return QAccessible::EditableText;
    // One column of rows: what desktops call a list.
    case AccessibleRole::Table: return QAccessible::List;
    case AccessibleRole::Cell: return QAccessible::ListItem;
    case AccessibleRole::PageTabList: return QAccessible::PageTabList;
    case AccessibleRole::PageTab: return QAccessible::PageTab;
    case AccessibleRole::Alert: return QAccessible::AlertMessage;
    // A panel on AT-SPI: Orca reads a focused one's name and the texts it holds.
    case AccessibleRole::Group: return QAccessible::Grouping;
    }
    return QAccessible::NoRole;
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A row's edits, beside the actions Qt names: the names tools use, and the ones users hear.
struct RowAction {
    AccessibleAction action;
    const char* name;
    const char* localized;
};
// Looked up by name in both directions, so a name must be unique here and differ from Qt's own
// action names. Names are compared as Latin-1, while the localized words are UTF-8.
constexpr RowAction rowActions[] = {
    { AccessibleAction::Delete, "delete", "حذف" },
    { AccessibleAction::MoveUp, "move up", "انتقال به بالا" },
    { AccessibleAction::MoveDown, "move down", "انتقال به پایین" },
};

// One element: a view, or a part a view draws itself.
class ElementInterface final : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleValueInterface,
                               public QAccessibleTextInterface {
public:
    // Holds a reference to the bridge, whose destructor deletes the registered interfaces for that
    // reason.
    ElementInterface(QtAccessibility& bridge, Element element)
        : m_bridge(bridge)
        , m_element(element)
    {
    }

    // Tools may hold an interface after its element has left the screen. The reading methods ask
    // this first and answer with something empty instead of using the element.
    bool isValid() const override { return m_bridge.tree().isShown(m_element); }
    // Elements are not QObjects; Qt knows their interfaces by registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return &m_bridge.window(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QAccessibleInterface* parent() const override
    {
        if (!isValid())
            return nullptr;
        // An element with no parent in the tree hangs directly under the window.
        auto above = m_bridge.tree().parent(m_element);
        return above ? m_bridge.interfaceFor(*above) : m_bridge.windowInterface();
    }
    QAccessibleInterface* child(int index) const override
    {
        auto all = children();
        return index >= 0 && index < static_cast<int>(all.size()) ? m_bridge.interfaceFor(all[static_cast<size_t>(index)]) : nullptr;
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because interfaceFor returns the same interface for an element
        // as long as it stays registered. Siblings that had none yet get theirs on the way.
        auto all = children();
        for (size_t i = 0; i < all.size(); ++i)
            if (m_bridge.interfaceFor(all[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Works in screen coordinates and on direct children; where two overlap, the earlier one
        // wins.
        for (auto& element : children()) {
            QAccessibleInterface* candidate = m_bridge.interfaceFor(element);
            if (candidate && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        AccessibleInfo info = m_bridge.tree().info(m_element);
        switch (kind) {
        case QAccessible::Name: return qt(info.name);
        case QAccessible::Value: return qt(info.value);
        case QAccessible::Description: return qt(info.description);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The tree gives frames in content points, while Qt wants screen coordinates.
    QRect rect() const override { return isValid() ? m_bridge.screenRect(m_bridge.tree().info(m_element).frame) : QRect(); }
    QAccessible::Role role() const override { return isValid() ? roleOf(m_bridge.tree().info(m_element).role) : QAccessible::NoRole; }

    QAccessible::State state() const override
    {
        // An element that is gone reports invisible and nothing else.
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        AccessibleInfo info = m_bridge.tree().info(m_element);
        state.disabled = info.disabled;
        state.checkable = info.checkable;
        state.checked = info.checked;
        state.selected = info.selected;
        state.editable = info.editable;
        state.readOnly = info.role == AccessibleRole::Label;
        state.focused = m_bridge.tree().isFocused(m_element);
        // Decided by role and not by whether the view takes the keyboard: a disabled element, a
        // label or an alert is not focusable, and the rest are.
        state.focusable = !info.disabled && info.role != AccessibleRole::Label && info.role != AccessibleRole::Alert;
        state.selectable = info.role == AccessibleRole::Cell || info.role == AccessibleRole::PageTab;
        state.offscreen = info.offscreen;
        return state;
    }

    // The casts matter: the result is a void pointer, and each base lies at its own place in the
    // object, so a bare "this" would be read as the wrong interface. Values are offered for
    // sliders only, and text only where the view is a TextInput.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::ValueInterface && role() == QAccessible::Slider)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface && input())
            return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // Other roles return from here without the row's edits, and so does an invalid element,
        // whose role is NoRole; info() below is therefore asked only about a shown element.
        switch (role()) {
        case QAccessible::Slider: names = QStringList { increaseAction(), decreaseAction() }; break;
        case QAccessible::CheckBox: names = QStringList { toggleAction(), pressAction() }; break;
        case QAccessible::Button:
        case QAccessible::ListItem:
        case QAccessible::PageTab: names = QStringList { pressAction() }; break;
        case QAccessible::EditableText: names = QStringList { setFocusAction() }; break;
        default: return {};
        }
        // Edits follow the usual action in the order the tree offers them: a cell with Delete and
        // MoveUp lists press, "delete", "move up".
        for (AccessibleAction offered : m_bridge.tree().info(m_element).actions)
            for (const RowAction& row : rowActions)
                if (row.action == offered)
                    names << QString::fromLatin1(row.name);
        return names;
    }
    // Row edits get their own words; other names go to Qt's translations.
    QString localizedActionName(const QString& name) const override
    {
        for (const RowAction& row : rowActions)
            if (name == QLatin1String(row.name))
                return QString::fromUtf8(row.localized);
        return QAccessibleActionInterface::localizedActionName(name);
    }
    // The same words serve as the description of a row's edit, which has no longer text.
    QString localizedActionDescription(const QString& name) const override
    {
        for (const RowAction& row : rowActions)
            if (name == QLatin1String(row.name))
                return QString::fromUtf8(row.localized);
        return QAccessibleActionInterface::localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        for (const RowAction& row : rowActions)
            if (name == QLatin1String(row.name))
                m_bridge.tree().perform(m_element, row.action);
        // Press, toggle and set focus all come down to the same Press on the element; what it does
        // is up to the view.
        if (name == increaseAction())
            m_bridge.tree().perform(m_element, AccessibleAction::Increment);
        else if (name == decreaseAction())
            m_bridge.tree().perform(m_element, AccessibleAction::Decrement);
        else if (name == pressAction() || name == toggleAction() || name == setFocusAction())
            m_bridge.tree().perform(m_element, AccessibleAction::Press);
        // Asked for after any name, even one that matched nothing above.
        m_bridge.window().update();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override { return isValid() ? QVariant(m_bridge.tree().info(m_element).current) : QVariant(); }
    // The value is approached through Increment and Decrement, with at most 100 steps, so a
    // distant target on a fine scale may not be reached.
    void setCurrentValue(const QVariant& value) override
    {
        // Step by step, so the screen hears of each change as from the keyboard.
        for (int i = 0; i < 100 && isValid(); ++i) {
            const AccessibleInfo info = m_bridge.tree().info(m_element);
            const float current = info.current;
            const float wanted = value.toFloat();
            // Within half a step is close enough, or the loop would swing around a value between
            // two steps. With step 10, from 40 to a wanted 63, it goes to 50 and 60 and stops
            // there, as 3 is less than 5. Without a step, half of 1 is used.
            if (std::fabs(wanted - current) < (info.step > 0 ? info.step / 2 : 0.5f))
                break;
            if (!m_bridge.tree().perform(m_element, wanted > current ? AccessibleAction::Increment : AccessibleAction::Decrement))
                break;
            // A step that was accepted but changed nothing, as at the end of a range, would
            // otherwise be repeated until the count runs out.
            if (m_bridge.tree().info(m_element).current == current)
                break;
        }
    }
    QVariant maximumValue() const override { return isValid() ? QVariant(m_bridge.tree().info(m_element).maximum) : QVariant(); }
    QVariant minimumValue() const override { return isValid() ? QVariant(m_bridge.tree().info(m_element).minimum) : QVariant(); }
    // Falls back to 1, in line with the half unit that setCurrentValue allows when no step is
    // given.
    QVariant minimumStepSize() const override
    {
        const float step = isValid() ? m_bridge.tree().info(m_element).step : 0;
        return step > 0 ? QVariant(step) : QVariant(1);
    }

    // A field's text and caret, read by the reader as the user types; offsets in UTF-16 units.
    QString text(int start, int end) const override { return fieldText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(fieldText().size()); }
    int cursorPosition() const override
    {
        // The editor counts its caret in bytes of UTF-8, so it is converted before a tool sees it.
        const TextInput* field = input();
        return field ? unitsBefore(field->editor().caret()) : 0;
    }
    // Text is offered for reading: requests to move the caret, change the selection or scroll have
    // no effect.
    void setCursorPosition(int) override {}
    int selectionCount() const override
    {
        const TextInput* field = input();
        return field && field->editor().hasSelection() ? 1 : 0;
    }
    // There is at most one selection, at index 0. Start and end are set to zero first, so they
    // hold a defined, empty range on an early return.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        const TextInput* field = input();
        if (index != 0 || !field || !field->editor().hasSelection())
            return;
        *start = unitsBefore(field->editor().selectionStart());
        *end = unitsBefore(field->editor().selectionEnd());
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // Positions of single characters are not told: each gets the whole field's rectangle, and a
    // point maps to no offset, -1.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run without attributes.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    std::vector<Element> children() const { return isValid() ? m_bridge.tree().children(m_element) : std::vector<Element> {}; }
    // A negative part means the view itself, not something it draws inside. Validity is tested
    // first, so the view is only looked at while it is shown.
    const TextInput* input() const
    {
        return isValid() && m_element.part < 0 ? dynamic_cast<const TextInput*>(m_element.view) : nullptr;
    }
    QString fieldText() const
    {
        const TextInput* field = input();
        return field ? qt(field->editor().text()) : QString();
    }
    // Turns a byte offset into UTF-16 units by decoding the text before it: after two Arabic
    // letters, offset 4 gives 2. The offset must lie within the text and between characters, since
    // substr throws beyond the end and half a character would decode to a replacement.
    int unitsBefore(std::size_t bytes) const
    {
        const TextInput* field = input();
        return field ? static_cast<int>(qt(field->editor().text().substr(0, bytes)).size()) : 0;
    }

    QtAccessibility& m_bridge;
    Element m_element;
};

// The window: its children are the shown screen's elements, then an alert's.
class WindowInterface final : public QAccessibleObject {
public:
    // Neither pointer is owned; the QAccessibleObject base follows the window's life as a QObject.
    WindowInterface(QtWindow* window, QtAccessibility* bridge)
        : QAccessibleObject(window)
        , m_window(window)
        , m_bridge(bridge)
    {
    }

    QWindow* window() const override { return m_window; }
    // Joins the window to the application's interface, the root of what tools see.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QAccessibleInterface* child(int index) const override
    {
        auto all = elements();
        return index >= 0 && index < static_cast<int>(all.size()) && m_bridge ? m_bridge->interfaceFor(all[static_cast<size_t>(index)]) : nullptr;
    }
    int childCount() const override { return static_cast<int>(elements().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto all = elements();
        for (size_t i = 0; i < all.size(); ++i)
            if (m_bridge && m_bridge->interfaceFor(all[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Without a bridge the list is empty, so the pointer is not used in the loop.
        for (auto& element : elements()) {
            QAccessibleInterface* candidate = m_bridge->interfaceFor(element);
            if (candidate && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }
    // The way from the window to the focused element: the elements themselves answer with no focus
    // child.
    QAccessibleInterface* focusChild() const override
    {
        if (!m_bridge)
            return nullptr;
        auto focused = m_bridge->tree().focused();
        return focused ? m_bridge->interfaceFor(*focused) : nullptr;
    }
    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? m_window->title() : QString(); }
    QRect rect() const override { return QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()); }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.active = m_window->isActive();
        state.focusable = true;
        state.focused = m_window->isActive();
        return state;
    }

private:
    std::vector<Element> elements() const { return m_bridge ? m_bridge->tree().children() : std::vector<Element> {}; }

    QtWindow* m_window;
    QtAccessibility* m_bridge;
};

// Qt asks this factory about other objects too; null means the object is not handled here. A
// window whose bridge is not set yet gets null as well.
QAccessibleInterface* makeInterface(const QString&, QObject* object)
{
    auto* window = qobject_cast<QtWindow*>(object);
    return window && window->accessibility() ? new WindowInterface(window, window->accessibility()) : nullptr;
}

}

// One bridge serves one window. The factory goes in first, so that a query for the window's
// interface can be answered by makeInterface.
QtAccessibility::QtAccessibility(QtWindow& window)
    : m_window(window)
    , m_tree(window.contentWindow())
{
    installFactory();
    m_window.contentWindow().setObserver(this);
}

QtAccessibility::~QtAccessibility()
{
    // Another observer may have taken this one's place, and that one must stay.
    if (m_window.contentWindow().observer() == this)
        m_window.contentWindow().setObserver(nullptr);
    // These interfaces refer to this bridge. The window's own is not in the map; Qt drops it
    // together with the window.
    for (auto& [key, id] : m_interfaces)
        QAccessible::deleteAccessibleInterface(id);
}

void QtAccessibility::installFactory()
{
    // The factory serves the whole process and finds the bridge through the window it is asked
    // about, so one installation is enough for several windows.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(makeInterface);
}

// The first query makes the interface through the factory; Qt keeps it and returns the same one
// afterwards.
QAccessibleInterface* QtAccessibility::windowInterface() const { return QAccessible::queryAccessibleInterface(&m_window); }

QAccessibleInterface* QtAccessibility::interfaceFor(const AccessibleTree::Element& element)
{
    // The part belongs to the key, so that pieces drawn by one view have interfaces of their own.
    const auto key = std::make_pair(static_cast<const View*>(element.view), element.part);
    // An id can outlast its interface, so it is looked up with Qt too; if nothing is found, a new
    // interface is made and its id replaces the old one.
    if (auto found = m_interfaces.find(key); found != m_interfaces.end())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(found->second))
            return known;
    auto* made = new ElementInterface(*this, element);
    // Registering hands the interface to Qt, which is why it is later deleted by id and not with
    // delete.
    m_interfaces[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// Both corners are mapped, so any scaling between content points and the window applies to the
// size as well. The result is rounded outwards to whole units: an edge at 10.2 goes to 10 and one
// at 19.6 to 20.
QRect QtAccessibility::screenRect(const Rect& points) const
{
    const QPointF topLeft = m_window.fromContentPoint(points.origin());
    const QPointF bottomRight = m_window.fromContentPoint({ points.maxX(), points.maxY() });
    return QRectF(m_window.mapToGlobal(topLeft), m_window.mapToGlobal(bottomRight)).toAlignedRect();
}

void QtAccessibility::sync()
{
    // The remembered screen is left alone while accessibility is inactive, so the first sync after
    // it is turned on can announce the screen then shown.
    if (!QAccessible::isActive())
        return;
    // Interfaces of elements that have left the screen go; an element that comes back gets a
    // new one.
    for (auto it = m_interfaces.begin(); it != m_interfaces.end();) {
        QAccessibleInterface* known = QAccessible::accessibleInterface(it->second);
        if (known && known->isValid()) {
            ++it;
            continue;
        }
        // Qt may have dropped the interface already; then just the map's entry goes.
        if (known)
            QAccessible::deleteAccessibleInterface(it->second);
        it = m_interfaces.erase(it);
    }
    // A screen is recognised by its top views and their order. The remembered pointers are only
    // compared, not followed, so they may outlive their views. Changes deeper inside a screen send
    // no reorder event.
    std::vector<const View*> shown;
    for (auto& element : m_tree.children())
        shown.push_back(element.view);
    if (shown == m_shownScreen)
        return;
    m_shownScreen = std::move(shown);
    if (QAccessibleInterface* window = windowInterface()) {
        QAccessibleEvent reorder(window, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    // Reached only when the top views have changed, so an alert that stays up is not announced
    // again at each sync.
    if (AlertView* alert = m_window.contentWindow().visibleAlert()) {
        QAccessibleEvent event(interfaceFor({ alert, -1 }), QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void QtAccessibility::focusChanged()
{
    if (!QAccessible::isActive())
        return;
    // When nothing has the focus, no event is sent.
    if (auto focused = m_tree.focused()) {
        QAccessibleEvent event(interfaceFor(*focused), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void QtAccessibility::valueChanged(View& view)
{
    if (!QAccessible::isActive())
        return;
    // Stands for the view itself, not for a part it draws.
    const Element element { &view, -1 };
    if (!m_tree.isShown(element))
        return;
    const AccessibleInfo info = m_tree.info(element);
    QAccessibleInterface* changed = interfaceFor(element);
    // A slider's event carries the new number. Views that are neither sliders nor checkable send
    // nothing.
    if (info.role == AccessibleRole::Slider) {
        QAccessibleValueChangeEvent event(changed, info.current);
        QAccessible::updateAccessibility(&event);
    } else if (info.checkable) {
        QAccessible::State states;
        // Marks which state changed, not its new value: it is true for unchecking as well, and the
        // tool reads the value from state().
        states.checked = true;
        QAccessibleStateChangeEvent event(changed, states);
        QAccessible::updateAccessibility(&event);
    }
}

}
