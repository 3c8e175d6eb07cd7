#pragma once

#include <QString>
#include <QStringList>

class QDialog;

// What the desktop's own dialogs (the file chooser, the share sheet) share:
// Qt's native dialogs through the XDG desktop portal where the session has
// one, and, where Qt's own dialog serves instead, a plain desktop look in
// place of the application's pill-shaped buttons and fields.
namespace desktop_dialogs {

// Whether a desktop session offers the portal: a session bus, and the portal
// service installed to be started on it (in one of `serviceFolders`, the
// D-Bus service folders).
bool sessionHasPortal(const QString& sessionBusAddress, const QStringList& serviceFolders);

// Before the QApplication is made: asks Qt for the portal's dialogs when the
// session has the portal and nobody chose a platform theme. True when it did;
// then settleThemeChoice() takes the choice back out of the environment once
// the application stands, so programs started later do not inherit it.
bool choosePortalBeforeStart();
void settleThemeChoice(bool chosen);

// The folder a file chooser opens in: Documents when there is one, else home.
QString startFolder();

// Gives a dialog of Qt's own the desktop look (rectangular buttons and fields
// of their natural size) over the application's style sheet.
void useDesktopLook(QDialog* dialog);

}  // namespace desktop_dialogs
