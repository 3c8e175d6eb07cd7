// The login screen end to end against the fake backend, as a person uses it:
// the number typed, a country picked, "Generate OTP" pressed, and what is
// sent, stored, shown and opened next.
#include <QJsonDocument>
#include <QRegularExpression>

#include "auth/auth_theme_switch.h"
#include "auth/country_code_selector.h"
#include "auth/login_phone_field.h"
#include "auth/login_screen.h"
#include "login_fixture.h"
#include "support/log_capture.h"
#include "widgets/busy_button.h"
#include "widgets/link_button.h"

namespace {

using fake::Fault;

// It passes the field's own check, and it is also what remains when the eleven characters
// 98765432109 are typed.
const QString kNumber = QStringLiteral("9876543210");
// Compared as text inside the body of the code request, so the order of the members and the
// absence of spaces count. The first test also parses it for the arguments of the code screen.
const QByteArray kDeviceJson =
    R"({"deviceId":"0123456789abcdef0123456789abcdef","deviceName":"test-computer","deviceModel":"Test Model 1",)"
    R"("deviceType":"Desktop","ipAddress":"192.168.7.20"})";

// Each test starts with the login screen pushed over "/home" on an empty field, so a route list of
// two names means that the next screen took the login screen's place.
class LoginScreenTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    // The base prepares and shows the navigator, so it has to run before a screen is pushed onto
    // it.
    SignInScreenTest::SetUp();
    screen = open(new LoginScreen, QStringLiteral("/login"));
  }

  QLineEdit* phone() const { return screen->phoneField()->edit(); }
  QString fieldError() const {
    QLabel* error = screen->phoneField()->errorLabel();
    // isHidden() reads the label's own flag. isVisible() would also be false while a parent is not
    // shown, and a message would then pass for none.
    return error->isHidden() ? QString() : error->text();
  }

  // Types `number` and presses "Generate OTP"; returns once the run is over.
  void generateFor(const QString& number) {
    // Typing adds to what the field already holds, so a caller with text in the field has to clear
    // it first.
    type(phone(), number);
    tap(screen->generateButton());
    // A run ends either by leaving the screen or, after a refusal or failure, with the button no
    // longer busy. The order of the two conditions matters: a screen that has left may be deleted,
    // and its button must not be reached then. A failed assertion here returns from this helper
    // only, and the calling test goes on.
    ASSERT_TRUE(waitUntil([this] { return !navigator->isShown(screen) || !screen->generateButton()->isBusy(); }));
  }

  // A key that is missing reads as "<absent>", which keeps it apart from a key stored with an
  // empty text.
  QString preference(const char* key) const { return store->getString(QString::fromLatin1(key)).value_or("<absent>"); }

  // Turns null when the screen is destroyed, which lets a test wait for the deletion. Tests that
  // open the screen again assign the new one here, so that the helpers follow it.
  QPointer<LoginScreen> screen;
};

