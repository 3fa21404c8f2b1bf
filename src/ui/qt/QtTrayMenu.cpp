/*
 * Serves the tray's menu over D-Bus as a flat list under one root. `entries` builds the list from
 * QtTray's content at each ask, and the layout and property calls all read from it, so they agree
 * with each other. When the content changes, QtTray calls `contentChanged`, which raises the
 * revision and tells hosts to fetch the layout again. Clicks come in through `Event` or
 * `EventGroup` and end in `clicked`, which runs QtTray's actions.
 */
#include "ui/qt/QtTrayMenu.h"

#include "ui/qt/PersianDigits.h"
#include "ui/qt/QtTray.h"

#include <QTimer>

namespace tamril::ui::qt {

namespace {

QVariantMap entry(const QString& label, bool enabled = true)
{
    return { { QStringLiteral("label"), label }, { QStringLiteral("enabled"), enabled } };
}

QVariantMap separator()
{
    return { { QStringLiteral("type"), QStringLiteral("separator") } };
}

// An empty list of names asks for all properties. Names the entry lacks are left out: asking a
// separator for "label" and "type" returns just "type".
QVariantMap only(const QVariantMap& properties, const QStringList& names)
{
    if (names.isEmpty())
        return properties;
    QVariantMap kept;
    for (const auto& name : names)
        if (properties.contains(name))
            kept.insert(name, properties.value(name));
    return kept;
}

}

QtTrayMenu::QtTrayMenu(QObject& object, QtTray& tray)
    : QDBusAbstractAdaptor(&object)
    , m_tray(tray)
{
}

// Ids must be unique and lie between Root and Quit, the range `clicked` accepts. The two
// separators have their ids written out here, so a new entry must avoid 2 and 10.
TrayMenuPropertiesList QtTrayMenu::entries() const
{
    const TrayContent& content = m_tray.content();
    TrayMenuPropertiesList list;
    list.push_back({ ShowWindow, entry(QStringLiteral("نمایش پنجره")) });
    list.push_back({ 2, separator() });
    list.push_back({ Heading, entry(PersianDigits::drawn(content.heading), false) });
    // Six rows whatever the content holds, so each id keeps its place: with four times the last
    // two rows have empty labels, and a seventh time would be left out.
    for (int k = 0; k < 6; ++k) {
        const auto& time = static_cast<size_t>(k) < content.times.size() ? content.times[static_cast<size_t>(k)] : std::string();
        list.push_back({ FirstTime + k, entry(PersianDigits::drawn(time), false) });
    }
    list.push_back({ 10, separator() });
    list.push_back({ Quit, entry(QStringLiteral("خروج")) });
    return list;
}

TrayMenuLayout QtTrayMenu::layout() const
{
    // Marks the root as having children to show.
    TrayMenuLayout root { Root, { { QStringLiteral("children-display"), QStringLiteral("submenu") } }, {} };
    for (const auto& item : entries())
        root.children.push_back({ item.id, item.properties, {} });
    return root;
}

void QtTrayMenu::contentChanged()
{
    // Raised before the signal goes out, so a host that calls `GetLayout` in answer gets a
    // revision no older than the one announced.
    emit LayoutUpdated(++m_revision, Root);
}

uint QtTrayMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, TrayMenuLayout& layout)
{
    TrayMenuLayout whole = this->layout();
    // Set first so that an id found nowhere still yields a well-formed answer, with no properties
    // and no children.
    layout = { parentId, {}, {} };
    if (parentId == Root) {
        layout.properties = only(whole.properties, propertyNames);
        // There is one level below the root, so a depth of 1 and the unlimited -1 give the same
        // result; 0 leaves the children out.
        if (recursionDepth != 0)
            for (const auto& child : whole.children)
                layout.children.push_back({ child.id, only(child.properties, propertyNames), {} });
    } else {
        for (const auto& child : whole.children)
            if (child.id == parentId)
                layout.properties = only(child.properties, propertyNames);
    }
    return m_revision;
}

// An empty list of ids means every entry; unknown ids are passed over.
TrayMenuPropertiesList QtTrayMenu::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
{
    TrayMenuPropertiesList found;
    for (const auto& item : entries())
        if (ids.isEmpty() || ids.contains(item.id))
            found.push_back({ item.id, only(item.properties, propertyNames) });
    return found;
}

QDBusVariant QtTrayMenu::GetProperty(int id, const QString& name)
{
    for (const auto& item : entries())
        if (item.id == id)
            return QDBusVariant(item.properties.value(name));
    return QDBusVariant(QVariant(QString()));
}

// Returns whether the id belongs to the menu, not whether something ran: a click on a time row is
// true without effect, an id beyond Quit is false.
bool QtTrayMenu::clicked(int id)
{
    const auto& actions = m_tray.actions();
    // After the reply, so that the host hears back before the window starts or the process ends.
    if (id == ShowWindow && actions.showWindow)
        QTimer::singleShot(0, &m_tray, actions.showWindow);
    else if (id == Quit && actions.quit)
        QTimer::singleShot(0, &m_tray, actions.quit);
    else
        return id >= Root && id <= Quit;
    return true;
}

// Other events, such as hovering or opening, need no action.
void QtTrayMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (eventId == QLatin1String("clicked"))
        clicked(id);
}

// Handles each event in turn and returns the ids whose clicks `clicked` did not know; one bad id
// does not stop the rest.
QList<int> QtTrayMenu::EventGroup(const TrayMenuEvents& events)
{
    QList<int> errors;
    for (const auto& event : events)
        if (event.eventId == QLatin1String("clicked") && !clicked(event.id))
            errors.push_back(event.id);
    return errors;
}

// False says the layout needs no fetching before it is shown, since `contentChanged` has already
// announced changes.
bool QtTrayMenu::AboutToShow(int)
{
    return false;
}

QList<int> QtTrayMenu::AboutToShowGroup(const QList<int>&, QList<int>& idErrors)
{
    // An output argument of the call, emptied so that no id is reported as unknown; the empty
    // return value says no entry needs an update.
    idErrors.clear();
    return {};
}

}
