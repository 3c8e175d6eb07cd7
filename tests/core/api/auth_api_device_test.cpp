// The device login and logout record, the device list and the device logouts
// against the fake backend.
#include <cmath>

#include "api/auth_api.h"
#include "auth_api_account_fixture.h"
#include "platform/preference_store.h"
#include "session/device_record.h"
#include "support/log_capture.h"

namespace {

using namespace account_tests;
using fake::Fault;

// --- the device login and logout record

TEST_F(AuthApiAccountTest, DeviceRecordSendsTheEncodedQueryWithoutTokenAndTruncatedSize) {
  // The sign-in comes first so that a token exists when the record is sent; the `false` expected
  // in `sentOnce` then shows that the call leaves it out by itself. The log capture starts after
  // it, so the first captured line belongs to the record.
  signIn();
  LogCapture log;
  const QString joined = device_record::typeWithClientId(QStringLiteral("Windows"));
  EXPECT_EQ(joined, "Windows||" + config::deviceClientId());
  // The height goes before the width in the arguments, while the query names the width first.
  // Fractions are cut, not rounded: 1280.7 becomes 1280 and 720.2 becomes 720.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("machine-1"), joined, 0, 720.2, 1280.7));
  // Each `|` of the joined type must appear as `%7C`, so the separator `||` reads `%7C%7C` on the
  // wire. The logged URL is compared with this same encoded text.
  const QString query = "RequestType=0&DeviceClientID=machine-1&DeviceType=Windows%7C%7C" + config::deviceClientId() +
                        "&DeviceWidth=1280&DeviceHeight=720";
  sentOnce(QStringLiteral("/api/data/DeviceLoginLogout"), {"GET", query, false});
  EXPECT_EQ(log.lines().value(0), "DeviceLoginLogout API Call: " + base() + "/api/data/DeviceLoginLogout?" + query);
  EXPECT_TRUE(log.contains(
      QStringLiteral(R"(DeviceLoginLogout Response: {"message":"Device activity recorded","success":true})")));
  ASSERT_EQ(state().deviceRecords.size(), 1u);
  EXPECT_EQ(state().deviceRecords[0].deviceType, joined);
  EXPECT_EQ(state().deviceRecords[0].width, 1280);
  EXPECT_EQ(state().deviceRecords[0].height, 720);

  // Sizes that fit no integer are sent as 0: here the height is NAN and the width 1e300. The id
  // holds `&`, `=` and a space, which would split or alter the query if they went out unencoded.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("a&b=c d"), QStringLiteral("My PC"), 2, NAN, 1e300));
  EXPECT_EQ(sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).back().query,
            "RequestType=2&DeviceClientID=a%26b%3Dc+d&DeviceType=My+PC&DeviceWidth=0&DeviceHeight=0");
  // The fake backend decodes the query back to the original id, so the encoding loses nothing.
  EXPECT_EQ(state().deviceRecords.back().deviceClientId, QStringLiteral("a&b=c d"));
}

TEST_F(AuthApiAccountTest, DeviceRecordSendsTheTypeItIsGivenAsItIs) {
  // The type already carries a client id other than the configured one. It must arrive unchanged,
  // neither replaced nor joined a second time; the joining is left to the caller through
  // `device_record::typeWithClientId`.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("d1"), QStringLiteral("Desktop||OtherClient"), 2, 600, 800));
  EXPECT_EQ(sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).back().query,
            QStringLiteral("RequestType=2&DeviceClientID=d1&DeviceType=Desktop%7C%7COtherClient&DeviceWidth=800&"
                           "DeviceHeight=600"));
  EXPECT_EQ(state().deviceRecords.back().deviceType, QStringLiteral("Desktop||OtherClient"));
}

TEST_F(AuthApiAccountTest, DeviceRecordLogsEveryFailureAndCompletes) {
  backend().injectFault(QStringLiteral("/api/data/DeviceLoginLogout"), Fault::answer(500, "record store down"));
  LogCapture log;
  // The wait returns normally although the backend answers 500; the failure shows up only as a log
  // line, with the plain answer body as its message.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("machine-1"), QStringLiteral("Windows"), 2, 600, 800));
  EXPECT_TRUE(log.contains(QStringLiteral("DeviceLoginLogout Error: Exception: record store down")));

  goOffline();
  // Without this clearing, lines from the first failure would still be in the capture during the
  // offline check.
  log.clear();
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("machine-1"), QStringLiteral("Windows"), 2, 600, 800));
  EXPECT_TRUE(log.contains(QStringLiteral("DeviceLoginLogout Error: Exception: No internet connection")));
  // The one request is that of the 500 answer; the offline attempt never reached the backend.
  EXPECT_EQ(sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).size(), 1u);
}

