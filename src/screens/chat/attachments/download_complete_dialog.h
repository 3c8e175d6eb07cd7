#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/message_dialog.h"

class Navigator;

// "Download Complete": where the file was saved, and one "OK". A press beside
// it closes it too.
class DownloadCompleteDialog : public MessageDialog {
  Q_OBJECT
 public:
  explicit DownloadCompleteDialog(const QString& path, QWidget* parent = nullptr);

  // Shows the dialog above `navigator`'s pages until it is closed.
  static QCoro::Task<> show(Navigator* navigator, QString path);
};
