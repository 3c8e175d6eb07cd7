/*
 * Helpers for the account-deletion request: they choose sizes from a window width, build the
 * device object from stored preferences, and read the phone number, the acceptance of a code and
 * the session id out of JSON answers. Nothing is kept between calls; the preference store is read
 * afresh each time. The phone and session readers share one text conversion, so a value is
 * understood whether it arrives as text or as a number.
 */
#include "settings/delete_account_rules.h"

#include <cmath>

#include <QJsonObject>

#include "api/answer_reading.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"

namespace delete_account_rules {

Sizes sizesFor(int windowWidth) {
  // The widest bound is tested first, so each row reaches up to the one before it: a width of 1599
  // takes the 900 row, and 599 the last.
  if (windowWidth >= 1600) return {800, 40, 64, 26, 30, 18, 60, 64, true};
  if (windowWidth >= 900) return {600, 24, 32, 18, 24, 14, 48, 48, false};
  if (windowWidth >= 600) return {std::nullopt, 24, 32, 20, 20, 14, 48, 48, false};
  return {std::nullopt, 16, 32, 18, 20, 14, 48, 48, false};
}

namespace {
QString storedOr(const QString& key, const QString& fallback) {
  const std::optional<QString> value = preferences ? preferences->getString(key) : std::nullopt;
  return value.value_or(fallback);
}

// A member's text form: a text as it is, an integral number in decimal.
std::optional<QString> textForm(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isDouble()) {
    const double number = value.toDouble();
    // This branch keeps all digits: 9876543210 becomes "9876543210", where the general form below,
    // with six significant digits, would give "9.87654e+09". The bound also keeps the cast well
    // inside qint64.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
      return QString::number(static_cast<qint64>(number));
    return QString::number(number);
  }
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return std::nullopt;
}
}  // namespace

OrderedJson deviceData(const std::optional<QString>& fcmToken) {
  const QString unknown = QStringLiteral("Unknown");
  return OrderedJson::object()
      .add(QStringLiteral("deviceId"), storedOr(preference_keys::deviceId, unknown))
      .add(QStringLiteral("deviceName"), storedOr(preference_keys::deviceName, unknown))
      .add(QStringLiteral("deviceModel"), storedOr(preference_keys::deviceModel, unknown))
      .add(QStringLiteral("deviceType"), storedOr(preference_keys::deviceType, unknown))
      .add(QStringLiteral("ipAddress"), storedOr(preference_keys::ipAddress, QStringLiteral("192.168.1.1")))
      .add(QStringLiteral("fcmToken"), fcmToken.value_or(QStringLiteral("fcm_not_available")));
}

QString mobileNumberOf(const QJsonValue& data) {
  return textForm(data.toObject().value(QLatin1String("mobileNo"))).value_or(QString());
}

bool acceptsCode(const QJsonValue& answer) {
  if (!answer.isObject()) return false;
  const QJsonValue token = answer.toObject().value(QLatin1String("accessToken"));
  return (!token.isNull() && !token.isUndefined()) || answer_reading::succeeded(answer);
}

std::optional<QString> openedSession(const QJsonValue& answer) {
  const QJsonObject object = answer.toObject();
  // An empty id counts as absent, so an empty "sessionID" still lets "sessionId" be tried.
  for (const char* key : {"sessionID", "sessionId"}) {
    const std::optional<QString> id = textForm(object.value(QLatin1String(key)));
    if (id && !id->isEmpty()) return id;
  }
  return std::nullopt;
}

}  // namespace delete_account_rules
