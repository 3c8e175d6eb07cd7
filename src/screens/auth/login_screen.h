#pragma once

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "auth/auth_page.h"
#include "session/device_descriptor.h"

class AuthCard;
class AuthTitle;
class BusyButton;
class LinkButton;
class LoginPhoneField;
class QLabel;
class QLineEdit;

// Route "/login": the mobile number and calling code, the registration check,
// and then either the sign-up screen or a one-time code and the code screen.
class LoginScreen : public AuthPage {
  Q_OBJECT
 public:
  explicit LoginScreen(QWidget* parent = nullptr);

  // The parts, as a person sees them.
  AuthTitle* title() const { return m_title; }
  AuthCard* card() const { return m_card; }
  LoginPhoneField* phoneField() const { return m_phoneField; }
  BusyButton* generateButton() const { return m_generate; }
  LinkButton* signUpLink() const { return m_signUp; }

 private:
  // The whole sign-in step behind "Generate OTP".
  QCoro::Task<> handleGenerateOTP();
  static QCoro::Task<DeviceDescriptor> getDeviceData();
  static bool isValidPhone(const QString& number);
  QCoro::Task<> showCountryCodePicker();
  void handleApiError(const std::exception& failure);
  void showError(const QString& text);

  void openSignUp();
  // Shows the fields' values in the parts.
  void refresh();
  // Sizes the parts for the window's width.
  void applyLayout();

  // The phone field's edit is its text controller and its focus node at once.
  QLineEdit* m_phoneEdit;
  bool m_isLoading = false;
  std::optional<QString> m_errorText;
  QString m_selectedCountryCode;

  AuthTitle* m_title;
  AuthCard* m_card;
  LoginPhoneField* m_phoneField;
  BusyButton* m_generate;
  QLabel* m_noAccount;
  LinkButton* m_signUp;
};
