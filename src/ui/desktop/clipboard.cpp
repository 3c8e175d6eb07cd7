/*
 * Forwards to Qt's clipboard, which needs a QGuiApplication to exist before either call.
 */
#include "desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void SystemClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString SystemClipboard::text() const { return QGuiApplication::clipboard()->text(); }

}  // namespace platform
