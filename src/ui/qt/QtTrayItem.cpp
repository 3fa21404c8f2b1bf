/*
 * Answers a host's questions about the tray item from the state QtTray keeps, and passes a click
 * back to QtTray's actions. Texts are built at each ask, so they follow the tray's current
 * content; the icon's pictures are converted once and kept.
 */
#include "ui/qt/QtTrayItem.h"

#include "ui/qt/PersianDigits.h"
#include "ui/qt/QtAppIcon.h"
#include "ui/qt/QtTray.h"
#include "ui/qt/QtTrayMenu.h"

#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QtEndian>

namespace tamril::ui::qt {

// The adaptor becomes a child of `object`, which deletes it; the tray is held by reference and has
// to outlive both.
QtTrayItem::QtTrayItem(QObject& object, QtTray& tray)
    : QDBusAbstractAdaptor(&object)
    , m_tray(tray)
{
}

QString QtTrayItem::iconThemePath() const
{
    std::error_code error;
    auto folder = std::filesystem::weakly_canonical(m_tray.resourcesDirectory() / ".." / "icons", error);
    return error ? QString() : QString::fromStdString(folder.string());
}

QString QtTrayItem::iconName() const
{
    // A name the host can't find shows nothing on some hosts; the pictures always show.
    return QIcon::hasThemeIcon(QStringLiteral("tamril")) ? QStringLiteral("tamril") : QString();
}

TrayPixmaps QtTrayItem::iconPixmap() const
{
    // If no size gave a picture the list is still empty, and the next ask tries again.
    if (!m_pixmaps.isEmpty())
        return m_pixmaps;
    const QIcon icon = QtAppIcon::icon(m_tray.resourcesDirectory());
    for (int side : { 16, 22, 24, 32, 48, 64 }) {
        QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        TrayPixmap pixmap { image.width(), image.height(), {} };
        // Four bytes a pixel, by the image's real size, as QIcon may return another than asked: 16
        // by 16 takes 1024 bytes.
        pixmap.bytes.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        // The bytes go out as alpha, red, green, blue on any machine: the pixel 0x80FF0000 is sent
        // as 80 FF 00 00.
        auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        m_pixmaps.push_back(std::move(pixmap));
    }
    return m_pixmaps;
}

TrayToolTip QtTrayItem::toolTip() const
{
    const TrayContent& content = m_tray.content();
    return { iconName(), {}, PersianDigits::drawn(content.toolTip), PersianDigits::drawn(content.heading) };
}

QDBusObjectPath QtTrayItem::menu() const
{
    return QDBusObjectPath(QString::fromLatin1(QtTrayMenu::path));
}

// The position is ignored. With the tray as the timer's context, a pending start is dropped if the
// tray is destroyed first.
void QtTrayItem::Activate(int, int)
{
    // After the reply: the host is not kept waiting on a window's start.
    if (m_tray.actions().showWindow)
        QTimer::singleShot(0, &m_tray, m_tray.actions().showWindow);
}

void QtTrayItem::SecondaryActivate(int, int)
{
}

// Nothing to draw here: the host gets the menu's path from `menu` and can show it itself.
void QtTrayItem::ContextMenu(int, int)
{
}

void QtTrayItem::Scroll(int, const QString&)
{
}

}
