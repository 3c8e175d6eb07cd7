#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "auth/auth_page.h"

class AuthCard;
class AuthTitle;
class BusyButton;
class CountryCodeSelector;
class LinkButton;
class SignupLoginLine;
class QLabel;
class QLineEdit;
class QToolButton;
class SignupField;
class SignupPrivacyRow;

// Route "/signup": registers a new account with names, e-mail address, birth
// date, mobile number with calling code and password, asks for a one-time
// code and hands over to the code screen, which signs the user in.
class SingupScreen : public AuthPage {
  Q_OBJECT
 public:
  // `phoneNumber`: the number typed on the login screen, put into the phone field unchanged.
  explicit SingupScreen(std::optional<QString> phoneNumber = std::nullopt, QWidget* parent = nullptr);

  const std::optional<QString> phoneNumber;

  // The parts, as a person sees them.
  QToolButton* backButton() const { return m_back; }
  AuthTitle* title() const { return m_title; }
  AuthCard* card() const { return m_card; }
  SignupField* firstNameField() const { return m_firstName; }
  SignupField* lastNameField() const { return m_lastName; }
  SignupField* emailField() const { return m_email; }
  SignupField* birthDateField() const { return m_birthDate; }
  SignupField* phoneField() const { return m_phone; }
  SignupField* passwordField() const { return m_password; }
  CountryCodeSelector* countryCodeSelector() const { return m_countryCodeSelector; }
  QToolButton* passwordEye() const { return m_eye; }
  SignupPrivacyRow* privacyRow() const { return m_privacy; }
  BusyButton* signUpButton() const { return m_signUp; }
  LinkButton* loginLink() const { return m_login; }
  SignupLoginLine* loginLine() const { return m_loginLine; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void initState();
  void checkTheme();
  SignupField* inputField(const QString& hint, const QString& symbol);
  SignupField* makeBirthDateField();
  SignupField* phoneInputFieldWithCountryCode();
  SignupField* makePasswordField();
  QCoro::Task<> selectDate();
  QCoro::Task<> showCountryCodePicker();
  bool validateFields();
  QCoro::Task<> handleSignup();
  void showError(const QString& text);

  // Clears the field's error when the user changes its text.
  void clearErrorOnEdit(SignupField* field, std::optional<QString>& error);
  void openLogin();
  void refresh();
  void applyLayout();

  bool m_obscurePassword = true;
  bool m_isLoading = false;
  bool m_isDarkMode = false;
  QString m_countryCode;
  // Each field's edit is its text controller.
  QLineEdit* m_firstNameEdit = nullptr;
  QLineEdit* m_lastNameEdit = nullptr;
  QLineEdit* m_birthDateEdit = nullptr;
  QLineEdit* m_emailEdit = nullptr;
  QLineEdit* m_passwordEdit = nullptr;
  QLineEdit* m_phoneEdit = nullptr;
  std::optional<QString> m_firstNameError;
  std::optional<QString> m_lastNameError;
  std::optional<QString> m_emailError;
  std::optional<QString> m_phoneError;
  std::optional<QString> m_passwordError;
  QString m_birthDateForRequest;
  std::optional<QString> m_birthDateError;
  bool m_privacyAccepted = false;
  std::optional<QString> m_privacyError;

  QToolButton* m_back;
  AuthTitle* m_title;
  AuthCard* m_card;
  CountryCodeSelector* m_countryCodeSelector;
  QToolButton* m_eye;
  SignupField* m_firstName;
  SignupField* m_lastName;
  SignupField* m_email;
  SignupField* m_birthDate;
  SignupField* m_phone;
  SignupField* m_password;
  SignupPrivacyRow* m_privacy;
  BusyButton* m_signUp;
  QLabel* m_haveAccount;
  LinkButton* m_login;
  SignupLoginLine* m_loginLine = nullptr;
};
