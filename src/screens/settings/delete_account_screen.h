#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "navigation/page.h"
#include "support/ordered_json.h"

class AppIcon;
class CentredColumn;
class CodeEntryField;
class PageBar;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The account-deletion request (route "/delete_account") in three steps: the
// registered number and a code requested for it, the code checked by the
// service's code login, and the final confirmation. The request itself ends
// every session of the account and signs this client out; it is reported as
// submitted only when the service has taken it.
class DeleteAccountScreen : public Page {
  Q_OBJECT
 public:
  explicit DeleteAccountScreen(QWidget* parent = nullptr);

  QCoro::Task<> prefetchFcmToken();
  QCoro::Task<> loadUserProfile();
  OrderedJson getDeviceData() const;
  QCoro::Task<> handleRequestOtp();
  QCoro::Task<> handleVerifyOtp();
  QCoro::Task<> showDeleteWarningDialog();
  QCoro::Task<> executeAccountDeletion();

  int currentStep() const { return m_currentStep; }
  bool isLoading() const { return m_isLoading; }
  std::optional<QString> errorMessage() const { return m_errorMessage; }
  QString phoneNumber() const { return m_phoneNumber; }
  QString countryCode() const { return m_countryCode; }
  PageBar* appBar() const { return m_bar; }
  CodeEntryField* codeField() const { return m_otpField; }
  QPushButton* sendButton() const { return m_sendButton; }
  QPushButton* verifyButton() const { return m_verifyButton; }
  QPushButton* deleteButton() const { return m_deleteButton; }
  QPushButton* keepButton() const { return m_keepButton; }
  QLabel* errorLabel() const;
  QLabel* phoneLabel() const { return m_phoneValue; }
  QLabel* statusLabel() const { return m_status; }
  AppIcon* stepIcon() const;

 private:
  struct StepView {
    QWidget* view = nullptr;
    AppIcon* icon = nullptr;
    QLabel* heading = nullptr;
    QLabel* text = nullptr;
    QLabel* error = nullptr;
    QVBoxLayout* column = nullptr;
  };

  StepView buildStep(const QString& icon, const QColor& iconColour, const QString& heading, const QString& text);
  void buildIdentityStep();
  void buildCodeStep();
  void buildConfirmationStep();
  void goBack();
  // Ends the session that checking the code opened, so no second session of this computer stays live.
  static QCoro::Task<> endCheckingSession(QString sessionId, QString deviceId);
  void buildCurrentStepView();
  void refresh();

  int m_currentStep = 0;
  bool m_isLoading = false;
  std::optional<QString> m_errorMessage;
  QString m_phoneNumber;
  QString m_countryCode;
  QString m_userId;
  std::optional<QString> m_fcmToken;

  PageBar* m_bar;
  QStackedWidget* m_body;
  QScrollArea* m_scroll;
  CentredColumn* m_holder = nullptr;
  QWidget* m_card;
  QStackedWidget* m_steps;
  QLabel* m_status;
  StepView m_identity, m_code, m_confirmation;
  QLabel* m_phoneCaption = nullptr;
  QLabel* m_phoneValue = nullptr;
  CodeEntryField* m_otpField = nullptr;
  QPushButton* m_sendButton = nullptr;
  QPushButton* m_verifyButton = nullptr;
  QPushButton* m_deleteButton = nullptr;
  QPushButton* m_keepButton = nullptr;
};
