#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

#include "api/auth_api.h"
#include "support/ordered_json.h"

// The "device" objects the code screen sends, built from the device
// descriptor it was opened with (empty after sign-up).
namespace device_object {

// The descriptor's member under `key` as text, when it is there and not null.
std::optional<QString> member(const QVariantMap& deviceInfo, const QString& key);

// For the code login: "deviceName", "deviceType", "deviceId", "fcmToken" and
// "ipAddress", each with its fallback.
CodeLoginDevice forCodeLogin(const QVariantMap& deviceInfo, const QString& deviceId,
                             const std::optional<QString>& token);

// For the new-code request: the descriptor as received. A variant map keeps no
// order, so the descriptor's own members come in its order, any others after them.
OrderedJson asReceived(const QVariantMap& deviceInfo);

}  // namespace device_object
