// The code login end to end: what is sent, what is stored and in which
// state, where the person lands, and how refusals and failures are told.
#include <gtest/gtest.h>

#include "api/token_manager.h"
#include "config/app_config.h"
#include "network/network_service.h"
#include "otp_screen_fixture.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;

namespace {

// Types codes into the code screen over a fake backend, then compares the request body, the
// preference store, the route stack, the log and the notice with what is expected. The sixth
// character starts the login by itself, so stored values, faults and the log capture have to be in
// place before it is typed. A login that succeeds replaces the stack with "/home" while the device
// record is still on its way, so those tests wait for both. Tests that loop over cases clear the
// notice and the faults between rounds where the next round would trip over them.
class OtpCodeLoginTest : public OtpScreenTest {
 protected:
  // The size check does not stop the test, so the vector may still be empty on the next line. An
  // empty body is returned then, and the caller's comparison fails too instead of front() being
  // read from an empty vector.
  QByteArray onlyLoginBody() {
    const std::vector<fake::RecordedRequest> sent = sentTo(kLoginPath);
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? QByteArray() : sent.front().body;
  }
  // Compares the whole stack, so "/home" lying on top of "/otp" does not count as landed.
  bool landedHome() {
    return waitUntil([this] { return navigator->routeNames() == QStringList{QStringLiteral("/home")}; });
  }
  // The device record is sent without waiting; a test ends only once it is done.
  void awaitDeviceRecord(const LogCapture& log) {
    // ASSERT_TRUE returns only from this helper: after a time-out the test is marked as failed but
    // runs on. The capture has to exist before the code is typed, or the awaited line could pass
    // unseen.
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("DeviceLoginLogout Response: ")); }));
  }
  // An empty optional equals no QString, so comparing with QString() asks for a key that is there
  // with empty text, not for a missing key.
  std::optional<QString> stored(const char* key) const { return store->getString(QString::fromLatin1(key)); }
};

}  // namespace

TEST_F(OtpCodeLoginTest, TheSixthCharacterSignsInStoresTheSessionAndReplacesTheStackWithHome) {
  LogCapture log;
  openFromLogin();
  // The device record takes its width and height from the window, so the size is set before the
  // login starts and checked again as 1280 and 720 below.
  navigator->resize(1280, 720);
  type(kCode);
  ASSERT_TRUE(landedHome());
  awaitDeviceRecord(log);

  // The body is compared byte for byte, so the order of the members counts as well as their
  // values. The literal is cut only where the machine identifier goes in.
  EXPECT_EQ(onlyLoginBody(),
            QByteArray(R"({"username":"9876543210","otp":"731905","device":{"deviceName":"test-computer",)"
                       R"("deviceType":"Desktop","deviceId":")") +
                fakes.deviceInformation->machineIdentifier.toUtf8() +
                R"(","fcmToken":"fcm_not_available","ipAddress":"192.168.7.20"}})");

  // The session the service opened, with the identity beside it.
  EXPECT_EQ(store->getBool(QStringLiteral("isLoggedIn")), true);
  const std::vector<const fake::Session*> sessions = state().sessions.activeSessionsOf(userId);
  ASSERT_EQ(sessions.size(), 1u);
  // Presents the stored access token to the fake service at the service's own time. Getting back
  // the one active session shows that the token belongs to this login, which a check for non-empty
  // text would not. A missing token turns into empty text and fails the null check.
  fake::Session* opened = state().sessions.authorize(stored("accessToken").value_or(QString()), state().nowMs());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->id, sessions.front()->id);
  EXPECT_FALSE(stored("refreshToken").value_or(QString()).isEmpty());
  EXPECT_EQ(stored("userId"), userId);
  EXPECT_EQ(stored("phoneNumber"), QStringLiteral("9876543210"));
  EXPECT_EQ(stored("sessionId"), sessions.front()->id);
  EXPECT_EQ(stored("deviceId"), fakes.deviceInformation->machineIdentifier);
  EXPECT_EQ(stored("deviceType"), QStringLiteral("Desktop"));
  EXPECT_EQ(stored("userFullName"), QStringLiteral("Asha Rao"));
  EXPECT_EQ(stored("profileImage"), QString());                   // the service has no picture: null
  EXPECT_FALSE(store->containsKey(QStringLiteral("fcm_token")));  // no token, nothing recorded

  // The login record of this device, sized like the window.
  ASSERT_EQ(state().deviceRecords.size(), 1u);
  // The reference is taken only after the size was asserted, because front() of an empty container
  // is undefined.
  const fake::DeviceRecord& record = state().deviceRecords.front();
  EXPECT_EQ(record.requestType, 0);
  EXPECT_EQ(record.deviceClientId, fakes.deviceInformation->machineIdentifier);
  // The two fields are easy to mix up: the record's deviceClientId holds the machine identifier,
  // while the configured client id travels behind "||" in the device type.
  EXPECT_EQ(record.deviceType, QStringLiteral("Desktop||") + config::deviceClientId());
  EXPECT_EQ(record.width, 1280);
  EXPECT_EQ(record.height, 720);

  EXPECT_TRUE(log.containsInOrder(
      {QStringLiteral("📱 OTP Verification for user: ") + userId, QStringLiteral("📱 FCM Token present: false"),
       QStringLiteral("📱 Device ID: ") + fakes.deviceInformation->machineIdentifier,
       QStringLiteral("✅ Login successful"),
       QStringLiteral("ℹ️ Firebase messaging handler initialization bypassed on Windows")}));
  // Neither the typed code nor either token may turn up in any log line, not even as part of one.
  for (const QString& secret : {QString::fromLatin1(kCode), *stored("accessToken"), *stored("refreshToken")})
    EXPECT_FALSE(log.anyContains(secret)) << secret.toStdString();
}

