/*
 * Decides by name alone whether a preference is secret: one of five exact keys, or a key beginning
 * with the push-token prefix, compared case-sensitively.
 */
#include "platform/protected_keys.h"

#include <QStringList>

#include "platform/preference_keys.h"

bool isProtectedPreferenceKey(const QString& key) {
  static const QStringList exact{preference_keys::accessToken, preference_keys::refreshToken, preference_keys::fcmToken,
                                 preference_keys::myFcmToken, preference_keys::allDeviceFcmTokens};
  // "fcm_token_" also covers the per-device keys "fcm_token_device_" + device id.
  return exact.contains(key) || key.startsWith(preference_keys::fcmTokenPrefix);
}
