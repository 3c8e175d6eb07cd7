/*
 * Builds two shapes of the device object from one variant map: a fixed set of members with
 * fallbacks for the login, and a full copy in a settled order for the new-code request. Both
 * accept an empty map, which gives the fallbacks in the first case and an empty object in the
 * second.
 */
#include "session/device_object.h"

#include <QJsonValue>
#include <QStringList>

namespace device_object {

std::optional<QString> member(const QVariantMap& deviceInfo, const QString& key) {
  const auto it = deviceInfo.find(key);
  // A null entry counts as missing, so value_or in forCodeLogin replaces it; an empty text is
  // kept.
  if (it == deviceInfo.end() || it->isNull()) return std::nullopt;
  return it->toString();
}

CodeLoginDevice forCodeLogin(const QVariantMap& deviceInfo, const QString& deviceId,
                             const std::optional<QString>& token) {
  const QString unknown = QStringLiteral("Unknown");
  return {
      .deviceName = member(deviceInfo, QStringLiteral("deviceName")).value_or(unknown),
      .deviceType = member(deviceInfo, QStringLiteral("deviceType")).value_or(unknown),
      .deviceId = deviceId,
      .fcmToken = token.value_or(QStringLiteral("fcm_not_available")),
      .ipAddress = member(deviceInfo, QStringLiteral("ipAddress")).value_or(QStringLiteral("192.168.1.1")),
  };
}

OrderedJson asReceived(const QVariantMap& deviceInfo) {
  static const QStringList descriptorOrder{QStringLiteral("deviceId"),    QStringLiteral("deviceName"),
                                           QStringLiteral("deviceModel"), QStringLiteral("deviceType"),
                                           QStringLiteral("ipAddress"),   QStringLiteral("fcmToken")};
  OrderedJson device = OrderedJson::object();
  const auto add = [&device](const QString& key, const QVariant& value) {
    device.add(key, OrderedJson::fromJsonValue(QJsonValue::fromVariant(value)));
  };
  // Known keys come first and absent ones are skipped. With "zone", "app" and "deviceId" in the
  // map, this loop adds "deviceId" and the next adds "app", then "zone", in the map's key order.
  for (const QString& key : descriptorOrder)
    if (deviceInfo.contains(key)) add(key, deviceInfo.value(key));
  for (auto it = deviceInfo.begin(); it != deviceInfo.end(); ++it)
    if (!descriptorOrder.contains(it.key())) add(it.key(), it.value());
  return device;
}

}  // namespace device_object