TEST_F(OtpCodeLoginTest, TheStoredSessionSurvivesARestartWithoutSigningInAgain) {
  LogCapture log;
  openFromLogin();
  type(kCode);
  ASSERT_TRUE(landedHome());
  awaitDeviceRecord(log);
  // Drops the login's own requests, so that the emptiness check below counts only what the startup
  // after the reopening sends.
  backend().clearRequests();

  // The fixture's store is replaced by the reopened one, which has to hold the session for the
  // startup check to succeed.
  store = awaitTask(PreferenceStore::reopenForTesting());
  EXPECT_TRUE(awaitTask(TokenManager::instance().autoRefreshTokenOnStartup()));
  EXPECT_TRUE(backend().requests().empty());  // the access token is still good: no renewal
}

TEST_F(OtpCodeLoginTest, AfterSignUpTheDeviceFallsBackAndANewIdIsStoredBeforeTheRequest) {
  LogCapture log;
  open({});
  // The new id is "device_" followed by the clock's milliseconds. The clock must not be advanced
  // between this reading and the sixth character, or the expected id would differ from the stored
  // one.
  const qint64 nowMs = clock.now().toMSecsSinceEpoch();
  // The delay keeps the request open long enough to see the loading state and the id stored during
  // it. Without it the answer could arrive first, and the order would go unproven.
  backend().injectFault(kLoginPath, fake::Fault::delayed(200ms));
  type(kCode);
  const QString generated = QStringLiteral("device_") + QString::number(nowMs);
  ASSERT_TRUE(waitUntil([this] { return loading(); }));
  EXPECT_EQ(stored("deviceId"), generated);  // already while the request runs
  ASSERT_TRUE(landedHome());
  awaitDeviceRecord(log);

  EXPECT_EQ(onlyLoginBody(), QByteArray(R"({"username":"9876543210","otp":"731905","device":{"deviceName":"Unknown",)"
                                        R"("deviceType":"Unknown","deviceId":")") +
                                 generated.toUtf8() +
                                 R"(","fcmToken":"fcm_not_available","ipAddress":"192.168.1.1"}})");
  EXPECT_EQ(stored("deviceId"), generated);
  EXPECT_EQ(stored("deviceType"), QStringLiteral("Unknown"));
  EXPECT_EQ(state().deviceRecords.front().deviceType, QStringLiteral("Unknown||") + config::deviceClientId());
}

TEST_F(OtpCodeLoginTest, AfterSignUpAStoredDeviceIdIsUsedAgain) {
  LogCapture log;
  // An id other than the one the clock would give, so finding it in the request shows that it was
  // reused and not generated again.
  store->setString(QStringLiteral("deviceId"), QStringLiteral("device_1700000000000"));
  open({});
  type(kCode);
  ASSERT_TRUE(landedHome());
  awaitDeviceRecord(log);
  EXPECT_TRUE(onlyLoginBody().contains(R"("deviceId":"device_1700000000000")"));
  EXPECT_TRUE(log.contains(QStringLiteral("📱 Device ID: device_1700000000000")));
}

