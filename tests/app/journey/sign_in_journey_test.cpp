// Signing in and signing up end to end, as a person does it, through the real
// start-up and root: what reaches the service (bodies byte for byte), what is
// stored and in which order, which routes open with which arguments, and that
// the next start finds the session without signing in again.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>

#include "auth/signup_field.h"
#include "auth/signup_privacy_row.h"
#include "auth/signup_screen.h"
#include "journey_fixture.h"
#include "widgets/date_picker.h"

using namespace std::chrono_literals;
using sign_in_steps::tap;
using sign_in_steps::type;

namespace {

// Takes a person from the login page to home, by sign-in and by sign-up, and compares request
// bodies, stored keys and route arguments with exact expected values. `writes` records the stored
// keys in order and is cleared before the code is typed, so each comparison covers one phase. The
// restart suite signs in, ends the process, moves the clock and starts again to see what the
// stored session still needs. The sign-in and sign-up tests end by searching the log for the
// secrets they used.
const QString kPushToken = QStringLiteral("push-token-of-this-computer");
const QByteArray kDeviceId = "0123456789abcdef0123456789abcdef";
// Used in two forms: as raw bytes inside the code request, where field order counts, and parsed
// into a map for the route arguments. It is built from kDeviceId, which has to stay declared above
// it, since constants in one source file are initialized in order of declaration.
const QByteArray kDescriptor = R"({"deviceId":")" + kDeviceId +
                               R"(","deviceName":"test-computer","deviceModel":"Test Model 1",)"
                               R"("deviceType":"Desktop","ipAddress":"192.168.7.20"})";

// The code login's writes of the session and identity, in their order.
const QStringList kSessionWrites{"isLoggedIn", "accessToken", "refreshToken", "userId",       "phoneNumber",
                                 "sessionId",  "deviceId",    "deviceType",   "userFullName", "profileImage"};

// The push-token bookkeeping's writes, in their order.
QStringList pushTokenWrites(const QString& userId, const QString& deviceId) {
  // The token is filed under the device, under user and device together, and under three fixed
  // keys. For user U on device D the first two are fcm_token_device_D and fcm_token_U_D.
  return {QStringLiteral("fcm_token_device_") + deviceId, QStringLiteral("fcm_token_") + userId + u'_' + deviceId,
          QStringLiteral("fcm_token"), QStringLiteral("my_fcm_token"), QStringLiteral("all_device_fcm_tokens")};
}

class SignInJourneyTest : public SignInJourney {
 protected:
  // No secret of the sign-in in any line written so far.
  void expectNoSecretLogged(const QStringList& secrets) const {
    for (const QString& secret : secrets) {
      // Every line contains the empty string, so an empty secret would report a leak everywhere.
      // It points to a value that was never obtained, and the check stops there.
      ASSERT_FALSE(secret.isEmpty());
      for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(secret)) << "a secret in: " << line.toStdString();
    }
  }
};

}  // namespace

