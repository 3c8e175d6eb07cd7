#pragma once

#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "screen/auth/auth_page.h"

class AuthCard;
class AuthTitle;
class BusyButton;
class CountryCodeSelector;
class LinkButton;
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
  CountryCodeSelector* countryCodeSelector() const { return m_countryCode; }
  QToolButton* passwordEye() const { return m_eye; }
  SignupPrivacyRow* privacyRow() const { return m_privacy; }
  BusyButton* signUpButton() const { return m_signUp; }
  LinkButton* loginLink() const { return m_login; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void initState();
  void _checkTheme();
  SignupField* _inputField(const QString& hint, const QString& symbol);
  SignupField* _birthDateField();
  SignupField* _phoneInputFieldWithCountryCode();
  SignupField* _passwordField();
  QCoro::Task<> _selectDate();
  QCoro::Task<> _showCountryCodePicker();
  bool _validateFields();
  QCoro::Task<> _handleSignup();
  void _showError(const QString& text);

  // Clears the field's error when the user changes its text.
  void clearErrorOnEdit(SignupField* field, std::optional<QString>& error);
  void openLogin();
  void refresh();
  void applyLayout();

  bool _obscurePassword = true;
  bool _isLoading = false;
  bool _isDarkMode = false;
  QString _countryCode;
  // Each field's edit is its text controller.
  QLineEdit* _firstNameController = nullptr;
  QLineEdit* _lastNameController = nullptr;
  QLineEdit* _birthDateController = nullptr;
  QLineEdit* _emailController = nullptr;
  QLineEdit* _passwordController = nullptr;
  QLineEdit* _phoneController = nullptr;
  std::optional<QString> _firstNameError;
  std::optional<QString> _lastNameError;
  std::optional<QString> _emailError;
  std::optional<QString> _phoneError;
  std::optional<QString> _passwordError;
  QString _birthDateForRequest;
  std::optional<QString> _birthDateError;
  bool _privacyAccepted = false;
  std::optional<QString> _privacyError;

  QToolButton* m_back;
  AuthTitle* m_title;
  AuthCard* m_card;
  CountryCodeSelector* m_countryCode;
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
};