TEST_F(OtpCodeLoginTest, TheSessionIdIsStoredAsTextFromEitherSpellingAndLeftAloneWithoutOne) {
  struct Case {
    const char* ids;  // the members that carry the session id in the answer
    std::optional<QString> stored;
  };
  // "sessionID" wins when both spellings are there, and a null one gives way to "sessionId". The
  // number 12345678901 does not fit into 32 bits, so it also shows that the id reaches its text
  // form without being cut. With no id in the answer the earlier value stays.
  const Case cases[] = {
      {R"("sessionID":12345678901,"sessionId":"other")", QStringLiteral("12345678901")},
      {R"("sessionId":"s-77")", QStringLiteral("s-77")},
      {R"("sessionID":null,"sessionId":"s-78")", QStringLiteral("s-78")},
      {"", QStringLiteral("kept-from-before")},
  };
  for (const Case& c : cases) {
    // Set again in each round, because the round before has overwritten it and the last case needs
    // the old value to find it kept.
    store->setString(QStringLiteral("sessionId"), QStringLiteral("kept-from-before"));
    QByteArray answer = R"({"success":true,"accessToken":"a.b.c","refreshToken":"r-1")";
    // The comma is added only with ids behind it, since a trailing comma would make the JSON
    // invalid. The second case becomes
    // {"success":true,"accessToken":"a.b.c","refreshToken":"r-1","sessionId":"s-77"}.
    if (*c.ids) answer += QByteArray(",") + c.ids;
    backend().injectFault(kLoginPath, fake::Fault::answer(200, answer + "}"));
    LogCapture log;
    openFromLogin();
    type(kCode);
    ASSERT_TRUE(landedHome()) << c.ids;
    awaitDeviceRecord(log);
    EXPECT_EQ(stored("sessionId"), c.stored) << c.ids;
    // Without "user" neither name nor picture is written.
    EXPECT_FALSE(store->containsKey(QStringLiteral("userFullName"))) << c.ids;
  }
}

TEST_F(OtpCodeLoginTest, ARefusedCodeTellsWhyStoresNothingAndKeepsTheCodeAndTheCountdown) {
  struct Case {
    QByteArray answer;  // none: the service's own refusal of a wrong code
    const char* typed;
    QString shown;
  };
  // The service's message is shown when there is one, otherwise "Invalid OTP". The last answer is
  // valid JSON but a bare string, so it has no members to read and takes the same fallback.
  const Case cases[] = {
      {{}, "111111", QStringLiteral("Invalid OTP")},
      {R"({"success":false,"message":"OTP expired, request a new one"})", kCode,
       QStringLiteral("OTP expired, request a new one")},
      {R"({"success":false})", kCode, QStringLiteral("Invalid OTP")},
      {R"("plain text")", kCode, QStringLiteral("Invalid OTP")},
  };
  for (const Case& c : cases) {
    // Without a canned answer the typed 111111 reaches the fake service, which refuses it by
    // itself.
    if (!c.answer.isEmpty()) backend().injectFault(kLoginPath, fake::Fault::answer(200, c.answer));
    openFromLogin();
    tick(10);
    type(c.typed);
    ASSERT_TRUE(waitUntil([this] { return !notice().isEmpty(); })) << c.answer.constData();
    EXPECT_EQ(notice(), c.shown);
    // The notice may appear before the loading state ends, so the cells and the button are checked
    // only after the login is over.
    ASSERT_TRUE(waitForLoginToEnd());
    EXPECT_EQ(cells()->text(), QString::fromLatin1(c.typed));
    EXPECT_TRUE(card().submitButton()->isEnabled());
    // One more tick after the refusal shows that the countdown still runs: 10 + 1 ticks leave 180
    // - 11 = 169 seconds, which is 02:49.
    tick(1);
    EXPECT_EQ(card().countdownLabel()->text(), QStringLiteral("Resend OTP in 02:49"));
    EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/otp")});
    EXPECT_FALSE(store->containsKey(QStringLiteral("isLoggedIn")));
    EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken")));
    // The next round waits for a notice that is not empty; an old one left standing would end that
    // wait at once.
    SnackBarMessenger::of(navigator)->clear();
  }
}

