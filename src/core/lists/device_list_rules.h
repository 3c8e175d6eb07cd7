#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "records/device_model.h"

// The pure rules of the signed-in devices screen.
namespace device_list_rules {

// One card per device id (compared as text; sessions without one share ""):
// a current session wins, else the later last activity, the earlier one on
// equal times; each card keeps the place where its device first appeared.
QList<DeviceModel> deduplicateDevicesByIp(const QList<DeviceModel>& devices);

// "Just now" under a minute (and for a time to come), "N min(s) ago" up to 59
// minutes, "N hour(s) ago" up to 23 hours, else day/month/year without zeros.
QString formatDateTime(const QDateTime& time, const QDateTime& now);

// The Material symbol of a device by its type and name: the first word found
// in either, lower-cased, decides ("android", "ios"/"iphone", "windows", "mac").
QString getDeviceIcon(const QString& deviceType, const QString& deviceName);

// The first session of this computer, or none.
std::optional<DeviceModel> currentEntry(const QList<DeviceModel>& devices);

// The header strip's texts from a profile answer, or none for an answer that
// is not a success; raises for a "data" of the wrong kind.
struct HeaderProfile {
  QString userName;
  QString mobileNumber;
  std::optional<QString> thumbnailUrl;
};
std::optional<HeaderProfile> headerProfileOf(const QJsonValue& answer);

}  // namespace device_list_rules
