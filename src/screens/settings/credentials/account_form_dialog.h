#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "api/auth_api.h"
#include "records/saved_account_model.h"
#include "widgets/rounded_dialog.h"

class CredentialField;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The add and edit dialogs of a saved account. Adding offers the service's
// applications to choose from; editing fetches the account's current password
// from its login address into the password field. A save that passes the
// checks closes the dialog and hands the request body on; "Cancel", or closing
// it any other way, does nothing.
class AccountFormDialog : public RoundedDialog {
  Q_OBJECT
 public:
  // "Add New Account": the applications load at once.
  explicit AccountFormDialog(int windowWidth, QWidget* parent = nullptr);
  // "Edit <application>": the password is fetched at once.
  AccountFormDialog(SavedAccountModel account, int windowWidth, QWidget* parent = nullptr);

  bool isEditing() const { return m_account.has_value(); }
  bool applicationsLoading() const { return m_applicationsLoading; }
  bool passwordFetching() const { return m_passwordFetching; }
  const QList<applicationModel>& applications() const { return m_applications; }

  QLabel* title() const { return m_title; }
  QComboBox* applicationPicker() const { return m_picker; }
  QLabel* pickerError() const { return m_pickerError; }
  CredentialField* nicknameField() const { return m_nickname; }
  CredentialField* usernameField() const { return m_username; }
  CredentialField* passwordField() const { return m_password; }
  QWidget* fetchingIndicator() const { return m_fetching; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* saveButton() const { return m_save; }

 signals:
  // The dialog has closed; the body is the change to send.
  void saveRequested(const SaveAccountRequest& body);

 private:
  AccountFormDialog(std::optional<SavedAccountModel> account, int windowWidth, QWidget* parent);
  QCoro::Task<> loadApplications();
  QCoro::Task<> fetchPassword();
  void submit();
  void refresh();
  void fillPicker();

  std::optional<SavedAccountModel> m_account;
  QList<applicationModel> m_applications;
  bool m_applicationsLoading = false;
  bool m_passwordFetching = false;

  QLabel* m_title;
  QHBoxLayout* m_titleRow;
  QWidget* m_pickerLoading = nullptr;
  QLabel* m_pickerLabel = nullptr;
  QComboBox* m_picker = nullptr;
  QLabel* m_pickerError = nullptr;
  CredentialField* m_nickname;
  CredentialField* m_username;
  CredentialField* m_password;
  QWidget* m_fetching = nullptr;
  QPushButton* m_cancel;
  QPushButton* m_save;
};
