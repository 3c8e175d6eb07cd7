#include "api/json_answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>

#include "support/failure.h"

std::optional<QJsonValue> parseJsonAnswer(const QString& body) {
  // QJsonDocument reads only objects and lists at the top level: wrap the body
  // in a list and insist on exactly one element.
  // The body is encoded straight into the wrapped bytes: a page of messages is
  // a megabyte or more, and a separate encoding would copy it once more.
  QStringEncoder encoder(QStringEncoder::Utf8);
  QByteArray wrapped(qsizetype(encoder.requiredSpace(body.size())) + 3, Qt::Uninitialized);
  char* end = wrapped.data();
  *end++ = '[';
  end = encoder.appendToBuffer(end, body);
  *end++ = '\n';
  *end++ = ']';
  wrapped.truncate(end - wrapped.constData());
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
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
