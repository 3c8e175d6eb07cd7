// The sign-up screen end to end against the fake backend: the form filled as
// a person fills it, what is sent and stored, and where it leads.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QToolButton>

#include "auth/auth_title.h"
#include "auth/country_code_selector.h"
#include "auth/signup_field.h"
#include "auth/signup_privacy_row.h"
#include "auth/signup_rules.h"
#include "auth/signup_screen.h"
#include "login_fixture.h"
#include "support/clock.h"
#include "support/log_capture.h"
#include "widgets/busy_button.h"
#include "widgets/date_picker.h"
#include "widgets/link_button.h"

namespace {

using fake::Fault;

// Drives the sign-up screen through taps and key strokes and checks the outcome on several sides:
// the requests the fake backend received, its users and codes, the preference store, the notices
// and the navigator's stack. A complete sign-up runs from filling the form through the
// registration request, the storing of the new user's id and the request for a code to the code
// screen. Tests open the screen first, then fill it, then call submit(), which returns when the
// attempt is over. Faults are injected into the backend before the submit they are meant for.
const QString kNumber = QStringLiteral("9876500000");
const QString kSignup = QStringLiteral("/api/auth/signup");
const QString kCode = QStringLiteral("/api/auth/generate-otp");

class SignupScreenTest : public SignInScreenTest {
 protected:
  // Without a number the phone field starts empty; with one it is filled in beforehand. Opening
  // again makes `screen` point to the newer page, which the helpers then use.
  SingupScreen* openSignup(std::optional<QString> phoneNumber = std::nullopt) {
    screen = open(new SingupScreen(std::move(phoneNumber)), QStringLiteral("/signup"));
    return screen;
  }

  static QString error(SignupField* field) {
    QLabel* label = field->errorLabel();
    // isHidden() reports whether the label itself was hidden, so an error still counts when a
    // parent widget happens not to be on screen.
    return label->isHidden() ? QString() : label->text();
  }
  static QString error(SignupPrivacyRow* row) {
    QLabel* label = row->errorLabel();
    return label->isHidden() ? QString() : label->text();
  }

  // The date picker on top, or nullptr.
  DatePicker* datePicker() const { return shownDialog<DatePicker>(); }

  // The typed route is closed for this field, so the date goes through the calendar dialog. A
  // failed ASSERT leaves just this helper; the calling test carries on with an empty birth date.
  void pickBirthDate(const QDate& date) {
    tap(screen->birthDateField()->edit());
    ASSERT_NE(datePicker(), nullptr);
    datePicker()->calendar()->setSelectedDate(date);
    tap(datePicker()->okButton());
    const QString shown = signup_rules::birthDateText(date);
    // The dialog's answer reaches the field after the tap returns, so the text is waited for
    // before the next step.
    ASSERT_TRUE(waitUntil([&] { return screen->birthDateField()->edit()->text() == shown; }));
  }

  // Everything filled in and valid, the box ticked; the phone as given.
  void fillValidForm() {
    // The blanks around the name, the email and the password are deliberate: the request must
    // carry them trimmed while the fields keep what was typed.
    type(screen->firstNameField()->edit(), QStringLiteral(" Asha "));
    type(screen->lastNameField()->edit(), QStringLiteral("Rao"));
    type(screen->emailField()->edit(), QStringLiteral(" asha@example.com "));
    pickBirthDate(QDate(1990, 3, 5));
    type(screen->passwordField()->edit(), QStringLiteral("  secret1  "));
    tap(screen->privacyRow()->checkBox());
  }

  void submit() {
    tap(screen->signUpButton());
    // An attempt ends when the page has left the navigator or its button is no longer busy. The
    // page is checked first because the button can't be asked once the screen is gone. A form that
    // fails its own checks returns at once.
    ASSERT_TRUE(waitUntil([this] { return !navigator->isShown(screen) || !screen->signUpButton()->isBusy(); }));
  }

