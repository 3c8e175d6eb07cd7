// The one sign-out sequence against the fake backend: its requests in order,
// the keys it removes and keeps, the announcement, and that a failing step
// never stops the ones after it.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "api/auth_api.h"
#include "api/token_manager.h"
#include "config/app_config.h"
#include "session/sign_out.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/log_capture.h"

namespace {

const QString kRecordPath = QStringLiteral("/api/data/DeviceLoginLogout");
const QString kLogoutAllPath = QStringLiteral("/api/device/logout-all");

class SignOutTest : public ClientTest {
 protected:
  void SetUp() override {
    // sessionId is not written here, yet expectSignedOut() requires it to remain, so it must
    // already be stored once the base set-up and signIn() are done.
    ClientTest::SetUp();
    signIn();
    store->setString(QStringLiteral("deviceId"), QStringLiteral("machine-1"));
    store->setString(QStringLiteral("deviceType"), QStringLiteral("Desktop"));
    store->setString(QStringLiteral("fcm_token"), QStringLiteral("push-1"));
    store->setString(QStringLiteral("my_fcm_token"), QStringLiteral("push-1"));
  }

  // The paths the backend received, in the order it received them.
  QStringList pathsSent() {
    QStringList paths;
    for (const fake::RecordedRequest& request : backend().requests()) paths.append(request.path);
    return paths;
  }

  // Both push keys start out as "push-1", but fcm_token must go and my_fcm_token must stay, so the
  // check tells removal by key from removal by value. The last route is compared too, since a
  // sign-out has to end on the login screen.
  void expectSignedOut() {
    for (const char* key : {"accessToken", "refreshToken", "userId", "deviceId", "fcm_token"})
      EXPECT_FALSE(store->containsKey(QString::fromLatin1(key))) << key;
    for (const char* key : {"deviceType", "sessionId", "my_fcm_token"})
      EXPECT_TRUE(store->containsKey(QString::fromLatin1(key))) << key;
    EXPECT_EQ(navigator->currentRouteName(), QStringLiteral("/login"));
  }
};

}  // namespace

TEST_F(SignOutTest, RunsTheServiceCallTheLogoutRecordAndEndsTheSessionOnce) {
  // The spy is attached before the run because it counts only the signals sent after its creation.
  QSignalSpy ended(&TokenManager::instance(), &TokenManager::sessionEnded);
  LogCapture log;
  // Fractions of the size are dropped, not rounded: 1280.7 is sent as 1280, where rounding would
  // give 1281.
  const SignOut::Device device = SignOut::Device::stored(QSizeF(1280.7, 720.2));
  awaitTask(SignOut::run(device, []() -> QCoro::Task<> { co_await AuthApi::logoutFromAllDevices(); }));

  EXPECT_EQ(pathsSent(), (QStringList{kLogoutAllPath, kRecordPath}));
  const std::vector<fake::RecordedRequest> records = sentTo(kRecordPath);
  ASSERT_EQ(records.size(), 1u);
  // %7C%7C is the percent-encoded "||" that joins the stored device type to the configured client
  // id.
  EXPECT_EQ(records[0].query, "RequestType=2&DeviceClientID=machine-1&DeviceType=Desktop%7C%7C" +
                                  config::deviceClientId() + "&DeviceWidth=1280&DeviceHeight=720");
  EXPECT_EQ(ended.count(), 1);
  expectSignedOut();
  EXPECT_TRUE(log.containsInOrder(
      {QStringLiteral("🗑️ FCM token deleted"), QStringLiteral("✅ All session and user data cleared")}));
}

TEST_F(SignOutTest, WithoutAStoredDeviceTheRecordNamesAnUnknownOne) {
  // The keys are removed before Device::stored() is called, so it finds neither. The run gets no
  // service call this time, which is why the record is the one request expected.
  store->remove(QStringLiteral("deviceId"));
  store->remove(QStringLiteral("deviceType"));
  awaitTask(SignOut::run(SignOut::Device::stored(QSizeF(800, 600))));
  EXPECT_EQ(pathsSent(), QStringList{kRecordPath});
  EXPECT_EQ(sentTo(kRecordPath).front().query, "RequestType=2&DeviceClientID=Unknown&DeviceType=Unknown%7C%7C" +
                                                   config::deviceClientId() + "&DeviceWidth=800&DeviceHeight=600");
}

TEST_F(SignOutTest, AFailingStepIsLoggedAndTheNextStillRuns) {
  backend().injectFault(kRecordPath, fake::Fault::answer(500, "record store down"));
  QSignalSpy ended(&TokenManager::instance(), &TokenManager::sessionEnded);
  LogCapture log;
  // Two steps fail in one run. The service call throws after its request has gone out, so the
  // logout-all path is still received, and the record is answered with a 500.
  awaitTask(SignOut::run(SignOut::Device::stored(QSizeF(800, 600)), []() -> QCoro::Task<> {
    co_await AuthApi::logoutFromAllDevices();
    throw MessageException(QStringLiteral("service refused"));
  }));

  EXPECT_EQ(pathsSent(), (QStringList{kLogoutAllPath, kRecordPath}));
  // The record's failure has its own wording and does not use the "Sign-out step failed" line. The
  // token deletion logged after both shows that the sequence went on.
  EXPECT_TRUE(log.containsInOrder({QStringLiteral("❌ Sign-out step failed (service call): Exception: service refused"),
                                   QStringLiteral("DeviceLoginLogout Error: Exception: record store down"),
                                   QStringLiteral("🗑️ FCM token deleted")}));
  EXPECT_EQ(ended.count(), 1);
  expectSignedOut();
}