TEST_F(SignInJourneyTest, ANumberAPickedCountryAndTheTypedCodeLeadHome) {
  const QString userId = registerUser(kNumber);
  // Set before the start, so the login request can carry it. The sign-up test leaves it unset and
  // gets the fallback text instead.
  fakes.pushMessaging->token = kPushToken;
  ASSERT_TRUE(startOn(QStringLiteral("/login")));

  // The picked country shows up only in the stored code, +44. The number goes out as the bare ten
  // digits, with no prefix in the query or in the login's username.
  askForACode(kNumber, QStringLiteral("🇬🇧 United Kingdom"));
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));

  // The registration check carries the ten digits alone; the code request the descriptor.
  const std::vector<fake::RecordedRequest> checks = sentTo(QStringLiteral("/api/auth/checkregitermobile"));
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].query, QStringLiteral("mobile=") + kNumber);
  const std::vector<fake::RecordedRequest> codeRequests = sentTo(QStringLiteral("/api/auth/generate-otp"));
  ASSERT_EQ(codeRequests.size(), 1u);
  // Compared as bytes and not as parsed JSON, so a changed field order or added whitespace fails
  // as well.
  EXPECT_EQ(codeRequests[0].body,
            R"({"userId":")" + userId.toUtf8() + R"(","otpType":"ALL","device":)" + kDescriptor + "}");
  // All of this is stored before the code is accepted. The list has no token and no isLoggedIn, so
  // a person who stops here is not taken for signed in.
  EXPECT_EQ(writes, (QStringList{"userId", "phoneNumber", "countryCode", "isRegistered", "userFullName", "firstName",
                                 "lastName", "deviceId", "deviceName", "deviceModel", "ipAddress", "lastLogin"}));
  EXPECT_EQ(stored("countryCode"), QStringLiteral("+44"));
  EXPECT_EQ(appNavigator()->currentArguments(),
            (QVariantMap{{"phoneNumber", kNumber},
                         {"userId", userId},
                         {"isFromLogin", true},
                         {"deviceInfo", QJsonDocument::fromJson(kDescriptor).object().toVariantMap()}}));

  // The code the service sent, typed into the cells: the sixth character signs in.
  writes.clear();
  QString code;
  ASSERT_NO_FATAL_FAILURE(enterTheSentCode(userId, &code));
  // The device part differs from kDescriptor: it has the push token, lacks the model and orders
  // its fields differently, so it is spelled out here.
  EXPECT_EQ(onlyLoginBody(), R"({"username":"9876543210","otp":")" + code.toUtf8() +
                                 R"(","device":{"deviceName":"test-computer","deviceType":"Desktop","deviceId":")" +
                                 kDeviceId + R"(","fcmToken":")" + kPushToken.toUtf8() +
                                 R"(","ipAddress":"192.168.7.20"}})");
  // There is no session before this request succeeds, so it must go out without a token.
  EXPECT_FALSE(sentTo(QStringLiteral("/api/auth/login/otp"))[0].hasHeader("Authorization"));
  // The session is written in full before the push-token keys. The order matters to anything that
  // stops between the two groups: the session is already complete by then.
  EXPECT_EQ(writes, kSessionWrites + pushTokenWrites(userId, QString::fromLatin1(kDeviceId)));
  EXPECT_EQ(store->getBool(QStringLiteral("isLoggedIn")), true);
  // Asks the service whether it accepts the stored token, which shows more than that some text was
  // stored. A missing token becomes an empty string and is looked up like the rest.
  EXPECT_NE(state().sessions.authorize(stored("accessToken").value_or(QString()), state().nowMs()), nullptr);
  EXPECT_EQ(stored("fcm_token"), kPushToken);
  EXPECT_EQ(appNavigator()->currentArguments(), QVariantMap());
  ASSERT_EQ(state().deviceRecords.size(), 1u);
  EXPECT_EQ(state().deviceRecords.front().requestType, 0);

  // Runs last, so the log it searches covers the whole sign-in. The tokens exist only by now.
  expectNoSecretLogged({code, kPushToken, *stored("accessToken"), *stored("refreshToken")});
}

// How long the computer stayed off between the two processes, and what the
// second start then sends.
struct Restart {
  // Becomes the last part of the test's name through the generator lambda below, and gtest allows
  // only letters, digits and underscores there.
  const char* what;
  std::chrono::milliseconds away;
  QStringList requests;
};

class SignInRestartTest : public SignInJourneyTest, public testing::WithParamInterface<Restart> {};

TEST_P(SignInRestartTest, TheNextStartFindsTheSessionAndGoesHomeWithoutSigningIn) {
  ASSERT_NO_FATAL_FAILURE(signInAs(kNumber));
  const std::optional<QString> userId = stored("userId");

  endTheProcess();
  clock.advance(GetParam().away);
  // Requests and log lines of the first sign-in are dropped, so what is checked below comes from
  // the second start alone.
  backend().clearRequests();
  log.clear();
  ASSERT_TRUE(startOn(QStringLiteral("/home")));
  // What the start sends for the session; the home page's own loads of the chats and saved accounts aside.
  const QStringList homeLoads{QStringLiteral("/api/home/chats"), QStringLiteral("/api/account/getsavedaccounts")};
  QStringList paths;
  // Paths are kept in the order they were sent, with the home page's loads filtered out, and the
  // comparison is exact: one unexpected request fails the test.
  for (const fake::RecordedRequest& request : backend().requests())
    if (!homeLoads.contains(request.path)) paths.append(request.path);
  EXPECT_EQ(paths, GetParam().requests);
  // Shows that the splash itself chose /home, since the log was emptied before this start.
  EXPECT_TRUE(log.contains(QStringLiteral("🎯 SplashScreen: Navigating to /home")));
  EXPECT_EQ(stored("userId"), userId);
}

// After one minute the access token is still valid and nothing is sent. After two hours it has
// expired, and exactly one refresh has to be enough, with no new login.
INSTANTIATE_TEST_SUITE_P(Restarts, SignInRestartTest,
                         testing::Values(Restart{"TokenStillGood", 1min, {}},
                                         Restart{
                                             "TokenExpiredMeanwhile", 2h, {QStringLiteral("/api/auth/refresh-token")}}),
                         [](const testing::TestParamInfo<Restart>& info) { return std::string(info.param.what); });

