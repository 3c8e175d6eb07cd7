// The sign-up form's field rules, row by row.
#include <gtest/gtest.h>

#include "auth/phone_rule.h"
#include "auth/signup_rules.h"

namespace {

using namespace signup_rules;

// Checks the rules that accept or refuse the sign-up form's values, first one rule at a time and
// then through check(), which turns a whole form into an optional error text per field. The
// current day is passed in as kToday, so the results don't depend on when the tests run. The tests
// of check() mostly start from validForm(), which passes, and change parts of it, so that an error
// can be traced to the change.
const QDate kToday(2024, 6, 15);

TEST(SignupRulesTest, Names) {
  // Surrounding blanks are ignored and an inner blank is allowed. Two letters are the least that
  // passes, accented letters count as letters, and a digit anywhere refuses the name.
  const struct {
    const char* name;
    bool valid;
  } cases[] = {{"A", false},       {"Al", true},    {"Al1", false}, {" Al ", true},
               {"Mary Ann", true}, {"R2D2", false}, {"Éa", true}};
  for (const auto& row : cases) EXPECT_EQ(isValidName(QString::fromUtf8(row.name)), row.valid) << row.name;
}

TEST(SignupRulesTest, EmailAddresses) {
  // The last part of the domain decides several rows: "in" and "com" pass, while "c" and "comms"
  // are too short and too long. The trailing blank is refused because this function does not trim;
  // check() accepts an address with blanks around it.
  const struct {
    const char* email;
    bool valid;
  } cases[] = {
      {"asha@example.com", true},    {"a.s-h_a@mail-box.co_uk.in", true},
      {"asha@example.comms", false}, {"asha@example.c", false},
      {"asha@example", false},       {"asha.example.com", false},
      {"Asha@Example.COM", true},    {"as ha@example.com", false},
      {"asha@@example.com", false},  {"asha@exa_mple.io", true},
      {"ásha@example.com", false},   {"asha@example.com ", false},
  };
  for (const auto& row : cases) EXPECT_EQ(isValidEmail(QString::fromUtf8(row.email)), row.valid) << row.email;
}

TEST(SignupRulesTest, AgeCountsTheBirthdayItself) {
  // Born on 15 June 2006, a person turns 18 on kToday itself; born one day later, they are still
  // 17.
  EXPECT_EQ(ageOn(QDate(2006, 6, 15), kToday), 18);
  EXPECT_EQ(ageOn(QDate(2006, 6, 16), kToday), 17);
  EXPECT_EQ(ageOn(QDate(2006, 7, 1), kToday), 17);
  // The 31st is a later day of the month than the 15th, but May is before June, so the month has
  // to be compared before the day.
  EXPECT_EQ(ageOn(QDate(2006, 5, 31), kToday), 18);
  EXPECT_EQ(ageOn(QDate(2000, 1, 1), kToday), 24);
}

TEST(SignupRulesTest, BirthDatesTravelBetweenThePickersFormAndDates) {
  EXPECT_EQ(birthDateText(QDate(1990, 3, 5)), "05-Mar-1990");
  EXPECT_EQ(parseBirthDate(QStringLiteral("05-Mar-1990")), QDate(1990, 3, 5));
  EXPECT_FALSE(parseBirthDate(QStringLiteral("1990-03-05")).isValid());
  // Fits the pattern but names no real day, so the result is an invalid date and not one moved
  // into March.
  EXPECT_FALSE(parseBirthDate(QStringLiteral("31-Feb-1990")).isValid());
}

TEST(SignupRulesTest, ThePhoneRuleIgnoresSurroundingBlanksAndNothingElse) {
  // Ten ASCII digits beginning with 6 or 9 pass here, and 5 does not. "+919876543" has ten
  // characters, but the plus is no digit. The last row has ten Arabic-Indic digits, which Unicode
  // counts as digits and the rule refuses.
  const struct {
    const char* number;
    bool valid;
  } cases[] = {{"9876543210", true},   {" 6000000000 ", true}, {"5876543210", false}, {"987654321", false},
               {"98765432100", false}, {"98765a3210", false},  {"+919876543", false}, {"٩٨٧٦٥٤٣٢١٠", false}};
  for (const auto& row : cases) EXPECT_EQ(isValidPhoneNumber(QString::fromUtf8(row.number)), row.valid) << row.number;
}

SignupFormValues validForm() {
  // Filled by position, so the order must follow the members of SignupFormValues. The password has
  // exactly six characters, the shortest that passes.
  return {QStringLiteral("Asha"),
          QStringLiteral("Rao"),
          QStringLiteral("asha@example.com"),
          QStringLiteral("05-Mar-1990"),
          QStringLiteral("9876543210"),
          QStringLiteral("secret"),
          true};
}

TEST(SignupRulesTest, EachFieldShowsTheFirstRuleItBreaks) {
  const struct {
    const char* what;
    std::function<void(SignupFormValues&)> change;
    // A pointer to the member that must hold the error, which lets the loop read that field and
    // later clear it without a branch per field.
    std::optional<QString> SignupFormErrors::*field;
    const char* error;
  } cases[] = {
      {"first name empty", [](auto& f) { f.firstName = "  "; }, &SignupFormErrors::firstName, "First name is required"},
      {"first name of one letter", [](auto& f) { f.firstName = "A"; }, &SignupFormErrors::firstName,
       "Numbers are not allowed in first name"},
      {"first name with a digit", [](auto& f) { f.firstName = "As1"; }, &SignupFormErrors::firstName,
       "Numbers are not allowed in first name"},
      {"last name empty", [](auto& f) { f.lastName = ""; }, &SignupFormErrors::lastName, "Last name is required"},
      {"last name with a digit", [](auto& f) { f.lastName = "R4o"; }, &SignupFormErrors::lastName,
       "Numbers are not allowed in last name"},
      {"email empty", [](auto& f) { f.email = " "; }, &SignupFormErrors::email, "Email is required"},
      {"email invalid", [](auto& f) { f.email = "asha@example.comms"; }, &SignupFormErrors::email,
       "Enter valid email address"},
      {"birth date empty", [](auto& f) { f.birthDate = ""; }, &SignupFormErrors::birthDate, "Birth date is required"},
      {"birth date unreadable", [](auto& f) { f.birthDate = "1990-03-05"; }, &SignupFormErrors::birthDate,
       "Invalid birth date"},
      {"one day short of 18", [](auto& f) { f.birthDate = "16-Jun-2006"; }, &SignupFormErrors::birthDate,
       "You must be 18 years or older to register"},
      {"phone empty", [](auto& f) { f.phoneNumber = ""; }, &SignupFormErrors::phoneNumber, "Phone number is required"},
      {"phone beginning with 5", [](auto& f) { f.phoneNumber = "5876543210"; }, &SignupFormErrors::phoneNumber,
       "Enter valid 10-digit phone number"},
      {"phone with letters", [](auto& f) { f.phoneNumber = "98765abcde"; }, &SignupFormErrors::phoneNumber,
       "Enter valid 10-digit phone number"},
      {"password of spaces", [](auto& f) { f.password = "      "; }, &SignupFormErrors::password,
       "Password is required"},
      {"password too short", [](auto& f) { f.password = " abcde "; }, &SignupFormErrors::password,
       "Password must be at least 6 characters"},
      {"privacy not accepted", [](auto& f) { f.privacyAccepted = false; }, &SignupFormErrors::privacy,
       "You must accept the Privacy Policy to sign up"},
  };
  // Proves the starting form clean; otherwise the errors below could not be put down to the row's
  // change.
  EXPECT_FALSE(check(validForm(), kToday).any());
  for (const auto& row : cases) {
    // A fresh copy for each row, so changes don't add up.
    SignupFormValues form = validForm();
    row.change(form);
    const SignupFormErrors errors = check(form, kToday);
    // A name that breaks the rule in whatever way gets the same text, so the single letter "A"
    // also shows the one about numbers. The password " abcde " has seven characters, but five once
    // trimmed, and is too short.
    EXPECT_EQ(errors.*row.field, QString::fromLatin1(row.error)) << row.what;
    // Only that field failed.
    SignupFormErrors others = errors;
    others.*row.field = std::nullopt;
    // With the expected error cleared, nothing may remain.
    EXPECT_FALSE(others.any()) << row.what;
  }
}

TEST(SignupRulesTest, PassingEdgesOfTheRules) {
  SignupFormValues form = validForm();
  form.birthDate = QStringLiteral("15-Jun-2006");  // the 18th birthday today
  // Ten characters as typed and exactly six after trimming, the least that is accepted.
  form.password = QStringLiteral("  abcdef  ");
  form.email = QStringLiteral(" asha@example.com ");
  form.firstName = QStringLiteral("Al");
  EXPECT_FALSE(check(form, kToday).any());
}

TEST(SignupRulesTest, AnEmptyFormBreaksEveryRule) {
  // The empty braces give empty texts and an unticked privacy box. A missing value is reported as
  // missing, ahead of the rules about its form.
  const SignupFormErrors errors = check({}, kToday);
  EXPECT_EQ(errors.firstName, "First name is required");
  EXPECT_EQ(errors.lastName, "Last name is required");
  EXPECT_EQ(errors.email, "Email is required");
  EXPECT_EQ(errors.birthDate, "Birth date is required");
  EXPECT_EQ(errors.phoneNumber, "Phone number is required");
  EXPECT_EQ(errors.password, "Password is required");
  EXPECT_EQ(errors.privacy, "You must accept the Privacy Policy to sign up");
}

}  // namespace