TEST_F(LoginScreenTest, ARegisteredNumberGetsACodeStoresTheIdentityAndOpensTheCodeScreen) {
  fake::User& user = registerUser(kNumber);
  // Both pictures are set to show which one wins: "profileImage" in the store must hold the
  // thumbnail.
  user.profileThumbnail = QStringLiteral("/files/thumb.png");
  user.profileImage = QStringLiteral("/files/full.png");
  const QString userId = user.id;

  // The user is registered with +91 and the picker is set to +1. The number is still found, and
  // the stored "countryCode" is the picked one, not the one the backend has.
  tap(screen->phoneField()->selector());
  tapCountry(QStringLiteral("🇺🇸 United States"), screen->phoneField()->selector());
  EXPECT_EQ(screen->phoneField()->selector()->code(), "+1");
  generateFor(kNumber);

  // The number alone, whatever the calling code, without a token.
  const auto checks = sentTo(QStringLiteral("/api/auth/checkregitermobile"));
  // Stops the test unless there is exactly one request, since the lines below index the list.
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].method, "POST");
  EXPECT_EQ(checks[0].query, "mobile=" + kNumber);
  EXPECT_FALSE(checks[0].hasHeader("Authorization"));
  const auto codes = sentTo(QStringLiteral("/api/auth/generate-otp"));
  ASSERT_EQ(codes.size(), 1u);
  // The whole body is compared, so an added, missing or reordered member fails here. This user's
  // id is text and therefore stands in quotes.
  EXPECT_EQ(codes[0].body, R"({"userId":")" + userId.toUtf8() + R"(","otpType":"ALL","device":)" + kDeviceJson + "}");
  EXPECT_FALSE(state().codes.lastIssued(userId).isEmpty());

  EXPECT_EQ(preference("userId"), userId);
  EXPECT_EQ(preference("phoneNumber"), kNumber);
  EXPECT_EQ(preference("countryCode"), "+1");
  EXPECT_EQ(store->getBool(QStringLiteral("isRegistered")), true);
  EXPECT_EQ(preference("userFullName"), "Asha Rao");
  EXPECT_EQ(preference("firstName"), "Asha");
  EXPECT_EQ(preference("lastName"), "Rao");
  EXPECT_EQ(preference("profileImage"), "/files/thumb.png");
  EXPECT_EQ(preference("deviceId"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(preference("deviceName"), "test-computer");
  EXPECT_EQ(preference("deviceModel"), "Test Model 1");
  EXPECT_EQ(preference("ipAddress"), "192.168.7.20");
  // The manual clock has not moved during the run, so the time can be compared to the millisecond.
  EXPECT_EQ(preference("lastLogin"), clock.now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
  // Asking for a code does not log the user in yet, so no token may be in the store.
  EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken")));

  // The login screen gave its place to the code screen.
  EXPECT_EQ(navigator->routeNames(), (QStringList{"/home", "/otp"}));
  // Compared as a map, so here, unlike in the request body, the order of the members does not
  // matter.
  const QVariantMap device = QJsonDocument::fromJson(kDeviceJson).object().toVariantMap();
  EXPECT_EQ(navigator->currentArguments(),
            (QVariantMap{{"phoneNumber", kNumber}, {"userId", userId}, {"isFromLogin", true}, {"deviceInfo", device}}));
  // The replaced screen may be deleted only in a later turn of the event loop, hence the wait.
  EXPECT_TRUE(waitUntil([this] { return screen.isNull(); }));
}

TEST_F(LoginScreenTest, NothingIsStoredBeforeTheCodeRequestHasBeenAnswered) {
  registerUser(kNumber);
  // Holds the answer back long enough to look at the store between the arrival of the code request
  // and its answer.
  backend().injectFault(QStringLiteral("/api/auth/generate-otp"), Fault::delayed(std::chrono::milliseconds(300)));
  type(phone(), kNumber);
  tap(screen->generateButton());
  EXPECT_TRUE(screen->generateButton()->isBusy());
  EXPECT_FALSE(screen->generateButton()->isEnabled());
  // Once this request has arrived, the number check has been answered, so the empty store shows
  // that the check alone stores nothing.
  ASSERT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/auth/generate-otp")).empty(); }));
  EXPECT_TRUE(store->keys().isEmpty());
  // A second press while the run is under way sends nothing more.
  tap(screen->generateButton());
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == "/otp"; }));
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/checkregitermobile")).size(), 1u);
  // storedKeys() sorts, so the expected names stand in alphabetical order. "profileImage" is not
  // among them because this user was given no picture.
  EXPECT_EQ(storedKeys(),
            (QStringList{"countryCode", "deviceId", "deviceModel", "deviceName", "firstName", "ipAddress",
                         "isRegistered", "lastLogin", "lastName", "phoneNumber", "userFullName", "userId"}));
}

TEST_F(LoginScreenTest, EnterInTheNumberAsksForTheCodeAsGenerateOtpDoes) {
  registerUser(kNumber);
  type(phone(), QStringLiteral("98765"));
  // Key_Return is the main key and Key_Enter the one on the number pad; the test presses one of
  // each.
  QTest::keyClick(phone(), Qt::Key_Return);
  EXPECT_EQ(fieldError(), QStringLiteral("Enter valid 10-digit phone number"));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/auth/checkregitermobile")).empty());
  // Added to the five digits already there, which makes the full 9876543210.
  type(phone(), QStringLiteral("43210"));
  QTest::keyClick(phone(), Qt::Key_Enter);
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == "/otp"; }));
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/checkregitermobile")).size(), 1u);
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/generate-otp")).size(), 1u);
}

TEST_F(LoginScreenTest, AnUnregisteredNumberOpensSignUpWithItAndStoresNothing) {
  // No user was registered, so the backend does not know the number and the run ends at sign-up
  // without asking for a code.
  generateFor(kNumber);
  EXPECT_EQ(navigator->routeNames(), (QStringList{"/home", "/signup"}));
  EXPECT_EQ(navigator->currentArguments(), (QVariantMap{{"phoneNumber", kNumber}}));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/auth/generate-otp")).empty());
  EXPECT_TRUE(store->keys().isEmpty());
}

