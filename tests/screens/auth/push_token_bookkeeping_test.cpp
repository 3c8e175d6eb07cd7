// The push token at sign-in: where it comes from, with its fallbacks, and
// what is recorded for this computer and user.
#include <gtest/gtest.h>

#include "config/app_config.h"
#include "otp_screen_fixture.h"
#include "platform/preferences.h"
#include "session/push_token_bookkeeping.h"
#include "support/log_capture.h"

namespace {

// Checks where the push token comes from before a sign-in and what is written to the preference
// store after one. One fixture calls the bookkeeping functions directly and steers them through
// the store, the fake push platform and a manual clock. The other drives the code screen through a
// whole sign-in and then reads the login request, the store and the log. Both look at the same
// store keys, among them the JSON list of device records. A log capture has to exist before the
// action whose lines it is asked about.
const QString kStoredToken = QStringLiteral("tok-stored-41f7");
const QString kLiveToken = QStringLiteral("tok-live-93ac");
const QString kList = QStringLiteral("all_device_fcm_tokens");

class PushTokenTest : public ClientTest {
 protected:
  // Waits until the push app exists. Without it obtainToken() gives up before it asks the platform
  // or the store, so tests of those later steps call this first.
  void startPushCore() { awaitTask(fakes.pushMessaging->initializeApp(config::pushOptions())); }
  std::optional<QString> obtain() { return awaitTask(PushTokenBookkeeping::obtainToken()); }
  // A missing key reads as an empty string, so a comparison with expected JSON fails with a
  // readable message instead of touching an empty optional.
  QString list() const { return store->getString(kList).value_or(QString()); }
  // The expected record is spelled out as text because the tests compare the stored string
  // exactly, member order included. Values are inserted without JSON escaping, so they must hold
  // no quotes or backslashes.
  static QString record(const char* user, const char* device, const char* name, const QString& token,
                        const char* time = "2025-03-14T09:26:53.589") {
    return QStringLiteral(R"({"userId":"%1","deviceId":"%2","deviceName":"%3","fcmToken":"%4","timestamp":"%5"})")
        .arg(QLatin1String(user), QLatin1String(device), QLatin1String(name), token, QLatin1String(time));
  }

  // Starts at the instant record() uses as its default time, so a record written before the clock
  // is advanced matches without naming a time.
  ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 589))};
};

}  // namespace

TEST_F(PushTokenTest, TheTokenComesFromThePlatformOrAfterItsFailureFromTheStore) {
  struct Case {
    const char* what;
    bool pushApp;
    std::optional<QString> platformToken;  // none: the request fails
    std::optional<QString> stored;
    // What obtainToken() must return; nullopt means that the sign-in has no token to send.
    std::optional<QString> obtained;
    // Empty when the row expects no particular line; the check that no token is logged still runs
    // for it.
    QString logged;
  };
  // The first row has both a platform token and a stored one and still gets nothing: the store
  // stands in for a failed request, not for a missing push app. The last row gives just the start
  // of its line, since the error's own text follows it.
  const Case cases[] = {
      {"no push app", false, kLiveToken, kStoredToken, std::nullopt,
       QStringLiteral("⚠️ Firebase not initialized, skipping FCM token...")},
      {"the platform's token", true, kLiveToken, kStoredToken, kLiveToken, {}},
      {"the request fails", true, std::nullopt, kStoredToken, kStoredToken, QStringLiteral("📱 Using saved FCM token")},
      {"nothing to fall back on", true, std::nullopt, std::nullopt, std::nullopt,
       QStringLiteral("⚠️ Error getting FCM token: ")},
  };
  for (const Case& c : cases) {
    // The cases without a push app come first: once created, the app stays.
    if (c.pushApp && !fakes.pushMessaging->defaultAppOptions()) startPushCore();
    fakes.pushMessaging->token = c.platformToken;
    // The store outlives a row. Without this removal the last row would find the token the third
    // row stored and would not test the empty fallback.
    store->remove(QStringLiteral("fcm_token"));
    if (c.stored) store->setString(QStringLiteral("fcm_token"), *c.stored);
    // A new capture for each row, so a line logged by an earlier row can't satisfy this one.
    LogCapture log;
    EXPECT_EQ(obtain(), c.obtained) << c.what;
    if (!c.logged.isEmpty()) {
      EXPECT_TRUE(log.anyContains(c.logged)) << c.what;
    }
    EXPECT_FALSE(log.anyContains(kStoredToken) || log.anyContains(kLiveToken)) << c.what;
  }
}

TEST_F(PushTokenTest, AStoreThatCannotBeReadGivesNoToken) {
  startPushCore();
  // With no preferences open, reading the saved token fails. The failure must end as a logged line
  // and an empty result, not as an exception out of the awaited task.
  preferences = nullptr;
  LogCapture log;
  EXPECT_EQ(obtain(), std::nullopt);
  EXPECT_TRUE(log.anyContains(QStringLiteral("❌ Error reading saved FCM token: ")));
}

