#include "desktop/desktop_dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace desktop_dialogs {
namespace {

constexpr char kThemeVariable[] = "QT_QPA_PLATFORMTHEME";
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop.service");

QStringList dbusServiceFolders() {
  QStringList folders;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders.append(data + QStringLiteral("/dbus-1/services"));
  return folders;
}

}  // namespace

bool sessionHasPortal(const QString& sessionBusAddress, const QStringList& serviceFolders) {
  if (sessionBusAddress.isEmpty()) return false;
  for (const QString& folder : serviceFolders)
    if (QFileInfo::exists(QDir(folder).filePath(kPortalService))) return true;
  return false;
}

bool choosePortalBeforeStart() {
  if (qEnvironmentVariableIsSet(kThemeVariable)) return false;
  if (!sessionHasPortal(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), dbusServiceFolders())) return false;
  // Qt wraps the desktop's own theme in it and uses the portal's file chooser;
  // without the theme plugin it goes on with the desktop's theme.
  qputenv(kThemeVariable, "xdgdesktopportal");
  return true;
}

void settleThemeChoice(bool chosen) {
  if (chosen) qunsetenv(kThemeVariable);
}

QString startFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void useDesktopLook(QDialog* dialog) {
  // A widget's own rules win over the application's for what they set; the
  // colours stay the theme's.
  dialog->setStyleSheet(QStringLiteral(
      "QPushButton { border-radius: 4px; padding: 5px 14px; min-height: 0px; min-width: 64px; }\n"
      "QLineEdit, QTextEdit, QPlainTextEdit { border-radius: 4px; padding: 3px 6px; min-height: 0px; }\n"));
}

}  // namespace desktop_dialogs
