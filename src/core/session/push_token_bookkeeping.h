#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

// This installation's push token at sign-in: obtained from the push-messaging
// platform with the stored token as fallback, and recorded for this computer
// and user in the preference store (every value in its protected form). The
// token itself never reaches a log line.
class PushTokenBookkeeping {
 public:
  PushTokenBookkeeping() = delete;

  // The token, or none; never throws.
  static QCoro::Task<std::optional<QString>> obtainToken();
  // Writes the per-device, per-user and current-token keys and the device
  // list; a failing step is logged and ends the recording. Never throws.
  static void recordToken(const QString& deviceId, const QString& token, const QString& userId,
                          const QString& deviceName);
  // Removes this device's stored push token (at sign-out); a failure is
  // logged, never raised.
  static QCoro::Task<> removeStoredToken();
};
