/*
 * Passes plain text to and from Qt's application clipboard, converting between UTF-8 std::string
 * and QString.
 */
#include "ui/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tamril::ui::qt {

std::string QtClipboard::text() const { return QGuiApplication::clipboard()->text().toStdString(); }

void QtClipboard::setText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

}