TEST_F(OtpCodeLoginTest, ThrownFailuresAreLoggedAndToldByTheWordsTheyContain) {
  struct Case {
    const char* what;
    // Run inside the loop, not while the table is built, so each fault is in place only for its
    // own round.
    std::function<void()> arrange;
    QString shown;
  };
  // Status and body are captured by value because the returned function runs after this call has
  // ended.
  const auto answer = [this](int status, QByteArray body) {
    return [this, status, body] { backend().injectFault(kLoginPath, fake::Fault::answer(status, body)); };
  };
  // The words decide, not the status: a 400 whose text holds 401 tells of an expired session. 401
  // is looked for before 500, so "500 then 401" gives the session message although 500 stands
  // first in the text.
  const Case cases[] = {
      {"a text with 401", answer(400, "upstream refused with 401"),
       QStringLiteral("Session expired. Please login again.")},
      {"401 and 500", answer(400, "500 then 401"), QStringLiteral("Session expired. Please login again.")},
      {"a text with Session expired", answer(400, "Session expired for this device"),
       QStringLiteral("Session expired. Please login again.")},
      {"a text with 500", answer(500, R"({"status":500,"title":"Internal Server Error"})"),
       QStringLiteral("Server error or invalid Otp. Please try again later.")},
      {"a dropped connection", [this] { backend().injectFault(kLoginPath, fake::Fault::dropConnection().always()); },
       QStringLiteral("No internet connection")},
      {"offline",
       [this] {
         // The report reaches the network service with some delay, so the case waits until the
         // service counts as offline. Otherwise the login could still go out.
         fakes.connectivity->report({platform::ConnectionKind::None});
         ASSERT_TRUE(waitUntil([] { return !NetworkService::to()->isConnected(); }));
       },
       QStringLiteral("No internet connection")},
      {"a time-out", answer(504, "TimeoutException after 30 seconds"),
       QStringLiteral("Request timeout. Please try again.")},
      {"anything else", answer(400, R"({"message":"Bad request"})"),
       QStringLiteral("Verification failed. Please try again.")},
  };
  for (const Case& c : cases) {
    c.arrange();
    LogCapture log;
    openFromLogin();
    type(kCode);
    ASSERT_TRUE(waitUntil([this] { return !notice().isEmpty(); })) << c.what;
    EXPECT_EQ(notice(), c.shown) << c.what;
    EXPECT_TRUE(log.anyContains(QStringLiteral("❌ OTP VERIFY ERROR => "))) << c.what;
    ASSERT_TRUE(waitForLoginToEnd());
    EXPECT_FALSE(store->containsKey(QStringLiteral("isLoggedIn"))) << c.what;
    // The dropped connection is set to repeat and would also break the cases after it.
    backend().clearFaults();
    // Reported after every case, although only one went offline, so that each round starts
    // connected.
    fakes.connectivity->report({platform::ConnectionKind::Wifi});
    ASSERT_TRUE(waitUntil([] { return NetworkService::to()->isConnected(); }));
    SnackBarMessenger::of(navigator)->clear();
  }
}

TEST_F(OtpCodeLoginTest, EnterInTheCellsSubmitsAsSubmitDoes) {
  LogCapture log;
  openFromLogin();
  tick(1);
  // Fewer than six: Enter says what Submit says, and sends nothing.
  type("7319");
  // Qt has two codes for this key: Key_Return is the main one and Key_Enter the one on the number
  // pad. Both are used in this test.
  QTest::keyClick(cells(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([this] { return !notice().isEmpty(); }));
  EXPECT_EQ(notice(), QStringLiteral("Please enter complete OTP"));
  EXPECT_TRUE(sentTo(kLoginPath).empty());
  SnackBarMessenger::of(navigator)->clear();
  // A refused code stays in the cells; Enter sends it again.
  backend().injectFault(kLoginPath, fake::Fault::answer(200, R"({"success":false})"));
  // Completes 7319 to 731905, so this login starts from typing alone and meets the refusal set up
  // above.
  type("05");
  ASSERT_TRUE(waitUntil([this] { return sentTo(kLoginPath).size() == 1; }));
  ASSERT_TRUE(waitForLoginToEnd());
  SnackBarMessenger::of(navigator)->clear();
  // No character changes here, so only the key can start this second login. The refusal is used
  // up, and the service accepts the same code.
  QTest::keyClick(cells(), Qt::Key_Enter);
  ASSERT_TRUE(waitUntil([this] { return navigator->routeNames() == QStringList{QStringLiteral("/home")}; }));
  // One refused login and one sent by Enter; the short code added none.
  EXPECT_EQ(sentTo(kLoginPath).size(), 2u);
  ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("DeviceLoginLogout Response: ")); }));
}