TEST_F(LoginScreenTest, SignUpOpensWithWhateverTheFieldHolds) {
  for (const QString& typed : {QString(), QStringLiteral(" 98 ")}) {
    // The previous round left "/signup" on the stack; starting again from "/home" keeps the
    // expected route list the same for both rounds.
    navigator->replaceAll(QStringLiteral("/home"));
    screen = open(new LoginScreen, QStringLiteral("/login"));
    type(phone(), typed);
    tap(screen->signUpLink());
    EXPECT_EQ(navigator->routeNames(), (QStringList{"/home", "/signup"}));
    // Sign-up takes the text without the number check: " 98 " arrives as "98", and an empty field
    // as an empty text rather than a missing argument.
    EXPECT_EQ(navigator->currentArguments(), (QVariantMap{{"phoneNumber", typed.trimmed()}}));
  }
  EXPECT_TRUE(backend().requests().empty());
}

TEST_F(LoginScreenTest, InvalidNumbersAreRefusedUnderTheFieldWithoutARequest) {
  // Blanks alone count as an empty field. The others break one rule each: 5876543210 has ten
  // digits but a wrong first one, 987654321 has nine digits, and the last two have ten characters
  // that are not all digits.
  const struct {
    const char* typed;
    const char* error;
  } cases[] = {
      {"", "Phone number is required"},
      {"   ", "Phone number is required"},
      {"5876543210", "Enter valid 10-digit phone number"},
      {"987654321", "Enter valid 10-digit phone number"},
      {"98765a3210", "Enter valid 10-digit phone number"},
      {"+919876543", "Enter valid 10-digit phone number"},
  };
  for (const auto& row : cases) {
    // Typing adds to the text, so what the previous row left has to go first.
    phone()->clear();
    type(phone(), QString::fromLatin1(row.typed));
    tap(screen->generateButton());
    EXPECT_EQ(fieldError(), row.error) << row.typed;
    // The refusal happens within the tap, so nothing has to be waited for.
    EXPECT_FALSE(screen->generateButton()->isBusy());
    // Any change of the text clears the message.
    phone()->selectAll();
    // Replaces the selected text. "1" is no valid number either, so it is the change itself that
    // clears the message, not a number that has become right.
    type(phone(), QStringLiteral("1"));
    EXPECT_EQ(fieldError(), "") << row.typed;
  }
  EXPECT_TRUE(backend().requests().empty());
  // At most ten characters can be typed.
  phone()->clear();
  // Eleven characters, of which the last is dropped.
  type(phone(), QStringLiteral("98765432109"));
  EXPECT_EQ(phone()->text(), kNumber);
}

TEST_F(LoginScreenTest, TheNameAndPictureOfTheAnswerDecideWhatIsStored) {
  // A null pointer means that the key must be absent, an empty text that it is stored empty. With
  // a last name only, "firstName" is stored empty and the full name is "Rao" without a leading
  // blank; with both names empty, none of the three is stored. An empty thumbnail still keeps
  // "profileImage" from being used, while a null or missing one lets it through.
  const struct {
    const char* data;  // members of "data" besides "userId"
    const char* fullName;
    const char* firstName;
    const char* lastName;
    const char* image;
  } cases[] = {
      {R"("firstName":"Asha","lastName":"Rao","profileImage":"/p.png")", "Asha Rao", "Asha", "Rao", "/p.png"},
      {R"("firstName":"","lastName":"")", nullptr, nullptr, nullptr, nullptr},
      {R"("lastName":"Rao")", "Rao", "", "Rao", nullptr},
      {R"("firstName":"Asha","lastName":null)", "Asha", "Asha", "", nullptr},
      {R"("profileThumbnail":"","profileImage":"/p.png")", nullptr, nullptr, nullptr, nullptr},
      {R"("profileThumbnail":"/t.png","profileImage":"/p.png")", nullptr, nullptr, nullptr, "/t.png"},
      {R"("profileThumbnail":null,"profileImage":"/p.png")", nullptr, nullptr, nullptr, "/p.png"},
  };
  for (const auto& row : cases) {
    // A key left by the previous row would fail the rows that expect it to be absent.
    for (const QString& key : store->keys()) store->remove(key);
    navigator->replaceAll(QStringLiteral("/home"));
    screen = open(new LoginScreen, QStringLiteral("/login"));
    const QByteArray answer = R"({"success":true,"message":"ok","data":{"userId":"77",)" + QByteArray(row.data) + "}}";
    // The prepared answers stand in for the backend's own, so user 77 need not be registered, and
    // each row controls exactly which members the screen sees.
    backend().injectFault(QStringLiteral("/api/auth/checkregitermobile"), Fault::answer(200, answer));
    backend().injectFault(QStringLiteral("/api/auth/generate-otp"), Fault::answer(200, R"({"success":true})"));
    generateFor(kNumber);
    ASSERT_EQ(navigator->currentRouteName(), "/otp") << row.data;
    const auto expect = [&](const char* key, const char* value) {
      const std::optional<QString> stored = store->getString(QString::fromLatin1(key));
      if (value)
        EXPECT_EQ(stored, QString::fromUtf8(value)) << key << " of " << row.data;
      else
        EXPECT_FALSE(stored.has_value()) << key << " of " << row.data;
    };
    expect("userFullName", row.fullName);
    expect("firstName", row.firstName);
    expect("lastName", row.lastName);
    expect("profileImage", row.image);
    expect("userId", "77");
  }
}

