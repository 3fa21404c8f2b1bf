#pragma once

#include "ui/qt/QtTrayTypes.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace tamril::ui::qt {

class QtTray;

// com.canonical.dbusmenu at /MenuBar: the tray item's menu, laid out right to left. Show the
// window; the first city and today's six times (read only); quit.
class QtTrayMenu final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    static constexpr const char* path = "/MenuBar";
    enum Entry { Root = 0, ShowWindow = 1, Heading = 3, FirstTime = 4, Quit = 11 };

    QtTrayMenu(QObject& object, QtTray& tray);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("rtl"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The texts changed: hosts ask for the layout again.
    void contentChanged();

    // The whole menu as GetLayout gives it.
    TrayMenuLayout layout() const;

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, tamril::ui::qt::TrayMenuLayout& layout);
    // The lists spelled out: QtDBus knows the types by these names, not by their aliases.
    QList<tamril::ui::qt::TrayMenuProperties> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<tamril::ui::qt::TrayMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void ItemsPropertiesUpdated(const QList<tamril::ui::qt::TrayMenuProperties>& updated,
        const QList<tamril::ui::qt::TrayMenuRemovedProperties>& removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    // Every entry but the root, in order.
    TrayMenuPropertiesList entries() const;
    bool clicked(int id);

    QtTray& m_tray;
    uint m_revision { 1 };
};

}