// --- the device list

class DeviceListTest : public AuthApiAccountTest {
 protected:
  // Gives one user three sessions: the test's own, a laptop and a phone. The tests rely on this
  // order, since they take the laptop as the device at index 1 of the list. The phone has an empty
  // `fcmToken`.
  void SetUp() override {
    AuthApiAccountTest::SetUp();
    userId = signIn();
    // Must be read right after the sign-in, because a later test removes and overwrites this
    // stored value.
    ownSessionId = store->getString(QStringLiteral("sessionId")).value_or(QString());
    laptopSessionId =
        state().signIn(userId, {"laptop-7", "Laptop", "Windows", "XPS", "10.0.0.2", "fcm-secret-laptop"}).sessionId;
    phoneSessionId = state().signIn(userId, {"phone-3", "Phone", "Android", "Pixel", "10.0.0.3", ""}).sessionId;
  }

  // The session ids of the devices marked as this computer's.
  QStringList currentSessions(const QList<DeviceModel>& devices) {
    // Keeps the order of the device list, so expected lists must name the sessions in that order
    // too.
    QStringList marked;
    for (const DeviceModel& device : devices)
      if (device.isCurrentDevice) marked.append(device.sessionId);
    return marked;
  }

  QString userId;
  QString ownSessionId;
  QString laptopSessionId;
  QString phoneSessionId;
};

TEST_F(DeviceListTest, DevicesAreMarkedByTheStoredSessionIdOrDeviceId) {
  struct Case {
    // An empty optional means that the key is absent from the store, which differs from a stored
    // id that matches no device.
    std::optional<QString> storedSessionId;
    std::optional<QString> storedDeviceId;
    QStringList marked;
  };
  // Either match is enough to mark a device. In the fourth case the stored session is the laptop's
  // and the stored device id is the phone's, so both are marked.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {ownSessionId, std::nullopt, {ownSessionId}},
      {std::nullopt, "laptop-7", {laptopSessionId}},
      {laptopSessionId, "phone-3", {laptopSessionId, phoneSessionId}},
      {"no-such-session", "no-such-device", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedSessionId.value_or("-").toStdString() + " " + c.storedDeviceId.value_or("-").toStdString());
    // Both keys are removed first, otherwise a case with an absent value would still see the
    // sign-in's value or that of the case before.
    store->remove(QStringLiteral("sessionId"));
    store->remove(QStringLiteral("deviceId"));
    if (c.storedSessionId) store->setString(QStringLiteral("sessionId"), *c.storedSessionId);
    if (c.storedDeviceId) store->setString(QStringLiteral("deviceId"), *c.storedDeviceId);
    const QList<DeviceModel> devices = awaitTask(AuthApi::getDeviceList());
    // Stops the test here if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[1].deviceName, QStringLiteral("Laptop"));
    EXPECT_EQ(devices[1].fcmToken, QStringLiteral("fcm-secret-laptop"));
    EXPECT_EQ(currentSessions(devices), c.marked);
    // Drops the requests recorded so far, so that the single call after the loop can be checked
    // with `sentOnce`.
    backend().clearRequests();
  }
  awaitTask(AuthApi::getDeviceList());
  sentOnce(QStringLiteral("/api/device/list"), {"GET", "", true});
}

TEST_F(DeviceListTest, OnlyTheOutlineOfTheAnswerIsLogged) {
  LogCapture log;
  awaitTask(AuthApi::getDeviceList());
  EXPECT_EQ(log.lines().value(0), QStringLiteral("AuthApi: Fetching device list"));
  EXPECT_TRUE(log.contains(QStringLiteral("Device list response: success true, data 3 entries")));
  // The token does reach the caller in the returned devices, but neither it nor a session id may
  // appear in any log line.
  EXPECT_FALSE(log.anyContains(QStringLiteral("fcm-secret-laptop")));
  EXPECT_FALSE(log.anyContains(laptopSessionId));
}