  // A guarded pointer: it turns null when the navigator deletes the page after a successful
  // sign-up, instead of dangling.
  QPointer<SingupScreen> screen;
};

TEST_F(SignupScreenTest, ANewAccountIsRegisteredGetsACodeAndOpensTheCodeScreen) {
  openSignup(kNumber);
  // The number handed over on opening is already in the field, which is why fillValidForm() leaves
  // the phone alone.
  EXPECT_EQ(screen->phoneField()->edit()->text(), kNumber);
  fillValidForm();
  EXPECT_EQ(screen->birthDateField()->edit()->text(), "05-Mar-1990");
  tap(screen->countryCodeSelector());
  tapCountry(QStringLiteral("🇬🇧 United Kingdom"), screen->countryCodeSelector());
  EXPECT_EQ(screen->countryCodeSelector()->code(), "+44");
  LogCapture log;
  submit();

  const auto registrations = sentTo(kSignup);
  ASSERT_EQ(registrations.size(), 1u);
  // No one is signed in yet, so the registration goes out without a token.
  EXPECT_FALSE(registrations[0].hasHeader("Authorization"));
  // The values are trimmed, the date changes from the field's 05-Mar-1990 to 1990-03-05, and the
  // country code is the one picked above.
  EXPECT_EQ(registrations[0].body,
            R"({"FirstName":"Asha","LastName":"Rao","BirthDate":"1990-03-05","Email":"asha@example.com",)"
            R"("MobileNo":"9876500000","CountryCode":"+44","Password":"secret1"})");
  const fake::User* user = state().users.findByMobile(kNumber);
  ASSERT_NE(user, nullptr);
  const auto codes = sentTo(kCode);
  ASSERT_EQ(codes.size(), 1u);
  // The code is requested for the id that the registration has just created, so the two requests
  // can't change places.
  EXPECT_EQ(codes[0].body, R"({"userId":")" + user->id.toUtf8() + R"(","otpType":"ALL"})");
  EXPECT_FALSE(state().codes.lastIssued(user->id).isEmpty());

  // Compares the full set of keys, so storing something more, such as the password, would fail
  // here.
  EXPECT_EQ(storedKeys(), (QStringList{"countryCode", "phoneNumber", "userId"}));
  EXPECT_EQ(store->getString(QStringLiteral("userId")), user->id);
  EXPECT_EQ(store->getString(QStringLiteral("phoneNumber")), kNumber);
  EXPECT_EQ(store->getString(QStringLiteral("countryCode")), "+44");

  // The code screen takes the place of the sign-up page, so going back leads to "/home" and not to
  // a form that was already sent.
  EXPECT_EQ(navigator->routeNames(), (QStringList{"/home", "/otp"}));
  EXPECT_EQ(
      navigator->currentArguments(),
      (QVariantMap{
          {"phoneNumber", kNumber}, {"userId", user->id}, {"isFromLogin", false}, {"deviceInfo", QVariantMap()}}));
  // The password never reaches the log.
  for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(QStringLiteral("secret1"))) << line.toStdString();
}

TEST_F(SignupScreenTest, AnEmptyFormShowsAllSevenErrorsAndSendsNothing) {
  openSignup();
  EXPECT_EQ(screen->phoneField()->edit()->text(), "");
  submit();
  EXPECT_EQ(error(screen->firstNameField()), "First name is required");
  EXPECT_EQ(error(screen->lastNameField()), "Last name is required");
  EXPECT_EQ(error(screen->emailField()), "Email is required");
  EXPECT_EQ(error(screen->birthDateField()), "Birth date is required");
  EXPECT_EQ(error(screen->phoneField()), "Phone number is required");
  EXPECT_EQ(error(screen->passwordField()), "Password is required");
  EXPECT_EQ(error(screen->privacyRow()), "You must accept the Privacy Policy to sign up");
  // The form is checked before anything is sent, so a broken one costs no request.
  EXPECT_TRUE(backend().requests().empty());
  EXPECT_FALSE(screen->signUpButton()->isBusy());
}