TEST_F(PushTokenTest, RecordingWritesEveryKeyAndOneRecordPerDevice) {
  LogCapture log;
  PushTokenBookkeeping::recordToken(QStringLiteral("dev-1"), kLiveToken, QStringLiteral("u-1"), QStringLiteral("Desk"));
  // One recording writes the same token under four keys: by device, by user and device, and under
  // two fixed names.
  for (const char* key : {"fcm_token_device_dev-1", "fcm_token_u-1_dev-1", "fcm_token", "my_fcm_token"})
    EXPECT_EQ(store->getString(QString::fromLatin1(key)), kLiveToken) << key;
  EXPECT_EQ(list(), QLatin1Char('[') + record("u-1", "dev-1", "Desk", kLiveToken) + QLatin1Char(']'));
  // Compares the whole log, so an additional line would fail here too.
  EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("✅ Total devices with FCM tokens: 1"),
                                      QStringLiteral("   📱 Device: dev-1 (Desk), user: u-1")}));

  // A second user on the same computer replaces the device's record; the first user's key stays.
  clock.advance(std::chrono::minutes(5));
  const QString second = QStringLiteral("tok-second-77d2");
  PushTokenBookkeeping::recordToken(QStringLiteral("dev-1"), second, QStringLiteral("u-2"), QStringLiteral("Desk"));
  // Five minutes after 09:26:53.589 the record carries 09:31:53.589. The list still has one entry
  // because records are matched by device, not by user.
  EXPECT_EQ(list(),
            QLatin1Char('[') + record("u-2", "dev-1", "Desk", second, "2025-03-14T09:31:53.589") + QLatin1Char(']'));
  // Keys made of user and device exist side by side, so u-1 keeps the first token while the key
  // made of the device alone, checked below, moves on to the second.
  EXPECT_EQ(store->getString(QStringLiteral("fcm_token_u-1_dev-1")), kLiveToken);
  EXPECT_EQ(store->getString(QStringLiteral("fcm_token_u-2_dev-1")), second);
  EXPECT_EQ(store->getString(QStringLiteral("fcm_token_device_dev-1")), second);
  EXPECT_FALSE(log.anyContains(kLiveToken) || log.anyContains(second));
}

TEST_F(PushTokenTest, OtherDevicesKeepTheirRecordsInTheirMemberOrderAndTheNewRecordStandsLast) {
  // dev-1 stands first in the stored list and dev-0 second, with its members in an unusual order
  // and one member the bookkeeping does not write itself.
  store->setString(kList, QStringLiteral(R"([{"deviceId":"dev-1","fcmToken":"old","userId":"u-1"},)"
                                         R"({"timestamp":"t","userId":"u-9","deviceId":"dev-0","deviceName":"Lap",)"
                                         R"("fcmToken":"tok-0","extra":1}])"));
  PushTokenBookkeeping::recordToken(QStringLiteral("dev-1"), kLiveToken, QStringLiteral("u-1"), QStringLiteral("Desk"));
  // The old dev-1 entry is dropped and its replacement appended, which leaves dev-0 first. dev-0
  // keeps its values but is written with userId first and timestamp fifth, and its unknown member
  // "extra" follows at the end.
  EXPECT_EQ(list(), QStringLiteral(R"([{"userId":"u-9","deviceId":"dev-0","deviceName":"Lap","fcmToken":"tok-0",)"
                                   R"("timestamp":"t","extra":1},)") +
                        record("u-1", "dev-1", "Desk", kLiveToken) + QLatin1Char(']'));
}

TEST_F(PushTokenTest, AStoredListThatIsNoListOfRecordsIsReplaced) {
  // The texts are unusable in different ways: no JSON, an object instead of a list, a list of
  // numbers, a list with one good record and one string, and null.
  for (const char* stored : {"not json", "{}", "[1,2]", R"([{"deviceId":"dev-0"},"x"])", "null"}) {
    store->setString(kList, QString::fromLatin1(stored));
    PushTokenBookkeeping::recordToken(QStringLiteral("dev-1"), kLiveToken, QStringLiteral("u-1"),
                                      QStringLiteral("Desk"));
    // For the mixed list this means that the good dev-0 record goes as well: one bad element
    // discards the list as a whole.
    EXPECT_EQ(list(), QLatin1Char('[') + record("u-1", "dev-1", "Desk", kLiveToken) + QLatin1Char(']')) << stored;
  }
}

TEST_F(PushTokenTest, AFailingRecordingIsLoggedAndRaisesNothing) {
  preferences = nullptr;
  LogCapture log;
  // Called without a guard, so an exception that escaped would fail the test.
  PushTokenBookkeeping::recordToken(QStringLiteral("dev-1"), kLiveToken, QStringLiteral("u-1"), QStringLiteral("Desk"));
  EXPECT_EQ(
      log.lines(),
      QStringList{QStringLiteral("❌ Error saving FCM token for device: Exception: The preference store is not open")});
}

// --- at sign-in

