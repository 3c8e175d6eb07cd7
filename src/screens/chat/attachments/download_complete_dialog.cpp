/*
 * Fills a message dialog with the saved file's shown name under a fixed title. The static show()
 * creates the dialog without a parent, hands it to MessageDialog::show and finishes when that
 * does.
 */
#include "chat/attachments/download_complete_dialog.h"

#include <QLabel>

#include "files/download_names.h"

DownloadCompleteDialog::DownloadCompleteDialog(const QString& path, QWidget* parent)
    : MessageDialog(QStringLiteral("Download Complete"),
                    QStringLiteral("File downloaded successfully to:\n") + download_names::shownName(path), parent) {
  setObjectName(QStringLiteral("downloadComplete"));
  textLabel()->setObjectName(QStringLiteral("downloadPath"));
}

QCoro::Task<> DownloadCompleteDialog::show(Navigator* navigator, QString path) {
  co_await MessageDialog::show(navigator, new DownloadCompleteDialog(path));
}