TEST_F(SignupScreenTest, AnErrorLeavesWhenItsFieldChanges) {
  openSignup();
  submit();
  // Holds pointers into the open screen, so the table can be built only after openSignup(). The
  // typed characters are still invalid values: an error leaves because its field changed, not
  // because it became right.
  const struct {
    SignupField* field;
    const char* typed;
  } typedFields[] = {{screen->firstNameField(), "A"},
                     {screen->lastNameField(), "R"},
                     {screen->emailField(), "a"},
                     {screen->phoneField(), "5"},
                     {screen->passwordField(), "x"}};
  for (const auto& row : typedFields) {
    // Makes sure there was an error to remove; otherwise the check after typing would prove
    // nothing.
    ASSERT_FALSE(error(row.field).isEmpty());
    type(row.field->edit(), QString::fromLatin1(row.typed));
    EXPECT_EQ(error(row.field), "");
  }
  // Letters can be typed into the phone field; ten characters at most.
  type(screen->phoneField()->edit(), QStringLiteral("abcdefghijk"));
  // The "5" typed above is still there, so nine of the eleven letters fit before the limit of ten
  // characters.
  EXPECT_EQ(screen->phoneField()->edit()->text(), "5abcdefghi");
  // The birth date's error leaves once a date is picked, the privacy error on ticking.
  EXPECT_EQ(error(screen->birthDateField()), "Birth date is required");
  pickBirthDate(QDate(1990, 3, 5));
  EXPECT_EQ(error(screen->birthDateField()), "");
  tap(screen->privacyRow()->checkBox());
  EXPECT_EQ(error(screen->privacyRow()), "");
  // Sent again, only the rules that still fail show.
  submit();
  // The single "A" from the table breaks the name rule, so a different text appears than on the
  // first submit, when the field was empty.
  EXPECT_EQ(error(screen->firstNameField()), "Numbers are not allowed in first name");
  EXPECT_EQ(error(screen->phoneField()), "Enter valid 10-digit phone number");
  EXPECT_EQ(error(screen->birthDateField()), "");
  EXPECT_EQ(error(screen->privacyRow()), "");
  EXPECT_TRUE(backend().requests().empty());
}

