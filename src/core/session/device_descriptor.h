#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QVariantMap>

#include "support/ordered_json.h"

// How this computer describes itself to the backend under "device" when it
// asks for a one-time code. Its facts come from one read of the device
// information: when that read fails, all three become "Unknown".
struct DeviceDescriptor {
  static inline const QString kUnknown = QStringLiteral("Unknown");
  static inline const QString kFallbackIpAddress = QStringLiteral("192.168.1.1");
  static inline const QString kDesktop = QStringLiteral("Desktop");

  QString deviceId = kUnknown;
  QString deviceName = kUnknown;
  QString deviceModel = kUnknown;
  QString deviceType = kDesktop;
  QString ipAddress = kFallbackIpAddress;

  // Asks the device-information facility; never fails (failures are logged
  // and give the fallbacks).
  static QCoro::Task<DeviceDescriptor> read();

  // {"deviceId", "deviceName", "deviceModel", "deviceType", "ipAddress"}, in this order.
  OrderedJson toJson() const;
  // The same members as a route argument map.
  QVariantMap toVariantMap() const;
};
