/*
 * Carries the structures of the tray item and its menu over D-Bus: each pair of operators writes a
 * structure and reads it back, and registerTrayTypes() makes them known to QtDBus. The two sides
 * of a pair must name the same fields in the same order, as a D-Bus structure has positions and no
 * field names. Nested lists and maps go through Qt's container operators, which come back to the
 * operators here for their elements.
 */
#include "ui/qt/QtTrayTypes.h"

#include <QDBusMetaType>

namespace tamril::ui::qt {

QDBusArgument& operator<<(QDBusArgument& out, const TrayPixmap& pixmap)
{
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.bytes;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayPixmap& pixmap)
{
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.bytes;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayToolTip& tip)
{
    out.beginStructure();
    out << tip.iconName << tip.pixmaps << tip.title << tip.text;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayToolTip& tip)
{
    in.beginStructure();
    in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuLayout& layout)
{
    out.beginStructure();
    out << layout.id << layout.properties;
    // The children go as an array of variants because a D-Bus signature cannot contain itself. The
    // element type is stated up front, so an entry without children still writes a well-typed
    // empty array.
    out.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const auto& child : layout.children)
        out << QDBusVariant(QVariant::fromValue(child));
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuLayout& layout)
{
    in.beginStructure();
    in >> layout.id >> layout.properties;
    // Reading replaces what the caller's layout held; without this the children would be added to
    // the old ones.
    layout.children.clear();
    in.beginArray();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        // The variant holds the child still marshalled; the cast runs this operator on it, one
        // level deeper each time, until an entry has an empty array.
        layout.children.push_back(qdbus_cast<TrayMenuLayout>(child.variant()));
    }
    in.endArray();
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuProperties& item)
{
    out.beginStructure();
    out << item.id << item.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuProperties& item)
{
    in.beginStructure();
    in >> item.id >> item.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuRemovedProperties& item)
{
    out.beginStructure();
    out << item.id << item.names;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuRemovedProperties& item)
{
    in.beginStructure();
    in >> item.id >> item.names;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuEvent& event)
{
    out.beginStructure();
    out << event.id << event.eventId << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuEvent& event)
{
    in.beginStructure();
    in >> event.id >> event.eventId >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

void registerTrayTypes()
{
    // The static's initialiser runs on the first call alone, so calling again costs nothing. The
    // list types are registered too: QtDBus does not derive them from their elements.
    static const bool registered = [] {
        qDBusRegisterMetaType<TrayPixmap>();
        qDBusRegisterMetaType<TrayPixmaps>();
        qDBusRegisterMetaType<TrayToolTip>();
        qDBusRegisterMetaType<TrayMenuLayout>();
        qDBusRegisterMetaType<TrayMenuProperties>();
        qDBusRegisterMetaType<TrayMenuPropertiesList>();
        qDBusRegisterMetaType<TrayMenuRemovedProperties>();
        qDBusRegisterMetaType<TrayMenuRemovedPropertiesList>();
        qDBusRegisterMetaType<TrayMenuEvent>();
        qDBusRegisterMetaType<TrayMenuEvents>();
        return true;
    }();
    (void)registered;
}

}