TEST_F(SignupScreenTest, TheBirthDatePickerOpensOn2000AndEndsToday) {
  openSignup();
  // Typing into the birth-date field does nothing.
  type(screen->birthDateField()->edit(), QStringLiteral("12"));
  EXPECT_EQ(screen->birthDateField()->edit()->text(), "");
  tap(screen->birthDateField()->edit());
  ASSERT_NE(datePicker(), nullptr);
  QCalendarWidget* calendar = datePicker()->calendar();
  EXPECT_EQ(calendar->selectedDate(), QDate(2000, 1, 1));
  EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
  // Compared with the application's clock and not the system's, because the tests run on a time of
  // their own.
  EXPECT_EQ(calendar->maximumDate(), Clock::current().now().date());
  tap(datePicker()->cancelButton());
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  // Cancelling hands back no date, so the field must stay as it was.
  EXPECT_EQ(screen->birthDateField()->edit()->text(), "");
  // Picked once, then dismissed: the picked date stays, and the next opening starts on 2000 again.
  pickBirthDate(QDate(1990, 12, 31));
  EXPECT_EQ(screen->birthDateField()->edit()->text(), "31-Dec-1990");
  tap(screen->birthDateField()->edit());
  ASSERT_NE(datePicker(), nullptr);
  EXPECT_EQ(datePicker()->calendar()->selectedDate(), QDate(2000, 1, 1));
  // Escape goes to the widget around the picker and dismisses the dialog without a choice.
  QTest::keyClick(datePicker()->parentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_EQ(screen->birthDateField()->edit()->text(), "31-Dec-1990");
}

TEST_F(SignupScreenTest, FailuresShowTheirNoticeAndKeepTheForm) {
  // A refusal shows the service's own message, or "Signup failed" when there is none or the answer
  // is no object. An id of the wrong type, an error status and a lost connection show the general
  // text, even when the error's body carries a message.
  const struct {
    const char* what;
    QString path;
    std::optional<Fault> fault;
    const char* message;
  } cases[] = {
      {"refused", kSignup, Fault::answer(200, R"({"success":false,"message":"Mobile number is already registered"})"),
       "Mobile number is already registered"},
      {"refused without message", kSignup, Fault::answer(200, R"({"success":false})"), "Signup failed"},
      {"answer not an object", kSignup, Fault::malformedJson(), "Signup failed"},
      {"answer a list", kSignup, Fault::answer(200, "[1,2]"), "Signup failed"},
      {"id not a text", kSignup, Fault::answer(200, R"({"success":true,"data":1001})"),
       "Something went wrong. Please try again."},
      {"error status", kSignup, Fault::answer(500, R"({"message":"Internal"})"),
       "Something went wrong. Please try again."},
      {"no connection", kSignup, Fault::dropConnection().always(), "Something went wrong. Please try again."},
  };
  // Opened and filled once for all rows: the next submit works only because the failure before it
  // left the form intact.
  openSignup(kNumber);
  fillValidForm();
  for (const auto& row : cases) {
    backend().clearFaults();
    backend().clearRequests();
    // Removes the previous row's notice, which could otherwise be taken for this one's.
    SnackBarMessenger::of(navigator)->clear();
    backend().injectFault(row.path, *row.fault);
    submit();
    EXPECT_EQ(notices(), QStringList{QString::fromUtf8(row.message)}) << row.what;
    EXPECT_EQ(navigator->topPage(), screen.data()) << row.what;
    // A failed registration leaves nothing behind in the store, and no code is requested for it.
    EXPECT_TRUE(store->keys().isEmpty()) << row.what;
    EXPECT_TRUE(sentTo(kCode).empty()) << row.what;
    // The blanks are still there: trimming applies to the values sent, not to the field.
    EXPECT_EQ(screen->firstNameField()->edit()->text(), " Asha ") << row.what;
  }
}

TEST_F(SignupScreenTest, AFailedCodeRequestAfterRegistrationKeepsTheStoredIdAndTheScreen) {
  openSignup(kNumber);
  fillValidForm();
  // The fault sits on the code request alone, so the registration before it succeeds and the
  // account exists.
  backend().injectFault(kCode, Fault::answer(500, R"({"message":"SMS gateway down"})"));
  submit();
  EXPECT_EQ(notices(), QStringList{"Something went wrong. Please try again."});
  EXPECT_EQ(navigator->topPage(), screen.data());
  const fake::User* user = state().users.findByMobile(kNumber);
  ASSERT_NE(user, nullptr);
  // The id is stored as soon as the registration succeeds, before the code is requested, and the
  // later failure does not take it back.
  EXPECT_EQ(store->getString(QStringLiteral("userId")), user->id);
  EXPECT_EQ(store->getString(QStringLiteral("countryCode")), "+91");
  // Sending again posts the registration again, which the service now refuses.
  submit();
  // The screen does not remember that the account was created: the second attempt starts again
  // with the registration and ends there, because the number is now taken.
  EXPECT_EQ(sentTo(kSignup).size(), 2u);
  EXPECT_EQ(notices(), QStringList{"Mobile number is already registered"});
}

TEST_F(SignupScreenTest, TheNoticeIsRedAboveTheBottomForThreeSeconds) {
  openSignup(kNumber);
  fillValidForm();
  backend().injectFault(kSignup, Fault::answer(200, R"({"success":false})"));
  submit();
  const SnackBarNotice* shown = shownNotice();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->background, QColor::fromRgba(0xFFE16B6B));
  // The order is left, top, right, bottom, so the 80 is the distance from the bottom edge.
  EXPECT_EQ(shown->margins, QMargins(16, 0, 16, 80));
  // Tests both sides of the limit: at 2999 ms the notice still stands, and one millisecond later,
  // at 3000, it is gone.
  clock.advance(std::chrono::milliseconds(2999));
  EXPECT_EQ(notice(), "Signup failed");
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(notice(), "");
}