TEST_F(DeviceListTest, AnswerShapesGiveTheDevicesTheyHold) {
  struct Case {
    QByteArray answer;
    QStringList deviceNames;
  };
  // A lone object under `data` counts as a list of one, and an empty object still gives a device,
  // with a fallback name. `success` must be present and true: a false or missing flag gives an
  // empty list even when `data` holds devices. Other shapes, such as a bare array or plain text,
  // also give an empty list without raising.
  const Case cases[] = {
      {R"({"success":true,"data":{"deviceName":"Only","sessionID":1}})", {"Only"}},
      {R"({"success":true,"data":[{"deviceName":"A"},{}]})", {"A", "Unknown Device"}},
      {R"({"success":false,"data":[{"deviceName":"A"}]})", {}},
      {R"({"data":[{"deviceName":"A"}]})", {}},
      {R"({"success":true,"data":"none"})", {}},
      {R"({"success":true})", {}},
      {R"([{"deviceName":"A"}])", {}},
      {"plain text", {}},
  };
  for (const Case& c : cases) {
    backend().injectFault(QStringLiteral("/api/device/list"), Fault::answer(200, c.answer));
    QStringList names;
    for (const DeviceModel& device : awaitTask(AuthApi::getDeviceList())) names.append(device.deviceName);
    EXPECT_EQ(names, c.deviceNames) << c.answer.toStdString();
  }

  // A wrong element inside the list fails the whole call, unlike a wrong outer shape: the valid
  // device "A" is not returned on its own.
  backend().injectFault(QStringLiteral("/api/device/list"),
                        Fault::answer(200, R"({"success":true,"data":[{"deviceName":"A"},"B"]})"));
  EXPECT_EQ(failureOf(AuthApi::getDeviceList()).text,
            QStringLiteral("type error: a device must be an object, not text"));
  backend().injectFault(QStringLiteral("/api/device/list"),
                        Fault::answer(200, R"({"success":true,"data":[{"isActive":"yes"}]})"));
  // A field of the wrong type, here text where `isActive` is a boolean, also raises, but as a
  // failure that is not a message exception.
  EXPECT_FALSE(failureOf(AuthApi::getDeviceList()).messageException);

  backend().injectFault(QStringLiteral("/api/device/list"), Fault::answer(500, "list down"));
  LogCapture log;
  // Unlike the device record, the list call passes a server error on to its caller and writes no
  // error line of its own.
  EXPECT_EQ(failureOf(AuthApi::getDeviceList()).text, QStringLiteral("Exception: list down"));
  EXPECT_FALSE(log.anyContains(QStringLiteral("getDeviceList error")));
}

// --- device logouts

TEST_F(DeviceListTest, LogoutFromDeviceSendsTheRecordInItsOrderAndEndsThatSession) {
  const QList<DeviceModel> devices = awaitTask(AuthApi::getDeviceList());
  ASSERT_EQ(devices.size(), 3);
  LogCapture log;
  // The device comes from the fetched list, so the record sent back holds the values the backend
  // itself gave out.
  const QJsonObject result = awaitTask(AuthApi::logoutFromDevice(devices[1]));
  EXPECT_EQ(compact(result), bytesOf(R"({"message":"Logged out successfully","success":true})"));

  const fake::RecordedRequest request = sentOnce(QStringLiteral("/api/device/logout"), {"POST", "", true});
  // The body is compared as bytes, so the order of the keys counts. That order is not
  // alphabetical, whereas a `QJsonObject` writes its keys sorted, as the result above shows with
  // `message` before `success`.
  EXPECT_EQ(request.body, QStringLiteral(R"({"sessionId":"%1","deviceId":"laptop-7","fcmToken":"fcm-secret-laptop",)"
                                         R"("ipAddress":"10.0.0.2","deviceName":"Laptop","deviceType":"Windows",)"
                                         R"("isActive":true})")
                              .arg(laptopSessionId)
                              .toUtf8());
  // An ended session stays in the fake state and is only flagged inactive, so it can still be
  // looked up. The caller's own session must remain active.
  EXPECT_FALSE(state().sessions.find(laptopSessionId)->active);
  EXPECT_TRUE(state().sessions.find(ownSessionId)->active);
  EXPECT_FALSE(log.anyContains(QStringLiteral("fcm-secret-laptop")));
}

