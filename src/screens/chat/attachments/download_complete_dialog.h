#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/rounded_dialog.h"

class Navigator;
class QPushButton;

// "Download Complete": where the file was saved, and one "OK". A press beside
// it closes it too.
class DownloadCompleteDialog : public RoundedDialog {
  Q_OBJECT
 public:
  explicit DownloadCompleteDialog(const QString& path, QWidget* parent = nullptr);

  // Shows the dialog above `navigator`'s pages until it is closed.
  static QCoro::Task<> show(Navigator* navigator, QString path);

  QString text() const;
  QPushButton* okButton() const { return m_ok; }

 private:
  QString m_text;
  QPushButton* m_ok;
};
