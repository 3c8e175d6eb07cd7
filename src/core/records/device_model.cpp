/*
 * Reads a device session, giving defaults to missing members and bringing its times to local time,
 * and writes those times back in UTC. Ids and the token are taken in any kind of value, while
 * names, type and address must be texts.
 */
#include "records/device_model.h"

#include <QRegularExpression>

#include "records/json_fields.h"
#include "support/clock.h"

namespace {

// A time such as "10:00:00-05:00" already names its zone, though it holds
// neither "Z" nor "+".
bool endsWithNegativeOffset(const QString& text) {
  // The digits and colon before the minus are required so that the dashes of a plain date such as
  // "2024-05-01" don't pass for an offset.
  static const QRegularExpression offset(QStringLiteral(R"(\d:\d\d(:\d\d([.,]\d+)?)?-\d\d(:?\d\d)?$)"));
  return offset.match(text).hasMatch();
}

// The service's times without zone are UTC.
QDateTime localTime(const std::optional<QJsonValue>& value) {
  const QDateTime now = Clock::current().now().toLocalTime();
  if (!value) return now;
  QString text = json_fields::textFormOf(*value);
  // "2024-05-01T10:00:00" has no zone and becomes "2024-05-01T10:00:00Z"; without the suffix Qt
  // would parse it as local time.
  if (!text.contains(u'Z') && !text.contains(u'+') && !endsWithNegativeOffset(text)) {
    // A trailing space has to go first, or it would stand between the time and the added "Z".
    if (text.endsWith(u' ')) text = text.trimmed();
    text += u'Z';
  }
  const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  return parsed.isValid() ? parsed.toLocalTime() : now;
}

OrderedJson timeJson(const QDateTime& time) {
  // An invalid time is written as a default OrderedJson instead of being formatted.
  return time.isValid() ? OrderedJson(json_fields::utcIsoText(time)) : OrderedJson();
}

}  // namespace

DeviceModel DeviceModel::fromJson(const QJsonObject& json) {
  json_fields::ObjectReader read(json);
  DeviceModel device;
  device.sessionId = read.textForm("sessionID").value_or(QString());
  device.deviceName = read.text("deviceName").value_or(device.deviceName);
  device.deviceType = read.text("deviceType").value_or(device.deviceType);
  device.deviceId = read.textForm("deviceId").value_or(QString());
  device.ipAddress = read.text("ipAddress").value_or(device.ipAddress);
  device.loginTime = localTime(read.present("loginTime"));
  device.lastActivityTime = localTime(read.present("lastActivityTime"));
  device.fcmToken = read.textForm("fcmToken").value_or(QString());
  device.isActive = read.boolean("isActive").value_or(false);
  return device;
}

OrderedJson DeviceModel::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("sessionID"), sessionId)
      .add(QStringLiteral("deviceName"), deviceName)
      .add(QStringLiteral("deviceType"), deviceType)
      .add(QStringLiteral("deviceId"), deviceId)
      .add(QStringLiteral("ipAddress"), ipAddress)
      .add(QStringLiteral("loginTime"), timeJson(loginTime))
      .add(QStringLiteral("lastActivityTime"), timeJson(lastActivityTime))
      .add(QStringLiteral("fcmToken"), fcmToken)
      .add(QStringLiteral("isActive"), isActive);
}
