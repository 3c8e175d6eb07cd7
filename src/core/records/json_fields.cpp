/*
 * Looks up members of a JSON object and converts them, either strictly, where a wrong kind throws
 * JsonTypeError, or by text form, where any kind is accepted. ObjectReader does the look-ups and
 * their counting, and FieldReader and FieldWriter build on it and on OrderedJson to carry whole
 * records. Absent and null are treated alike when reading.
 */
#include "records/json_fields.h"

#include "support/failure.h"

namespace json_fields {
namespace {

QString kindName(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
  }
  return QStringLiteral("null");
}

// Declared noreturn because callers such as text() end their switch with it and have no value to
// return afterwards.
[[noreturn]] void wrongKind(const char* key, const QString& wanted, const QJsonValue& value) {
  throw JsonTypeError(
      QStringLiteral("\"%1\" must be %2 or null, not %3").arg(QString::fromLatin1(key), wanted, kindName(value)));
}

}  // namespace

// Counts look-ups that hit, not distinct keys, so a key should be asked for once. With three keys,
// asking for one twice and another once makes m_found 3, and hasOtherMembers() would miss the
// third.
QJsonObject::const_iterator ObjectReader::lookUp(const char* key) {
  const auto member = m_json.constFind(QLatin1String(key));
  if (member != m_json.constEnd()) ++m_found;
  return member;
}

std::optional<QJsonValue> ObjectReader::present(const char* key) {
  const auto member = lookUp(key);
  if (member == m_json.constEnd() || member->isNull()) return std::nullopt;
  return QJsonValue(*member);
}

// Stops at the first hit, so the keys after it are not counted as looked up.
std::optional<QJsonValue> ObjectReader::firstPresent(std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (std::optional<QJsonValue> value = present(key)) return value;
  return std::nullopt;
}

// Members are read straight from the object, without a QJsonValue in between
// unless the kind is wrong.
std::optional<QString> ObjectReader::text(const char* key) {
  const auto member = lookUp(key);
  if (member == m_json.constEnd()) return std::nullopt;
  switch (member->type()) {
    case QJsonValue::String: return member->toString();
    case QJsonValue::Null: return std::nullopt;
    default: wrongKind(key, QStringLiteral("a text"), QJsonValue(*member));
  }
}

std::optional<qint64> ObjectReader::integer(const char* key) {
  const std::optional<QJsonValue> value = present(key);
  if (!value) return std::nullopt;
  const std::optional<qint64> result = integralValue(*value);
  // A number such as 2.5 is refused here just like a text, since integralValue gives nothing for
  // both.
  if (!result) wrongKind(key, QStringLiteral("an integer"), *value);
  return result;
}

std::optional<bool> ObjectReader::boolean(const char* key) {
  const auto member = lookUp(key);
  if (member == m_json.constEnd()) return std::nullopt;
  switch (member->type()) {
    case QJsonValue::Bool: return member->toBool();
    case QJsonValue::Null: return std::nullopt;
    default: wrongKind(key, QStringLiteral("a boolean"), QJsonValue(*member));
  }
}

std::optional<QString> ObjectReader::textForm(const char* key) {
  const std::optional<QJsonValue> value = present(key);
  if (!value) return std::nullopt;
  return textFormOf(*value);
}

// A non-null value of another kind throws at once, even if a later key holds a text.
std::optional<QString> ObjectReader::firstText(std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (std::optional<QString> value = text(key)) return value;
  return std::nullopt;
}

// A null would come out as the text "null", which is why textForm() filters it through present()
// first.
QString textFormOf(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  return QString::fromUtf8(OrderedJson::fromJsonValue(value).toJsonBytes());
}

std::optional<qint64> integralValue(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  // toInteger gives its default for a fraction or a value beyond 64 bits;
  // two different defaults tell those apart from a genuine value.
  const qint64 first = value.toInteger(0);
  // 7 returns at once as non-zero. 0 gives 0 with both defaults and is genuine, while 2.5 gives 0
  // and then 1, so it yields none.
  if (first != 0 || value.toInteger(1) == 0) return first;
  return std::nullopt;
}

std::optional<qint64> parseDecimal(const QString& text) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

QString replaceEscapedLineBreaks(QString text, const QString& replacement) {
  // Both escapes start with a backslash, so a text without one needs no search.
  if (!text.contains(u'\\')) return text;
  // Must come before the shorter form, which would otherwise match the tail of "\r\n" and leave a
  // stray "\r" behind.
  text.replace(QLatin1String("\\r\\n"), replacement);
  text.replace(QLatin1String("\\n"), replacement);
  return text;
}

QString utcIsoText(const QDateTime& instant) {
  // The "Z" is plain text in the format, so the conversion to UTC has to come first for it to be
  // true.
  return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

void FieldReader::operator()(const char* key, std::optional<QJsonArray>& member) {
  const std::optional<QJsonValue> value = m_reader.present(key);
  if (!value) return member.reset();
  if (!value->isArray()) wrongKind(key, QStringLiteral("a list"), *value);
  member = value->toArray();
}

std::optional<QJsonArray> FieldReader::objectList(const char* key) {
  // Calls the QJsonArray overload above, which already refuses anything but a list or null.
  std::optional<QJsonArray> elements;
  (*this)(key, elements);
  if (elements) {
    // A null element is no object either, so it fails the whole record.
    for (const QJsonValue& element : *elements)
      if (!element.isObject()) wrongKind(key, QStringLiteral("a list of objects"), element);
  }
  return elements;
}

// This overload is preferred to the generic template, which would add a member even for an absent
// list.
void FieldWriter::operator()(const char* key, const std::optional<QJsonArray>& member) {
  if (member) m_out.add(QString::fromLatin1(key), OrderedJson::fromJsonValue(*member));
}

}  // namespace json_fields