TEST_F(LoginScreenTest, AUserIdThatIsANumberIsSentAsANumberAndStoredAsText) {
  // The id stands without quotes in the answer, and the code request has to give it back in the
  // same form: 1001, not "1001". The store and the route arguments carry it as text.
  backend().injectFault(QStringLiteral("/api/auth/checkregitermobile"),
                        Fault::answer(200, R"({"success":true,"data":{"userId":1001}})"));
  backend().injectFault(QStringLiteral("/api/auth/generate-otp"), Fault::answer(200, R"({"success":false})"));
  generateFor(kNumber);
  // A code request that reports failure without an error status still leads on.
  ASSERT_EQ(navigator->currentRouteName(), "/otp");
  EXPECT_TRUE(sentTo(QStringLiteral("/api/auth/generate-otp"))[0].body.startsWith(R"({"userId":1001,"otpType")"));
  EXPECT_EQ(preference("userId"), "1001");
  EXPECT_EQ(navigator->currentArguments().value("userId"), "1001");
}

TEST_F(LoginScreenTest, FailuresShowTheirMessageInARedNoticeAndKeepTheScreen) {
  const QString check = QStringLiteral("/api/auth/checkregitermobile");
  const QString code = QStringLiteral("/api/auth/generate-otp");
  // `thrown` marks the failures that must also be logged. For these the message follows the
  // numbers found in the error's text, not the HTTP status alone: status 500 with "Internal" gives
  // the general message, while the same status with 500 in the body gives the server message. When
  // both numbers occur, 401 wins, even in "500 after 401".
  const struct {
    const char* what;
    QString path;
    Fault fault;
    bool offline;
    const char* message;
    bool thrown;
    bool untrusted = false;  // the service's certificate is refused
  } cases[] = {
      {"refused number", check, Fault::answer(200, R"({"success":false,"message":"Number blocked"})"), false,
       "Number blocked", false},
      {"refusal without message", check, Fault::answer(200, R"({"success":false})"), false, "Something went wrong",
       false},
      {"answer that is not JSON", check, Fault::malformedJson(), false, "Something went wrong", false},
      {"error naming 401", check, Fault::answer(403, R"({"message":"denied, code 401"})"), false,
       "Session expired. Please login again.", true},
      {"error naming 500", check, Fault::answer(500, R"({"status":500,"message":"Internal"})"), false,
       "Server error. Please try again later.", true},
      {"error naming both", check, Fault::answer(400, R"({"message":"500 after 401"})"), false,
       "Session expired. Please login again.", true},
      {"error naming neither", check, Fault::answer(500, R"({"message":"Internal"})"), false,
       "Something went wrong. Please try again.", true},
      {"dropped connection", check, Fault::dropConnection().always(), false, "No internet connection", true},
      {"offline", check, Fault::answer(200), true, "Something went wrong. Please try again.", true},
      {"refused certificate", check, Fault::answer(200), false,
       "Could not connect securely to the server. Please try again later.", true, true},
      {"failed code request", code, Fault::answer(500, R"({"error":"500"})"), false,
       "Server error. Please try again later.", true},
  };
  registerUser(kNumber);
  // Typed once for all rows: a failed run has to leave the number in the field, and the next row
  // presses the button with it.
  type(phone(), kNumber);
  for (const auto& row : cases) {
    // Reported for every row, so that the row after the offline one has its connection back.
    fakes.connectivity->report({row.offline ? platform::ConnectionKind::None : platform::ConnectionKind::Wifi});
    // The dropped connection is set to repeat, so without this it would also meet the rows after
    // it.
    backend().clearFaults();
    backend().clearRequests();
    SnackBarMessenger::of(navigator)->clear();
    for (const QString& key : store->keys()) store->remove(key);
    // The answer in the offline row only fills the column and is not put in place.
    if (!row.offline) backend().injectFault(row.path, row.fault);
    LogCapture log;
    // Held in an optional so that the certificate is refused for this run alone; the reset after
    // the wait ends it before the next row.
    std::optional<DistrustedTestAuthority> distrust;
    if (row.untrusted) distrust.emplace();
    tap(screen->generateButton());
    ASSERT_TRUE(waitUntil([this] { return !screen->generateButton()->isBusy(); })) << row.what;
    distrust.reset();
    // Reading the notices also removes them. Comparing the whole list shows that the failure gave
    // one notice and no second one waiting behind it.
    EXPECT_EQ(notices(), QStringList{QString::fromUtf8(row.message)}) << row.what;
    EXPECT_EQ(navigator->topPage(), screen.data()) << row.what;
    EXPECT_EQ(phone()->text(), kNumber) << row.what;
    EXPECT_TRUE(store->keys().isEmpty()) << row.what;
    if (row.thrown) {
      EXPECT_TRUE(log.anyContains(QStringLiteral("Error in _handleGenerateOTP: "))) << row.what;
      EXPECT_TRUE(log.anyContains(QStringLiteral("API Error: "))) << row.what;
    }
  }
}