namespace {

class PushTokenSignInTest : public OtpScreenTest {
 protected:
  // `log` listens from before the sign-in (only one capture hears the log at a time).
  bool signInFromLogin(const LogCapture& log) {
    // The screen is opened here and not in SetUp(), so a test can set the platform's token and
    // fill the store before the sign-in reads them.
    openFromLogin();
    type(kCode);
    // Reaching "/home" is not the end: the device login is still reported to the backend. The
    // second wait lets that answer arrive before the test goes on, and is skipped if the first one
    // times out.
    return waitUntil([this] { return navigator->currentRouteName() == QStringLiteral("/home"); }) &&
           waitUntil([&] { return log.anyContains(QStringLiteral("DeviceLoginLogout Response: ")); });
  }
  QByteArray loginBody() {
    const std::vector<fake::RecordedRequest> sent = sentTo(QStringLiteral("/api/auth/login/otp"));
    // The latest login request counts. With none sent the body is empty, so the caller's
    // contains() fails instead of back() being called on an empty vector.
    return sent.empty() ? QByteArray() : sent.back().body;
  }
  QString machineId() const { return fakes.deviceInformation->machineIdentifier; }
};

class PushTokenWithoutPushAppTest : public PushTokenSignInTest {
 protected:
  // Set in the constructor because googletest runs it before SetUp(), where the flag is read.
  PushTokenWithoutPushAppTest() { startsPushCore = false; }
};

}  // namespace

TEST_F(PushTokenSignInTest, ThePlatformsTokenIsSentAndRecordedButNeverLogged) {
  fakes.pushMessaging->token = kLiveToken;
  LogCapture log;
  ASSERT_TRUE(signInFromLogin(log));
  // The closing quote is part of the match, so a longer value that merely begins with the token
  // would not pass.
  EXPECT_TRUE(loginBody().contains(QByteArray(R"("fcmToken":")") + kLiveToken.toUtf8() + '"'));
  EXPECT_TRUE(log.contains(QStringLiteral("📱 FCM Token present: true")));
  EXPECT_EQ(store->getString(QStringLiteral("fcm_token_device_") + machineId()), kLiveToken);
  EXPECT_EQ(store->getString(QStringLiteral("fcm_token_") + userId + QLatin1Char('_') + machineId()), kLiveToken);
  EXPECT_EQ(store->getString(QStringLiteral("my_fcm_token")), kLiveToken);
  EXPECT_TRUE(store->getString(kList).value_or(QString()).contains(QStringLiteral(R"("deviceName":"test-computer")")));
  // The order shows that the token is recorded before the sign-in is reported as successful.
  EXPECT_TRUE(log.containsInOrder(
      {QStringLiteral("✅ Total devices with FCM tokens: 1"), QStringLiteral("✅ Login successful")}));
  EXPECT_FALSE(log.anyContains(kLiveToken));
}

TEST_F(PushTokenSignInTest, AFailingTokenRequestSendsTheStoredTokenAndRecordsItAgain) {
  store->setString(QStringLiteral("fcm_token"), kStoredToken);
  // The old record has a 2024 timestamp. Finding the manual clock's time in it afterwards proves
  // that it was written again, since the user, device and token stay the same.
  store->setString(kList, QStringLiteral(R"([{"userId":"%1","deviceId":"%2","deviceName":"test-computer",)"
                                         R"("fcmToken":"%3","timestamp":"2024-01-01T08:00:00.000"}])")
                              .arg(userId, machineId(), kStoredToken));
  LogCapture log;
  ASSERT_TRUE(signInFromLogin(log));
  EXPECT_TRUE(loginBody().contains(QByteArray(R"("fcmToken":")") + kStoredToken.toUtf8() + '"'));
  EXPECT_EQ(store->getString(kList),
            QStringLiteral(R"([{"userId":"%1","deviceId":"%2","deviceName":"test-computer","fcmToken":"%3",)"
                           R"("timestamp":"2025-03-14T09:26:53.589"}])")
                .arg(userId, machineId(), kStoredToken));
}

TEST_F(PushTokenWithoutPushAppTest, WithoutAPushAppNoTokenIsSentAndNothingIsRecorded) {
  store->setString(QStringLiteral("fcm_token"), kStoredToken);
  store->setString(QStringLiteral("my_fcm_token"), QStringLiteral("tok-kept"));
  LogCapture log;
  ASSERT_TRUE(signInFromLogin(log));
  // A fixed text fills the token's place in the request, even though the store holds a token from
  // earlier.
  EXPECT_TRUE(loginBody().contains(R"("fcmToken":"fcm_not_available")"));
  EXPECT_EQ(store->getString(QStringLiteral("fcm_token")), kStoredToken);
  EXPECT_EQ(store->getString(QStringLiteral("my_fcm_token")), QStringLiteral("tok-kept"));
  // Tests for the key itself, since even an empty list written here would count as a recording.
  EXPECT_FALSE(store->containsKey(kList));
  EXPECT_FALSE(store->containsKey(QStringLiteral("fcm_token_device_") + machineId()));
}