TEST_F(SignupScreenTest, LoginAndTheBackArrowLeaveForLoginWithNothingBelow) {
  for (int way = 0; way < 2; ++way) {
    // Puts the stack back to "/home" for the second round. It also gives the screen a page below,
    // whose removal the check on "/login" alone then proves.
    navigator->replaceAll(QStringLiteral("/home"));
    openSignup();
    // The link and the arrow have different types, and the conditional needs one common pointer
    // type, hence the cast.
    tap(way == 0 ? static_cast<QWidget*>(screen->loginLink()) : screen->backButton());
    EXPECT_EQ(navigator->routeNames(), QStringList{"/login"}) << way;
  }
}

TEST_F(SignupScreenTest, ThePrivacyPolicyOpensAboveAndReturnsToTheFormAsItWas) {
  openSignup(kNumber);
  type(screen->firstNameField()->edit(), QStringLiteral("Asha"));
  tap(screen->privacyRow()->checkBox());
  tap(screen->privacyRow()->policyLink());
  // The policy is placed on top and the form stays alive below it, so its text and its tick need
  // no saving.
  EXPECT_EQ(navigator->routeNames(), (QStringList{"/home", "/signup", "/privacy-policy"}));
  navigator->pop();
  EXPECT_EQ(navigator->topPage(), screen.data());
  EXPECT_EQ(screen->firstNameField()->edit()->text(), "Asha");
  EXPECT_TRUE(screen->privacyRow()->checkBox()->isChecked());
}

TEST_F(SignupScreenTest, TheEyeShowsAndHidesThePassword) {
  openSignup();
  QLineEdit* password = screen->passwordField()->edit();
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  tap(screen->passwordEye());
  EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
  tap(screen->passwordEye());
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(SignupScreenTest, TheBackArrowIsWhiteOnlyWhenTheStoredDarkModeFlagSaysSo) {
  // Finds the icon's colour from its first fully opaque pixel, skipping the partly transparent
  // ones at the edges. With no such pixel it returns an invalid colour, which equals neither
  // expected one. It reads `screen` when called, so it also works for the page opened later.
  const auto arrowColour = [this] {
    const QImage arrow = screen->backButton()->icon().pixmap(24, 24).toImage();
    for (int y = 0; y < arrow.height(); ++y)
      for (int x = 0; x < arrow.width(); ++x)
        if (arrow.pixelColor(x, y).alpha() == 255) return arrow.pixelColor(x, y);
    return QColor();
  };
  // The theme does not decide it: the arrow stays blue in the dark theme.
  useTheme(true);
  openSignup();
  EXPECT_EQ(arrowColour(), QColor::fromRgba(0xFF2196F3));
  // The flag is written before a new page is opened; the expectation is about a page that finds it
  // in the store when it is created.
  store->setBool(QStringLiteral("isDarkMode"), true);
  openSignup();
  EXPECT_EQ(arrowColour(), QColor(Qt::white));
}

TEST_F(SignupScreenTest, TheHeadingFollowsTheWindowWidth) {
  openSignup();
  // 599 and 600 lie on the two sides of the switch. No events are processed in between, so the
  // heading must have changed by the time resize() returns.
  navigator->resize(599, 800);
  EXPECT_EQ(screen->title()->title(), "S I G N U P");
  EXPECT_EQ(screen->title()->subtitle(), "");
  navigator->resize(600, 800);
  EXPECT_EQ(screen->title()->title(), "Create Account");
  EXPECT_EQ(screen->title()->subtitle(), "Fill details to get started");
}

}  // namespace
