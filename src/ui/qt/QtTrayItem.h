/*
 * Declares the D-Bus face of the tray item: hosts read its properties, call its slots and listen
 * to its signals. Property, slot and signal names are the ones sent on the bus, so renaming one
 * changes the protocol. The getters take what varies from QtTray and answer the rest with
 * constants. When the tooltip's text changes, QtTray calls `toolTipChanged`, and the host can then
 * read the property again.
 */
#pragma once

#include "ui/qt/QtTrayTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

namespace tamril::ui::qt {

class QtTray;

// org.kde.StatusNotifierItem at /StatusNotifierItem: what a host asks of the item.
class QtTrayItem final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(tamril::ui::qt::TrayPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(tamril::ui::qt::TrayPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(tamril::ui::qt::TrayPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(tamril::ui::qt::TrayToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    // QtTray registers and unregisters the object at this same path.
    static constexpr const char* path = "/StatusNotifierItem";

    QtTrayItem(QObject& object, QtTray& tray);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("tamril"); }
    QString title() const { return QStringLiteral("تمریل"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconThemePath() const;
    QString iconName() const;
    TrayPixmaps iconPixmap() const;
    // Serves the overlay icon, attention icon and attention movie names alike: an empty name says
    // there is none.
    QString noName() const { return {}; }
    TrayPixmaps noPixmaps() const { return {}; }
    // The next call as the title, the city below it; digits in their Persian shapes.
    TrayToolTip toolTip() const;
    // False tells the host that a plain click should call `Activate` instead of opening the menu.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

    // Carries no text, as the signal says just that the old one is stale. QtTray must replace its
    // content before calling this, or a host reading at once would get the old tooltip.
    void toolTipChanged() { emit NewToolTip(); }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewMenu();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    QtTray& m_tray;
    // Mutable because the const getter fills it; it lives as long as the adaptor, so a changed
    // icon file is not picked up before then.
    mutable TrayPixmaps m_pixmaps; // decoded on first ask
};

}
