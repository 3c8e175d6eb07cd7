#include "platform/protected_keys.h"

#include <QStringList>

bool isProtectedPreferenceKey(const QString& key) {
  static const QStringList exact{QStringLiteral("accessToken"), QStringLiteral("refreshToken"),
                                 QStringLiteral("fcm_token"), QStringLiteral("my_fcm_token"),
                                 QStringLiteral("all_device_fcm_tokens")};
  // "fcm_token_" also covers the per-device keys "fcm_token_device_" + device id.
  return exact.contains(key) || key.startsWith(QLatin1String("fcm_token_"));
}
