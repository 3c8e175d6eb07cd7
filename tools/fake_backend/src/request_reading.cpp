/*
 * Checks the body and query of a request before a handler uses them. The body readers go through
 * parsedJson for content type and syntax and then check the shape; the integer readers end in
 * integerId. A failed check leaves through badRequest, which throws, so the code after it can rely
 * on the check, and the client hears of the first problem only.
 */
#include "request_reading.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "reply.h"

namespace fake {
namespace {
// Above this a double no longer tells neighbouring integers apart: 2^53 + 1 rounds to 2^53.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

QString kindName(Kind kind) {
  switch (kind) {
    case Kind::Text: return QStringLiteral("a text");
    case Kind::Integer: return QStringLiteral("an integer");
    case Kind::Boolean: return QStringLiteral("a boolean");
    case Kind::Object: return QStringLiteral("an object");
    case Kind::TextList: return QStringLiteral("a list of texts");
  }
  return {};
}

bool hasKind(const QJsonValue& value, Kind kind) {
  switch (kind) {
    case Kind::Text: return value.isString();
    case Kind::Integer: return isJsonInteger(value);
    case Kind::Boolean: return value.isBool();
    case Kind::Object: return value.isObject();
    case Kind::TextList: {
      if (!value.isArray()) return false;
      const QJsonArray list = value.toArray();
      // An empty list passes, while a single element of another kind fails the whole list.
      return std::all_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isString(); });
    }
  }
  return false;
}

// Goes through the schema first and the object second, so a missing or mistyped member is reported
// before an unexpected one. `where` is the dotted path walked so far: empty at the top and
// "Device." inside a member "Device", which makes the message name "Device.Name".
void checkMembers(const QJsonObject& object, const Schema& schema, const QString& where) {
  for (const Member& member : schema) {
    const QString key = QString::fromLatin1(member.key);
    const QString name = where + key;
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
      if (member.required) badRequest(QStringLiteral("Missing member \"%1\"").arg(name));
      continue;
    }
    // Null has neither a kind nor members to check. In a member that is not nullable it falls
    // through and is refused as the wrong kind, even when the member is optional.
    if (value.isNull() && member.nullable) continue;
    if (!hasKind(value, member.kind))
      badRequest(QStringLiteral("Member \"%1\" must be %2").arg(name, kindName(member.kind)));
    if (member.members) checkMembers(value.toObject(), *member.members, name + QLatin1Char('.'));
  }
  // Keys are compared with their case, so "userId" is unexpected where the schema says "UserId".
  for (auto it = object.begin(); it != object.end(); ++it) {
    const bool known = std::any_of(schema.begin(), schema.end(),
                                   [&](const Member& member) { return it.key() == QLatin1String(member.key); });
    if (!known) badRequest(QStringLiteral("Unexpected member \"%1\"").arg(where + it.key()));
  }
}

// Takes the text apart from the request because jsonStringBody passes a wrapped body. Only the
// start of the content type is compared, which lets "application/json; charset=utf-8" through.
QJsonDocument parsedJson(const RecordedRequest& request, const QByteArray& text) {
  if (!request.header("Content-Type").toLower().startsWith("application/json"))
    badRequest(QStringLiteral("Content-Type must be application/json"));
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError)
    badRequest(QStringLiteral("The body is not JSON: ") + error.errorString());
  return document;
}
}  // namespace

// 3 and 3.0 pass, 3.5 fails the truncation test and 1e300 fails the size limit.
bool isJsonInteger(const QJsonValue& value) {
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  return std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= kLargestExactInteger;
}

QJsonObject jsonBody(const RecordedRequest& request, const Schema& schema) {
  const QJsonDocument document = parsedJson(request, request.body);
  if (!document.isObject()) badRequest(QStringLiteral("The body must be a JSON object"));
  checkMembers(document.object(), schema, {});
  return document.object();
}

QString jsonStringBody(const RecordedRequest& request) {
  // QJsonDocument reads only objects and lists at the top, so read the text as
  // the one element of a list.
  const QJsonArray list = parsedJson(request, '[' + request.body + ']').array();
  // The brackets turn a body like "a","b" into a valid list of two, which the size check refuses.
  // An empty body gives an empty list and ends here too, before first() is called.
  if (list.size() != 1 || !list.first().isString()) badRequest(QStringLiteral("The body must be one JSON string"));
  return list.first().toString();
}

// Only the blank test uses a trimmed copy; the value is returned as sent, so requiredQueryInteger
// still refuses " 12".
QString requiredQuery(const RecordedRequest& request, const QString& name) {
  const QString value = request.queryValue(name);
  if (value.trimmed().isEmpty()) badRequest(QStringLiteral("Missing query parameter \"%1\"").arg(name));
  return value;
}

qint64 requiredQueryInteger(const RecordedRequest& request, const QString& name) {
  return integerId(requiredQuery(request, name), QStringLiteral("Query parameter \"%1\"").arg(name));
}

std::optional<qint64> optionalQueryInteger(const RecordedRequest& request, const QString& name) {
  const QString value = request.queryValue(name);
  // Null means the parameter is absent. An empty value that is not null goes on to integerId and
  // is refused there.
  if (value.isNull()) return std::nullopt;
  return integerId(value, QStringLiteral("Query parameter \"%1\"").arg(name));
}

qint64 integerId(const QString& text, const QString& what) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  // toLongLong skips blanks around the number, so the comparison with the trimmed text is what
  // refuses " 42". A number beyond 64 bits clears `ok`.
  if (!ok || text.trimmed() != text) badRequest(what + QStringLiteral(" must be a whole number"));
  return value;
}

}  // namespace fake
