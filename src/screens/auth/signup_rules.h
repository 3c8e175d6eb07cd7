#pragma once

#include <optional>

#include <QDate>
#include <QString>

// What the sign-up form holds when it is sent, as typed.
struct SignupFormValues {
  QString firstName;
  QString lastName;
  QString email;
  QString birthDate;  // "dd-MMM-yyyy", as the date picker writes it
  QString phoneNumber;
  QString password;
  bool privacyAccepted = false;
};

// The message of every rule that failed, by field; none where all passed.
struct SignupFormErrors {
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> email;
  std::optional<QString> birthDate;
  std::optional<QString> phoneNumber;
  std::optional<QString> password;
  std::optional<QString> privacy;

  bool any() const;
};

// The sign-up form's field rules. Every rule runs; each field shows the first
// of its rules that failed. Names and addresses are judged trimmed.
namespace signup_rules {

// No digit 0 to 9, and at least two characters once trimmed.
bool isValidName(const QString& name);
// Letters, digits, "_", "-" and "." before "@", dotted domain parts of
// letters, digits, "_" and "-", and a last part of 2 to 4 of them.
bool isValidEmail(const QString& email);
// Full years from `birth` to `today`; the birthday itself counts.
int ageOn(const QDate& birth, const QDate& today);

// The birth date as the picker writes it ("05-Mar-1990") and back; an
// invalid date for text of any other form.
QString birthDateText(const QDate& date);
QDate parseBirthDate(const QString& text);

SignupFormErrors check(const SignupFormValues& form, const QDate& today);

}  // namespace signup_rules
