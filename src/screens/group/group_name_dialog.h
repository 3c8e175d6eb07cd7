#pragma once

#include <QString>

#include "widgets/rounded_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Edit Group Name": the current name in a focused field of at most 50
// characters. "Save" refuses a blank name under the field and otherwise
// closes with the name trimmed; "Cancel" closes with nothing.
class GroupNameDialog : public RoundedDialog {
  Q_OBJECT
 public:
  explicit GroupNameDialog(const QString& currentTitle, QWidget* parent = nullptr);

  QLineEdit* nameField() const { return m_field; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* cancelButton() const { return m_cancel; }
  // "Group name cannot be empty" while shown, else "".
  QString validationText() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void save();

  QLineEdit* m_field;
  QLabel* m_counter;
  QLabel* m_validation;
  QPushButton* m_cancel;
  QPushButton* m_save;
};