TEST_F(SignInJourneyTest, AnUnregisteredNumberSignsUpAndReachesTheCodeScreenThenHome) {
  const QString number = QStringLiteral("9876500000");
  ASSERT_TRUE(startOn(QStringLiteral("/login")));
  askForACode(number, QStringLiteral("🇮🇳 India"));
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/signup")}; }));
  EXPECT_EQ(appNavigator()->currentArguments(), (QVariantMap{{"phoneNumber", number}}));
  // Finding the number unregistered must leave no trace in the store; the number travels to the
  // form only as a route argument.
  EXPECT_EQ(writes, QStringList());

  SingupScreen* signup = shown<SingupScreen>();
  ASSERT_NE(signup, nullptr);
  EXPECT_EQ(signup->phoneField()->edit()->text(), number);
  type(signup->firstNameField()->edit(), QStringLiteral("Meera"));
  type(signup->lastNameField()->edit(), QStringLiteral("Nair"));
  type(signup->emailField()->edit(), QStringLiteral("meera.nair@example.com"));
  tap(signup->birthDateField()->edit());
  DatePicker* picker = sign_in_steps::shownDialog<DatePicker>(appNavigator());
  ASSERT_NE(picker, nullptr);
  // One date in two shapes: the field shows 21-Aug-1992, while the request body below carries
  // 1992-08-21.
  picker->calendar()->setSelectedDate(QDate(1992, 8, 21));
  tap(picker->okButton());
  ASSERT_TRUE(waitUntil([&] { return signup->birthDateField()->edit()->text() == QStringLiteral("21-Aug-1992"); }));
  tap(signup->countryCodeSelector());
  // India was picked on the login page and Australia here, so the +61 in the body and in the store
  // can come only from this form's own selector.
  sign_in_steps::tapCountry(appNavigator(), QStringLiteral("🇦🇺 Australia"), signup->countryCodeSelector());
  type(signup->passwordField()->edit(), QStringLiteral("kite-runner-7"));
  tap(signup->privacyRow()->checkBox());
  tap(signup->signUpButton());
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));

  const fake::User* user = state().users.findByMobile(number);
  // The service made this user during the sign-up. Its id is read from there and then expected in
  // the code request, the route arguments and the store.
  ASSERT_NE(user, nullptr);
  const QString userId = user->id;
  const std::vector<fake::RecordedRequest> signups = sentTo(QStringLiteral("/api/auth/signup"));
  ASSERT_EQ(signups.size(), 1u);
  EXPECT_EQ(signups[0].body,
            R"({"FirstName":"Meera","LastName":"Nair","BirthDate":"1992-08-21","Email":"meera.nair@example.com",)"
            R"("MobileNo":"9876500000","CountryCode":"+61","Password":"kite-runner-7"})");
  const std::vector<fake::RecordedRequest> codeRequests = sentTo(QStringLiteral("/api/auth/generate-otp"));
  ASSERT_EQ(codeRequests.size(), 1u);
  // Unlike the login path, this code request has no device part, and the deviceInfo argument
  // further down is an empty map to match.
  EXPECT_EQ(codeRequests[0].body, R"({"userId":")" + userId.toUtf8() + R"(","otpType":"ALL"})");
  EXPECT_EQ(writes, (QStringList{"userId", "phoneNumber", "countryCode"}));
  EXPECT_EQ(stored("countryCode"), QStringLiteral("+61"));
  EXPECT_EQ(appNavigator()->currentArguments(),
            (QVariantMap{
                {"phoneNumber", number}, {"userId", userId}, {"isFromLogin", false}, {"deviceInfo", QVariantMap()}}));

  // The code screen signs the new user in with the device fallbacks and a new device id.
  writes.clear();
  // The id is made from the test's clock, so it can be worked out beforehand. The clock must not
  // be advanced between this line and the login.
  const QString deviceId = QStringLiteral("device_") + QString::number(clock.now().toMSecsSinceEpoch());
  QString code;
  ASSERT_NO_FATAL_FAILURE(enterTheSentCode(userId, &code));
  EXPECT_EQ(onlyLoginBody(), R"({"username":"9876500000","otp":")" + code.toUtf8() +
                                 R"(","device":{"deviceName":"Unknown","deviceType":"Unknown","deviceId":")" +
                                 deviceId.toUtf8() + R"(","fcmToken":"fcm_not_available","ipAddress":"192.168.1.1"}})");
  // The new id is stored before the request, and again with the session.
  EXPECT_EQ(writes, QStringList{QStringLiteral("deviceId")} + kSessionWrites);
  // deviceId occurs twice in the writes, first and then eighth, and both have to hold the same id
  // the request carried. No push-token keys follow, because this run has no token.
  EXPECT_EQ(stored("deviceId"), deviceId);
  EXPECT_EQ(stored("deviceType"), QStringLiteral("Unknown"));
  EXPECT_EQ(stored("userFullName"), QStringLiteral("Meera Nair"));

  expectNoSecretLogged({code, QStringLiteral("kite-runner-7"), *stored("accessToken"), *stored("refreshToken")});
}
