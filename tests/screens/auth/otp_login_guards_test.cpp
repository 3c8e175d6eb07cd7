// What keeps the code login sound: one login at a time, none for a code that
// ran out, nothing stored from a broken answer, and a screen that may close
// while the login runs.
#include <gtest/gtest.h>

#include "otp_screen_fixture.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;

namespace {

// Puts the code login through repeated input, an expired code, broken answers and a screen that
// closes early, and checks what was sent and stored. These keys are the ones a login writes; a
// failed one must leave none of them behind. Delayed answers hold a login open while a test
// interferes with it. Where the screen is gone and no notice can appear, the log line is what the
// test waits for.
const QStringList kSessionKeys{QStringLiteral("isLoggedIn"),   QStringLiteral("accessToken"),
                               QStringLiteral("refreshToken"), QStringLiteral("userId"),
                               QStringLiteral("phoneNumber"),  QStringLiteral("sessionId"),
                               QStringLiteral("deviceId"),     QStringLiteral("deviceType"),
                               QStringLiteral("userFullName"), QStringLiteral("profileImage")};

class OtpLoginGuardsTest : public OtpScreenTest {
 protected:
  // Returns the names and not a yes or no, so a failed comparison prints which keys were written.
  QStringList storedSessionKeys() const {
    QStringList present;
    for (const QString& key : kSessionKeys)
      if (store->containsKey(key)) present.append(key);
    return present;
  }
};

}  // namespace

TEST_F(OtpLoginGuardsTest, RetypingTheLastCharacterWhileALoginRunsStartsNoSecondOne) {
  LogCapture log;
  openFromLogin();
  // Holds the first login open while the code is completed a second time. If it ended sooner, the
  // screen would be gone before the keys arrive.
  backend().injectFault(kLoginPath, fake::Fault::delayed(300ms));
  type(kCode);
  ASSERT_TRUE(waitUntil([this] { return loading(); }));
  // Taking away the last character and typing it again completes 731905 once more, which would
  // start a login if none were running. The click on the button tries the second way in.
  QTest::keyClick(cells(), Qt::Key_Backspace);
  QTest::keyClick(cells(), Qt::Key_5);
  card().submitButton()->click();
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == QStringLiteral("/home"); }));
  ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("DeviceLoginLogout Response: ")); }));
  // Counted only after the login and its device record are done, so a late second request would
  // have had time to show.
  EXPECT_EQ(sentTo(kLoginPath).size(), 1u);
}

TEST_F(OtpLoginGuardsTest, ACodeTypedAfterTheCountdownRanOutIsNotSent) {
  openFromLogin();
  // From tick 180 on the code has expired. Neither the sixth character nor the button may send it,
  // and both are tried before the next tick changes the screen again.
  tick(180);
  type(kCode);
  card().submitButton()->click();
  tick(1);  // the tick that offers a new code
  QTest::keyClick(cells(), Qt::Key_Backspace);
  QTest::keyClick(cells(), Qt::Key_5);
  // Gives a login started by mistake the chance to show itself before the checks that nothing
  // runs.
  QCoreApplication::processEvents();
  EXPECT_FALSE(card().submitButton()->isEnabled());
  EXPECT_FALSE(loading());
  EXPECT_TRUE(sentTo(kLoginPath).empty());
}

TEST_F(OtpLoginGuardsTest, ShortCodesAreNotSent) {
  openFromLogin();
  type("7319");
  card().submitButton()->click();
  // Read without waiting: the length is checked within the click itself, before anything could be
  // sent.
  EXPECT_EQ(notice(), QStringLiteral("Please enter complete OTP"));
  EXPECT_FALSE(loading());
  EXPECT_TRUE(backend().requests().empty());
}

