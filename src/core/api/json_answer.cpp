#include "api/json_answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

namespace {

// Whether the first byte past JSON's white space opens an object or a list.
bool opensContainer(const QByteArray& utf8) {
  for (const char byte : utf8) {
    if (byte == '{' || byte == '[') return true;
    if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') return false;
  }
  return false;
}

}  // namespace

std::optional<QJsonValue> parseJsonAnswer(const QString& body, const QByteArray& utf8) {
  // Anything else (a text, a number, a byte-order mark first), and bytes the
  // parser refuses (invalid UTF-8, which the text has replaced), is read from
  // the text as before.
  if (opensContainer(utf8)) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError)
      return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
  }
  return parseJsonAnswer(body);
}

QJsonValue decodedAnswer(const QString& body, const QByteArray& utf8) {
  if (std::optional<QJsonValue> json = parseJsonAnswer(body, utf8)) return *json;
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
