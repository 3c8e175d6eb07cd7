#include "chat/attachments/download_complete_dialog.h"

#include <QLabel>

DownloadCompleteDialog::DownloadCompleteDialog(const QString& path, QWidget* parent)
    : MessageDialog(QStringLiteral("Download Complete"), QStringLiteral("File downloaded successfully to:\n") + path,
                    parent) {
  setObjectName(QStringLiteral("downloadComplete"));
  textLabel()->setObjectName(QStringLiteral("downloadPath"));
}

QCoro::Task<> DownloadCompleteDialog::show(Navigator* navigator, QString path) {
  co_await MessageDialog::show(navigator, new DownloadCompleteDialog(path));
}