TEST_F(OtpLoginGuardsTest, AnAnswerWithoutAWholeSessionStoresNothingAndFails) {
  // The first answer lacks the refresh token although its session id and name are good. The next
  // three have it as a number, empty and null, and the fifth has a number as access token. In the
  // last three both tokens are good, but the user, the name or the picture has the wrong type.
  const char* answers[] = {
      R"({"success":true,"accessToken":"a.b.c","sessionID":"s-1","user":{"fullName":"Asha Rao"}})",
      R"({"accessToken":"a.b.c","refreshToken":42})",
      R"({"accessToken":"a.b.c","refreshToken":""})",
      R"({"accessToken":"a.b.c","refreshToken":null})",
      R"({"accessToken":17,"refreshToken":"r-1"})",
      R"({"accessToken":"a.b.c","refreshToken":"r-1","user":"Asha Rao"})",
      R"({"accessToken":"a.b.c","refreshToken":"r-1","user":{"fullName":7}})",
      R"({"accessToken":"a.b.c","refreshToken":"r-1","user":{"fullName":"Asha","profileImage":[]}})",
  };
  for (const char* answer : answers) {
    backend().injectFault(kLoginPath, fake::Fault::answer(200, answer));
    LogCapture log;
    openFromLogin();
    type(kCode);
    ASSERT_TRUE(waitUntil([this] { return !notice().isEmpty(); })) << answer;
    EXPECT_EQ(notice(), QStringLiteral("Verification failed. Please try again.")) << answer;
    ASSERT_TRUE(waitForLoginToEnd());
    // The whole answer has to be checked before the first write. Storing member by member would
    // leave the access token behind when a later member turns out wrong.
    EXPECT_EQ(storedSessionKeys(), QStringList()) << answer;
    EXPECT_TRUE(
        log.anyContains(QStringLiteral("❌ OTP VERIFY ERROR => Exception: The login answer holds no complete session")))
        << answer;
    EXPECT_FALSE(log.anyContains(QStringLiteral("❌ OTP VERIFY ERROR => ") + QStringLiteral("a.b.c")));
    EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/otp")});
    // The device record belongs to a login that succeeded, so none may be sent here.
    EXPECT_TRUE(state().deviceRecords.empty());
    SnackBarMessenger::of(navigator)->clear();
  }
}

TEST_F(OtpLoginGuardsTest, TheSessionIsStoredWhenTheScreenClosedWhileTheLoginRan) {
  LogCapture log;
  openFromLogin();
  backend().injectFault(kLoginPath, fake::Fault::delayed(300ms));
  type(kCode);
  ASSERT_TRUE(waitUntil([this] { return loading(); }));
  // Takes the code screen off the stack while its request is open. The rest of the login has to
  // work without the screen: the session is still stored and the device record still sent.
  navigator->replaceAll(QStringLiteral("/login"));
  ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("DeviceLoginLogout Response: ")); }));
  EXPECT_EQ(store->getBool(QStringLiteral("isLoggedIn")), true);
  EXPECT_EQ(store->getString(QStringLiteral("userId")), userId);
  EXPECT_EQ(state().deviceRecords.size(), 1u);
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/login")});  // no move to "/home"
}

TEST_F(OtpLoginGuardsTest, AnUnrenewable401EndsOnTheLoginPageWithoutANotice) {
  LogCapture log;
  openFromLogin();
  // The status itself is 401 here, unlike a 400 whose text mentions 401. It takes the person to
  // "/login" instead of leaving the code screen open with a notice.
  backend().injectFault(kLoginPath, fake::Fault::answer(401, R"({"message":"Unauthorized"})"));
  type(kCode);
  // No notice will come, so the log line marks the end of the failed login.
  ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("❌ OTP VERIFY ERROR => ")); }));
  EXPECT_TRUE(log.contains(QStringLiteral("❌ OTP VERIFY ERROR => Exception: Session expired. Please login again.")));
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/login")});
  EXPECT_EQ(notice(), QString());  // the screen had gone: its notice is dropped
}

TEST_F(OtpLoginGuardsTest, TheScreensFailureLineMasksTheCodeAndThePushTokenAnErrorAnswerRepeats) {
  // Set before the login so that the request carries a real push token, which the error answer
  // then repeats together with the typed code.
  fakes.pushMessaging->token = QStringLiteral("push-token-42");
  backend().injectFault(kLoginPath, fake::Fault::answer(400, R"({"message":"otp 731905 with push-token-42 refused"})"));
  LogCapture log;
  openFromLogin();
  type(kCode);
  ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("❌ OTP VERIFY ERROR => ")); }));
  // Only the screen's own failure line is judged. The size is asserted before front() is read.
  const QStringList lines = log.lines().filter(QStringLiteral("❌ OTP VERIFY ERROR => "));
  ASSERT_EQ(lines.size(), 1);
  // Each secret is replaced by three stars and the rest of the answer stays readable, so the line
  // still tells what went wrong.
  EXPECT_EQ(lines.front(),
            QStringLiteral(R"(❌ OTP VERIFY ERROR => Exception: {"message":"otp *** with *** refused"})"));
  // The log line is written before the login has fully ended; waiting keeps it from running on
  // past the test.
  ASSERT_TRUE(waitForLoginToEnd());
}