TEST_F(DeviceListTest, LogoutFromAllDevicesPostsNoBodyAndEndsEverySession) {
  const QJsonObject result = awaitTask(AuthApi::logoutFromAllDevices());
  EXPECT_EQ(compact(result), bytesOf(R"({"message":"Logged out from all devices","success":true})"));
  const fake::RecordedRequest request = sentOnce(QStringLiteral("/api/device/logout-all"), {"POST", "", true});
  EXPECT_TRUE(request.body.isEmpty());
  // The phone's session did not make the call, so its end shows that the logout reaches beyond the
  // calling session.
  EXPECT_FALSE(state().sessions.find(phoneSessionId)->active);
}

TEST_F(DeviceListTest, LogoutsNeverRaiseAndTellEveryOutcomeInTheirResult) {
  struct Case {
    Fault fault;
    // The result of logoutFromDevice, whose own words stand for %1 (done) and
    // %2 (refused); logoutFromAllDevices' result is the same with its words.
    const char* result;
  };
  // For 2xx answers, the message of the answer wins when it is text, and a null or missing one
  // falls back to the operation's own words. An error status puts the whole body after `Exception:
  // `, so the JSON of the 503 case is quoted in full and its `message` is not picked out.
  const Case cases[] = {
      // A 2xx answer that is no JSON object means the service took the request.
      {Fault::answer(200, "OK"), R"({"message":"%1","success":true})"},
      {Fault::answer(204), R"({"message":"%1","success":true})"},
      {Fault::answer(200, "[1]"), R"({"message":"%1","success":true})"},
      {Fault::answer(200, R"({"success":true,"message":null})"), R"({"message":"%1","success":true})"},
      {Fault::answer(200, R"({"success":true,"message":"Bye"})"), R"({"message":"Bye","success":true})"},
      // A refusal without words of its own is never worded as done.
      {Fault::answer(200, R"({})"), R"({"message":"%2","success":false})"},
      {Fault::answer(200, R"({"success":false})"), R"({"message":"%2","success":false})"},
      {Fault::answer(200, R"({"success":false,"message":null})"), R"({"message":"%2","success":false})"},
      {Fault::answer(200, R"({"success":false,"message":"Session not found"})"),
       R"({"message":"Session not found","success":false})"},
      {Fault::answer(500, R"(gone)"), R"({"message":"Exception: gone","success":false})"},
      {Fault::answer(503, R"({"success":false,"message":"Service busy"})"),
       R"({"message":"Exception: {\"success\":false,\"message\":\"Service busy\"}","success":false})"},
  };
  // Fetched before any fault is set and before going offline, because the list call raises on
  // failure where the logouts do not.
  const DeviceModel device = awaitTask(AuthApi::getDeviceList()).value(1);
  // The result expected of `c` in an operation's own words.
  const auto resultIn = [](const Case& c, const char* done, const char* refused) {
    // Uses `replace` and not `arg`, because `arg` fills the lowest numbered marker present: a text
    // holding only `%2` would then receive the words for done. Texts without a marker, such as
    // "Bye", pass through unchanged.
    return QString::fromLatin1(c.result)
        .replace(QLatin1String("%1"), QLatin1String(done))
        .replace(QLatin1String("%2"), QLatin1String(refused))
        .toUtf8();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::number(c.fault.status).toStdString() + " " + c.fault.body.toStdString());
    // Both paths get the same fault, so one table row checks the two operations against the same
    // outcome.
    backend().injectFault(QStringLiteral("/api/device/logout"), c.fault);
    backend().injectFault(QStringLiteral("/api/device/logout-all"), c.fault);
    EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromDevice(device))),
              resultIn(c, "Logged out successfully", "Could not log out this device"));
    EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromAllDevices())),
              resultIn(c, "Logged out from all devices", "Could not log out from all devices"));
  }

  // With no connection there is no answer to read, yet both logouts still complete with a result
  // whose `success` is false.
  goOffline();
  EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromDevice(device))),
            bytesOf(R"({"message":"Exception: No internet connection","success":false})"));
  EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromAllDevices())),
            bytesOf(R"({"message":"Exception: No internet connection","success":false})"));
}

}  // namespace
