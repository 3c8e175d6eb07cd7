#include "api/json_answer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "support/failure.h"

std::optional<QJsonValue> parseJsonAnswer(const QString& body) {
  // QJsonDocument reads only objects and lists at the top level: wrap the body
  // in a list and insist on exactly one element.
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + body.toUtf8() + QByteArray("\n]"), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
    return std::nullopt;
  return document.array().first();
}

QJsonValue decodedAnswer(const QString& body) {
  if (std::optional<QJsonValue> json = parseJsonAnswer(body)) return *json;
  return QJsonValue(body);
}

QJsonValue requireJson(const std::optional<QJsonValue>& parsed) {
  if (!parsed) throw MessageException(QStringLiteral("FormatException: the answer is not JSON"));
  return *parsed;
}

QString jsonKindName(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::Bool: return QStringLiteral("boolean");
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
  }
  return QStringLiteral("null");
}
