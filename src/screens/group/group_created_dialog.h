#pragma once

#include <QString>

#include "widgets/rounded_dialog.h"

class QPushButton;

// "Group Created Successfully": the name as typed, the shortened id and one
// action, "OK", which closes the dialog. A click beside it does not close it.
class GroupCreatedDialog : public RoundedDialog {
  Q_OBJECT
 public:
  GroupCreatedDialog(const QString& groupName, const QString& groupId, QWidget* parent = nullptr);

  QPushButton* okButton() const { return m_ok; }
  // The dialog's texts, top to bottom, one a line.
  QString shownText() const;

 private:
  QPushButton* m_ok;
};
