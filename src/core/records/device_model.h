#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// One signed-in device session of the account. Missing members take the
// defaults below; missing or unreadable times become the moment of reading.
struct DeviceModel {
  QString sessionId{};  // key "sessionID"
  QString deviceName = QStringLiteral("Unknown Device");
  QString deviceType = QStringLiteral("Unknown");
  QString deviceId{};
  QString ipAddress = QStringLiteral("0.0.0.0");
  QDateTime loginTime{};  // local time
  QDateTime lastActivityTime{};
  QString fcmToken{};
  bool isActive = false;
  // Not part of the JSON; the device list marks the session of this computer.
  bool isCurrentDevice = false;

  // Throws JsonTypeError when a text or boolean member has another kind.
  static DeviceModel fromJson(const QJsonObject& json);
  // The times as UTC ISO-8601 with "Z", so reading them back gives the same instants.
  OrderedJson toJson() const;

  bool operator==(const DeviceModel&) const = default;
};
