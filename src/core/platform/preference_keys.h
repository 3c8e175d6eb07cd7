#pragma once

#include <QString>
#include <QStringList>

// Every key of the preference store, named once: readers and writers in every
// layer take them from here, so a key cannot drift apart between the code that
// writes it and the code that reads it.
namespace preference_keys {

// The stored session.
inline const QString accessToken = QStringLiteral("accessToken");
inline const QString refreshToken = QStringLiteral("refreshToken");
inline const QString userId = QStringLiteral("userId");

// Identity of the signed-in user and of this computer.
inline const QString phoneNumber = QStringLiteral("phoneNumber");
inline const QString isRegistered = QStringLiteral("isRegistered");
inline const QString webDeviceId = QStringLiteral("web_device_id");
inline const QString countryCode = QStringLiteral("countryCode");
inline const QString userFullName = QStringLiteral("userFullName");
inline const QString firstName = QStringLiteral("firstName");
inline const QString lastName = QStringLiteral("lastName");
inline const QString profileImage = QStringLiteral("profileImage");
inline const QString deviceId = QStringLiteral("deviceId");
inline const QString deviceName = QStringLiteral("deviceName");
inline const QString deviceModel = QStringLiteral("deviceModel");
inline const QString ipAddress = QStringLiteral("ipAddress");
inline const QString lastLogin = QStringLiteral("lastLogin");
inline const QString deviceType = QStringLiteral("deviceType");
inline const QString sessionId = QStringLiteral("sessionId");
inline const QString isLoggedIn = QStringLiteral("isLoggedIn");

// Push-token bookkeeping.
inline const QString fcmToken = QStringLiteral("fcm_token");
inline const QString myFcmToken = QStringLiteral("my_fcm_token");
inline const QString allDeviceFcmTokens = QStringLiteral("all_device_fcm_tokens");
inline const QString fcmTokenDevicePrefix = QStringLiteral("fcm_token_device_");
inline const QString fcmTokenPrefix = QStringLiteral("fcm_token_");
// The push token of one device, and of one user on one device.
inline QString fcmTokenOfDevice(const QString& device) { return fcmTokenDevicePrefix + device; }
inline QString fcmTokenOfUserOnDevice(const QString& user, const QString& device) {
  return fcmTokenPrefix + user + QLatin1Char('_') + device;
}

// Verification flags and the look.
inline const QString isPhoneVerified = QStringLiteral("isPhoneVerified");
inline const QString isEmailVerified = QStringLiteral("isEmailVerified");
inline const QString isDarkMode = QStringLiteral("isDarkMode");
inline const QString appTheme = QStringLiteral("app_theme");
inline const QString fontScale = QStringLiteral("font_scale");

// Downloads and the emoji panel.
inline const QString downloadedMessageIds = QStringLiteral("downloaded_message_ids");
inline const QString recentEmojis = QStringLiteral("recent");

// What a sign-out removes, in the order it removes them; every other key stays
// (the device type, session id and push-token copies among them).
inline const QStringList clearedAtSignOut{
    accessToken, refreshToken, userId,   phoneNumber, isRegistered, webDeviceId, countryCode, userFullName, firstName,
    lastName,    profileImage, deviceId, deviceName,  deviceModel,  ipAddress,   lastLogin,   fcmToken,
};

}  // namespace preference_keys
