#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tamril::ui::qt {

// The D-Bus structures of a status-notifier item and its menu (the signatures are those that
// the item's and the menu's D-Bus interfaces document).

// (iiay): a picture in ARGB32, the bytes in network order.
struct TrayPixmap {
    int width { 0 };
    int height { 0 };
    QByteArray bytes;
};
using TrayPixmaps = QList<TrayPixmap>;

// (sa(iiay)ss)
struct TrayToolTip {
    QString iconName;
    TrayPixmaps pixmaps;
    QString title;
    QString text;
};

// (ia{sv}av): a menu entry and its children, each child in a variant.
struct TrayMenuLayout {
    int id { 0 };
    QVariantMap properties;
    QList<TrayMenuLayout> children;
};

// (ia{sv})
struct TrayMenuProperties {
    int id { 0 };
    QVariantMap properties;
};
using TrayMenuPropertiesList = QList<TrayMenuProperties>;

// (ia{sv}) of the removed properties: (ias)
struct TrayMenuRemovedProperties {
    int id { 0 };
    QStringList names;
};
using TrayMenuRemovedPropertiesList = QList<TrayMenuRemovedProperties>;

// (isvu)
struct TrayMenuEvent {
    int id { 0 };
    QString eventId;
    QDBusVariant data;
    uint timestamp { 0 };
};
using TrayMenuEvents = QList<TrayMenuEvent>;

QDBusArgument& operator<<(QDBusArgument&, const TrayPixmap&);
const QDBusArgument& operator>>(const QDBusArgument&, TrayPixmap&);
QDBusArgument& operator<<(QDBusArgument&, const TrayToolTip&);
const QDBusArgument& operator>>(const QDBusArgument&, TrayToolTip&);
QDBusArgument& operator<<(QDBusArgument&, const TrayMenuLayout&);
const QDBusArgument& operator>>(const QDBusArgument&, TrayMenuLayout&);
QDBusArgument& operator<<(QDBusArgument&, const TrayMenuProperties&);
const QDBusArgument& operator>>(const QDBusArgument&, TrayMenuProperties&);
QDBusArgument& operator<<(QDBusArgument&, const TrayMenuRemovedProperties&);
const QDBusArgument& operator>>(const QDBusArgument&, TrayMenuRemovedProperties&);
QDBusArgument& operator<<(QDBusArgument&, const TrayMenuEvent&);
const QDBusArgument& operator>>(const QDBusArgument&, TrayMenuEvent&);

// Once, before the first object is put on the bus.
void registerTrayTypes();

}

Q_DECLARE_METATYPE(tamril::ui::qt::TrayPixmap)
Q_DECLARE_METATYPE(tamril::ui::qt::TrayToolTip)
Q_DECLARE_METATYPE(tamril::ui::qt::TrayMenuLayout)
Q_DECLARE_METATYPE(tamril::ui::qt::TrayMenuProperties)
Q_DECLARE_METATYPE(tamril::ui::qt::TrayMenuRemovedProperties)
Q_DECLARE_METATYPE(tamril::ui::qt::TrayMenuEvent)
