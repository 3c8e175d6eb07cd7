#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/rounded_dialog.h"

class Navigator;
class QLabel;
class QPushButton;

// A title, a text (each at most a bounded prefix, widgets/shown_text.h) and
// one "OK" that closes it; a press beside it closes it too. Whoever awaits
// `show` learns whether "OK" was pressed.
class MessageDialog : public RoundedDialog {
  Q_OBJECT
 public:
  MessageDialog(const QString& title, const QString& text, QWidget* parent = nullptr);

  // Shows the dialog above `navigator`'s pages until it is closed; true when
  // it was closed with "OK".
  static QCoro::Task<bool> show(Navigator* navigator, MessageDialog* dialog);

  QString text() const { return m_text; }
  QLabel* textLabel() const { return m_body; }
  QPushButton* okButton() const { return m_ok; }

 private:
  QString m_text;
  QLabel* m_body;
  QPushButton* m_ok;
};
