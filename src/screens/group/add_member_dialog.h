#pragma once

#include <optional>

#include <QString>

#include "widgets/rounded_dialog.h"

class AppIcon;
class NumberLookup;
class ProgressRing;
class QLabel;
class QLineEdit;
class QPushButton;

// "Add Member": a ten-digit number is looked up as soon as it is typed; the
// user found can be added. The dialog closes with the found user's id ("Add")
// or with nothing ("Cancel"); it never checks whether that user is a member.
class AddMemberDialog : public RoundedDialog {
  Q_OBJECT
 public:
  explicit AddMemberDialog(QWidget* parent = nullptr);

  QLineEdit* numberField() const { return m_number; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isSearching() const;
  // The user found for the number in the field, or none.
  std::optional<QString> foundUserId() const;
  // "User Found" and the name, or "" while hidden.
  QString foundText() const;
  // "Error" and the error, or "" while hidden.
  QString errorText() const;

 private:
  // The error box's text for the outcome in hand, or none.
  std::optional<QString> lookupError() const;
  void refresh();

  QLineEdit* m_number;
  NumberLookup* m_lookup;
  ProgressRing* m_ring;
  AppIcon* m_check;
  QWidget* m_found;
  QLabel* m_foundName;
  QWidget* m_error;
  QLabel* m_errorMessage;
  QPushButton* m_cancel;
  QPushButton* m_add;
};