TEST_F(LoginScreenTest, TheRedNoticeStaysThreeSeconds) {
  backend().injectFault(QStringLiteral("/api/auth/checkregitermobile"), Fault::answer(200, R"({"success":false})"));
  generateFor(kNumber);
  const SnackBarNotice* shown = shownNotice();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->background, QColor::fromRgba(0xFFE16B6B));
  // 2999 ms and then 1 ms more make exactly three seconds. Waiting for the answer did not move
  // this clock, so the count starts with the notice.
  clock.advance(std::chrono::milliseconds(2999));
  EXPECT_EQ(notice(), "Something went wrong");
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(notice(), "");
}

TEST_F(LoginScreenTest, TheCountryPickerListsTheTableAndMarksTheSelection) {
  tap(screen->phoneField()->selector());
  ASSERT_NE(picker(), nullptr);
  QListWidget* rows = picker()->list();
  ASSERT_EQ(rows->count(), 15);
  EXPECT_EQ(rows->item(0)->text(), "🇮🇳 India");
  EXPECT_EQ(rows->item(4)->text(), "🇯🇵 Japan");
  EXPECT_EQ(rows->item(14)->text(), "🇹🇷 Turkey");
  EXPECT_LE(picker()->width(), 300);
  EXPECT_LE(picker()->height(), 400);
  // Takes `rows` by reference: after the picker is opened again and `rows` is set to the new list,
  // the same lambda looks at that list.
  const auto tinted = [&](int row) { return rows->item(row)->background().style() != Qt::NoBrush; };
  EXPECT_TRUE(tinted(0));
  EXPECT_FALSE(tinted(4));
  tapCountry(QStringLiteral("🇯🇵 Japan"), screen->phoneField()->selector());
  EXPECT_EQ(screen->phoneField()->selector()->code(), "+81");

  tap(screen->phoneField()->selector());
  ASSERT_NE(picker(), nullptr);
  rows = picker()->list();
  EXPECT_TRUE(tinted(4));
  EXPECT_FALSE(tinted(0));
  // Closed any other way, the dialog changes nothing.
  QTest::keyClick(picker()->parentWidget(), Qt::Key_Escape);
  // The dialog needs turns of the event loop to close, so the code is compared only once it has
  // gone.
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_EQ(screen->phoneField()->selector()->code(), "+81");
}

TEST_F(LoginScreenTest, TheThemeSwitchTogglesAndStoresTheThemeAndShowsTheOtherMode) {
  ThemeSwitch* themeSwitch = screen->themeSwitch();
  // The symbol names the mode a tap leads to, not the current one: the fixture starts light, so it
  // shows "dark_mode".
  EXPECT_EQ(themeSwitch->symbol(), "dark_mode");
  tap(themeSwitch);
  // The toggle finishes after the tap has returned, so the mode is awaited before the store and
  // the symbol are read.
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().isDark(); }));
  EXPECT_EQ(store->getString(QStringLiteral("app_theme")), "dark");
  EXPECT_EQ(themeSwitch->symbol(), "light_mode");
  tap(themeSwitch);
  ASSERT_TRUE(waitUntil([] { return !ThemeManager::instance().isDark(); }));
  EXPECT_EQ(store->getString(QStringLiteral("app_theme")), "light");
}


}  // namespace
