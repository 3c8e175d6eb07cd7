/*
 * Judges the service's answers by their "success", "status", "message" and "data" members. Values
 * that are not objects need no test of their own in most of these functions, since toObject()
 * turns them into an empty object whose members are all undefined.
 */
#include "api/answer_reading.h"

#include <QJsonArray>
#include <QJsonObject>

#include "records/json_fields.h"
#include "support/failure.h"

namespace answer_reading {

bool succeeded(const QJsonValue& answer) {
  // The comparison includes the JSON type, so the text "true" or the number 1 does not count as
  // success.
  return answer.toObject().value(QStringLiteral("success")) == QJsonValue(true);
}

bool statusTrue(const QJsonValue& answer) {
  return answer.toObject().value(QStringLiteral("status")) == QJsonValue(true);
}

std::optional<QString> refusalOf(const QJsonValue& answer, const QString& fallback) {
  const QJsonObject object = answer.toObject();
  const auto isFalse = [&](const char* member) { return object.value(QLatin1String(member)) == QJsonValue(false); };
  // One false member is enough: {"success": true, "status": false} is a refusal. An absent member
  // is undefined, not false.
  if (!isFalse("success") && !isFalse("status")) return std::nullopt;
  const QJsonValue message = object.value(QStringLiteral("message"));
  // Only a "message" that is a JSON string is used here; a number gives `fallback`, whereas
  // messageOr asks for the text form.
  return message.isString() ? message.toString() : fallback;
}

QString messageOr(const QJsonValue& answer, const QString& fallback) {
  return json_fields::ObjectReader(answer.toObject()).textForm("message").value_or(fallback);
}

QList<QJsonObject> dataObjects(const QJsonValue& answer) {
  const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
  if (data.isUndefined() || data.isNull()) return {};
  if (!data.isArray()) throw JsonTypeError(QStringLiteral("\"data\" must be a list"));
  QList<QJsonObject> objects;
  for (const QJsonValue& value : data.toArray()) {
    // One wrong element fails the whole call; the objects gathered so far are not returned.
    if (!value.isObject()) throw JsonTypeError(QStringLiteral("a list element must be an object"));
    objects.append(value.toObject());
  }
  return objects;
}

}  // namespace answer_reading
