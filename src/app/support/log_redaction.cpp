/*
 * Turns JSON values into log text with secret members masked. Both redactedForLog overloads end in
 * redacted, which copies the value level by level and asks isSecretMemberName about each object
 * key.
 */
#include "support/log_redaction.h"

#include <QSet>

namespace {

// Recurses through objects and lists and keeps their order. A secret member's value is replaced
// whole, even when it is an object or a list: {"user":"a","otp":"123"} becomes
// {"user":"a","otp":"***"}.
OrderedJson redacted(const OrderedJson& value) {
  if (value.isObject()) {
    OrderedJson copy = OrderedJson::object();
    for (const OrderedJson::Member& member : value.members())
      copy.add(member.key, isSecretMemberName(member.key) ? OrderedJson("***") : redacted(member.value));
    return copy;
  }
  if (value.isList()) {
    OrderedJson copy = OrderedJson::list();
    for (const OrderedJson& item : value.items()) copy.append(redacted(item));
    return copy;
  }
  return value;
}

}  // namespace

bool isSecretMemberName(const QString& name) {
  static const QSet<QString> secrets = {
      QStringLiteral("password"),     QStringLiteral("otp"),          QStringLiteral("otpcode"),
      QStringLiteral("fcmtoken"),     QStringLiteral("fcm_token"),    QStringLiteral("token"),
      QStringLiteral("accesstoken"),  QStringLiteral("refreshtoken"), QStringLiteral("fullloginurl"),
  };
  // The name is lower-cased before the lookup, so "AccessToken" matches "accesstoken"; entries in
  // the set must therefore be written in lower case.
  return secrets.contains(name.toLower());
}

QString redactedForLog(const OrderedJson& value) { return QString::fromUtf8(redacted(value).toJsonBytes()); }

QString redactedForLog(const QJsonValue& value) {
  // A bare string has no member name to judge by and is returned as it is, without JSON quotes.
  if (value.isString()) return value.toString();
  return redactedForLog(OrderedJson::fromJsonValue(value));
}
