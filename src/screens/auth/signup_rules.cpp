/*
 * Judges a filled-in sign-up form field by field and returns a message for each rule broken.
 * check() hands each text to a helper that trims it, tests for emptiness first and then for form,
 * and stops at its first failure. The current date comes in as an argument, so results depend on
 * the input alone.
 */
#include "auth/signup_rules.h"

#include <QLocale>
#include <QRegularExpression>

#include "auth/phone_rule.h"

namespace {

constexpr int kAdultAge = 18;
constexpr int kShortestPassword = 6;
const QString kBirthDateFormat = QStringLiteral("dd-MMM-yyyy");

// English month abbreviations whatever the user's locale.
const QLocale& english() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

std::optional<QString> nameError(const QString& text, const QString& required, const QString& invalid) {
  const QString name = text.trimmed();
  if (name.isEmpty()) return required;
  if (!signup_rules::isValidName(name)) return invalid;
  return std::nullopt;
}

std::optional<QString> emailError(const QString& text) {
  const QString email = text.trimmed();
  if (email.isEmpty()) return QStringLiteral("Email is required");
  if (!signup_rules::isValidEmail(email)) return QStringLiteral("Enter valid email address");
  return std::nullopt;
}

std::optional<QString> birthDateError(const QString& text, const QDate& today) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("Birth date is required");
  // Validity must be tested before age: an invalid QDate has year 0, so ageOn() would return some
  // two thousand years and let it pass.
  const QDate birth = signup_rules::parseBirthDate(trimmed);
  if (!birth.isValid()) return QStringLiteral("Invalid birth date");
  // A birth date in the future gives a negative age or 0 and fails here too.
  if (signup_rules::ageOn(birth, today) < kAdultAge) return QStringLiteral("You must be 18 years or older to register");
  return std::nullopt;
}

std::optional<QString> phoneError(const QString& text) {
  const QString phone = text.trimmed();
  if (phone.isEmpty()) return QStringLiteral("Phone number is required");
  if (!isValidPhoneNumber(phone)) return QStringLiteral("Enter valid 10-digit phone number");
  return std::nullopt;
}

std::optional<QString> passwordError(const QString& text) {
  // Blanks at the ends do not count: five letters between two blanks are too short. The screen
  // sends the password trimmed in the same way.
  const QString password = text.trimmed();
  if (password.isEmpty()) return QStringLiteral("Password is required");
  if (password.size() < kShortestPassword) return QStringLiteral("Password must be at least 6 characters");
  return std::nullopt;
}

}  // namespace

// Tests whether a message is present, not whether it has text.
bool SignupFormErrors::any() const {
  return firstName || lastName || email || birthDate || phoneNumber || password || privacy;
}

namespace signup_rules {

bool isValidName(const QString& name) {
  static const QRegularExpression digit(QStringLiteral("[0-9]"));
  return !name.contains(digit) && name.trimmed().size() >= 2;
}

// Does not trim, so surrounding blanks fail; callers trim first. At least one dot is needed after
// the "@".
bool isValidEmail(const QString& email) {
  // ASCII classes spelled out: \w would also take letters of other scripts.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+@([A-Za-z0-9_-]+\\.)+[A-Za-z0-9_-]{2,4}$"));
  return pattern.match(email).hasMatch();
}

int ageOn(const QDate& birth, const QDate& today) {
  int age = today.year() - birth.year();
  // Takes one year off while this year's birthday is still ahead. Born 10 May 2000, on 9 May 2018:
  // 18 - 1 = 17; a day later, 18.
  if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day())) --age;
  return age;
}

QString birthDateText(const QDate& date) { return english().toString(date, kBirthDateFormat); }

// Shares format and locale with birthDateText(), so a picked date reads back unchanged under every
// user locale.
QDate parseBirthDate(const QString& text) { return english().toDate(text, kBirthDateFormat); }

SignupFormErrors check(const SignupFormValues& form, const QDate& today) {
  SignupFormErrors errors;
  errors.firstName = nameError(form.firstName, QStringLiteral("First name is required"),
                               QStringLiteral("Numbers are not allowed in first name"));
  errors.lastName = nameError(form.lastName, QStringLiteral("Last name is required"),
                              QStringLiteral("Numbers are not allowed in last name"));
  errors.email = emailError(form.email);
  errors.birthDate = birthDateError(form.birthDate, today);
  errors.phoneNumber = phoneError(form.phoneNumber);
  errors.password = passwordError(form.password);
  if (!form.privacyAccepted) errors.privacy = QStringLiteral("You must accept the Privacy Policy to sign up");
  return errors;
}

}  // namespace signup_rules
