/*
 * Checks how a device session is read from JSON and written back, above all its two times. Reading
 * takes a time without a zone as UTC, honours a given offset, and falls back to the current time
 * when the value cannot be used. The times are held as local time but written as UTC, so a round
 * trip keeps the instant. A ManualClock stands in for the system clock, so that fallback can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>

#include "support/qt_printers.h"
#include "records/device_model.h"
#include "support/failure.h"
#include "support/manual_clock.h"

namespace {

DeviceModel readDevice(const QByteArray& json) { return DeviceModel::fromJson(QJsonDocument::fromJson(json).object()); }

// Text without a zone parses as local time. setTimeZone then keeps the same date and hour and
// relabels them as UTC, without converting, so the expected instants do not depend on the
// machine's zone.
QDateTime utc(const char* text) {
  QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
  time.setTimeZone(QTimeZone::utc());
  return time;
}

}  // namespace

TEST(DeviceModel, MissingMembersTakeTheirDefaults) {
  ManualClock clock(utc("2024-06-01T12:00:00"));
  const DeviceModel device = readDevice(R"({"deviceName": null})");
  EXPECT_EQ(device.sessionId, "");
  EXPECT_EQ(device.deviceName, "Unknown Device");
  EXPECT_EQ(device.deviceType, "Unknown");
  EXPECT_EQ(device.deviceId, "");
  EXPECT_EQ(device.ipAddress, "0.0.0.0");
  EXPECT_EQ(device.loginTime, clock.now());
  EXPECT_EQ(device.lastActivityTime, clock.now());
  // QDateTime equality compares instants whatever the zone, so the local form needs a check of its
  // own.
  EXPECT_EQ(device.loginTime.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(device.fcmToken, "");
  EXPECT_FALSE(device.isActive);
  EXPECT_FALSE(device.isCurrentDevice);
}

// The session id, device id and token accept other kinds by their text form; the name, type,
// address and active flag throw instead, even for "true" in quotes.
TEST(DeviceModel, ReadsIdsByTextFormAndIsStrictAboutTheRest) {
  const DeviceModel device = readDevice(R"({"sessionID": 1000000, "deviceId": true, "fcmToken": 2.5,
                                      "deviceName": "Desk", "deviceType": "Windows", "ipAddress": "10.0.0.2",
                                      "isActive": true})");
  EXPECT_EQ(device.sessionId, "1000000");
  EXPECT_EQ(device.deviceId, "true");
  EXPECT_EQ(device.fcmToken, "2.5");
  EXPECT_EQ(device.deviceName, "Desk");
  EXPECT_EQ(device.deviceType, "Windows");
  EXPECT_EQ(device.ipAddress, "10.0.0.2");
  EXPECT_TRUE(device.isActive);

  for (const char* json :
       {R"({"deviceName": 1})", R"({"deviceType": false})", R"({"ipAddress": []})", R"({"isActive": "true"})"})
    EXPECT_THROW(readDevice(json), JsonTypeError) << json;
}

TEST(DeviceModel, ReadsTimesWithoutZoneAsUtcAndKeepsAGivenZone) {
  ManualClock clock(utc("2024-06-01T12:00:00"));
  struct Case {
    const char* value;
    QDateTime instant;
  };
  // An offset is subtracted to reach UTC: 03:04:05 at +05:30 is 21:34:05 the day before, and at
  // -05:00 it is 08:04:05. The date has hyphens of its own, so a hyphen alone does not prove an
  // offset. A trailing space is ignored, and the colon in the offset is optional.
  const Case cases[] = {
      {"2024-01-02T03:04:05", utc("2024-01-02T03:04:05")},
      {"2024-01-02T03:04:05.250", utc("2024-01-02T03:04:05.250")},
      {"2024-01-02T03:04:05 ", utc("2024-01-02T03:04:05")},
      {"2024-01-02T03:04:05Z", utc("2024-01-02T03:04:05")},
      {"2024-01-02T03:04:05+05:30", utc("2024-01-01T21:34:05")},
      // A negative offset names its zone as well as a positive one does.
      {"2024-01-02T03:04:05-05:00", utc("2024-01-02T08:04:05")},
      {"2024-01-02T03:04:05.5-0500", utc("2024-01-02T08:04:05.500")},
      {"yesterday", clock.now()},
      {"", clock.now()},
  };
  for (const Case& c : cases) {
    // Both members get the same text, so one table covers both fields.
    const QJsonObject json{{"loginTime", QString::fromLatin1(c.value)},
                           {"lastActivityTime", QString::fromLatin1(c.value)}};
    const DeviceModel device = DeviceModel::fromJson(json);
    EXPECT_EQ(device.loginTime, c.instant) << c.value;
    EXPECT_EQ(device.lastActivityTime, c.instant) << c.value;
    EXPECT_EQ(device.loginTime.timeSpec(), Qt::LocalTime) << c.value;
  }
  // A number is not taken as an epoch time here, unlike a chat's lastMessageTime; it falls back to
  // the clock.
  EXPECT_EQ(readDevice(R"({"loginTime": 1700000000})").loginTime, clock.now());
}

TEST(DeviceModel, WritesTimesAsUtcSoTheyReadBackUnchanged) {
  const DeviceModel device{.sessionId = "s",
                           .deviceName = "Desk",
                           .deviceType = "Windows",
                           .deviceId = "d",
                           .ipAddress = "10.0.0.2",
                           .loginTime = utc("2024-01-02T03:04:05.006"),
                           .lastActivityTime = utc("2024-01-02T04:00:00"),
                           .fcmToken = "f",
                           .isActive = true,
                           .isCurrentDevice = true};
  // Milliseconds are written even when zero, as in 04:00:00.000Z.
  const OrderedJson json = device.toJson();
  EXPECT_EQ(json.toJsonBytes(),
            R"({"sessionID":"s","deviceName":"Desk","deviceType":"Windows","deviceId":"d","ipAddress":"10.0.0.2",)"
            R"("loginTime":"2024-01-02T03:04:05.006Z","lastActivityTime":"2024-01-02T04:00:00.000Z",)"
            R"("fcmToken":"f","isActive":true})");

  DeviceModel expected = device;
  expected.isCurrentDevice = false;  // not part of the JSON
  // The times come back as local time while the expected ones are UTC; they match because the
  // instants are equal.
  EXPECT_EQ(DeviceModel::fromJson(json.toJsonObject()), expected);
}
