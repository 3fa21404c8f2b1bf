#pragma once

#include "ui/graphics/Style.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <functional>
#include <optional>

namespace tamril::ui::qt {

// The desktop's colour scheme, as the Settings portal gives it (org.freedesktop.appearance
// color-scheme): read once, then followed through the portal's SettingChanged signal, from the
// portal's own name on the session bus only. Without a portal nothing is said.
class QtColorScheme final : public QObject {
    Q_OBJECT
public:
    using Changed = std::function<void(ColorScheme)>;
    // `changed` hears the scheme read first and each one the desktop moves to.
    explicit QtColorScheme(Changed changed);
    ~QtColorScheme() override;

    // The portal's value: 1 prefers dark, 2 prefers light, 0 (no preference) reads as light;
    // nothing for a value it does not define.
    static std::optional<ColorScheme> fromPortal(const QVariant& value);
    // What the window does with a scheme: paints in it from the next frame on.
    static void show(ColorScheme scheme);

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    QDBusPendingCallWatcher* read(const QString& method);
    void apply(const QVariant& value);

    Changed m_changed;
};

}
