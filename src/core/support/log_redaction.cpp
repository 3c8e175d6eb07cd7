/*
 * Masks secrets in two ways. A JSON value is copied with the values of secret members replaced,
 * judged by member name alone. Plain text has no names, so the secrets are first collected from
 * the request that was sent and then searched for in the text.
 */
#include "support/log_redaction.h"

#include <algorithm>

#include <QSet>
#include <QStringList>

namespace {

// A secret member is replaced whole, even where it holds an object or a list; nothing below it is
// visited.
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

// No test of the kind is needed, since members() and items() are empty for a value that has none.
void collectSecretValues(const OrderedJson& value, QStringList& secrets) {
  for (const OrderedJson::Member& member : value.members()) {
    if (!isSecretMemberName(member.key)) {
      collectSecretValues(member.value, secrets);
      continue;
    }
    const bool isText = member.value.kind() == OrderedJson::Kind::Text;
    // A secret that is no text is sought in its JSON form: the number 1234 as "1234".
    const QString secret = isText ? member.value.toText() : QString::fromUtf8(member.value.toJsonBytes());
    // An empty search string would match between all characters, and null would mask every "null"
    // in the text.
    if (!secret.isEmpty() && !member.value.isNull()) secrets.append(secret);
  }
  for (const OrderedJson& item : value.items()) collectSecretValues(item, secrets);
}

}  // namespace

bool isSecretMemberName(const QString& name) {
  static const QSet<QString> secrets = {
      QStringLiteral("password"),    QStringLiteral("otp"),          QStringLiteral("otpcode"),
      QStringLiteral("fcmtoken"),    QStringLiteral("fcm_token"),    QStringLiteral("token"),
      QStringLiteral("accesstoken"), QStringLiteral("refreshtoken"), QStringLiteral("fullloginurl"),
  };
  // The name is lower-cased before the look-up, so entries of the set must be in lower case to
  // match.
  return secrets.contains(name.toLower());
}

QString redactedForLog(const OrderedJson& value) { return QString::fromUtf8(redacted(value).toJsonBytes()); }

QString redactedForLog(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  return redactedForLog(OrderedJson::fromJsonValue(value));
}

QString withSentSecretsMasked(QString text, const OrderedJson& sent) {
  QStringList secrets;
  collectSecretValues(sent, secrets);
  // The longest first, so a secret that contains another is masked whole.
  std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  // With "1234" and "12", the opposite order would leave "***34".
  for (const QString& secret : secrets) text.replace(secret, QStringLiteral("***"));
  return text;
}
