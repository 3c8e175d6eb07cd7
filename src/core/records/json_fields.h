#pragma once

#include <initializer_list>
#include <optional>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "support/ordered_json.h"

// Reading record members out of the service's answers. A member of a kind
// (text, integer, boolean) accepts only that kind or null and otherwise throws
// JsonTypeError, which fails the whole record; a member read by its *text form*
// accepts any kind.
namespace json_fields {

// Reads the members of one object. Each call looks up its keys once and
// counts those the object has (null ones included), so a reader can tell
// whether the object holds keys it has not asked for.
class ObjectReader {
 public:
  explicit ObjectReader(const QJsonObject& json) : m_json(json) {}

  // The value under `key` when it is there and not null.
  std::optional<QJsonValue> present(const char* key);
  // The first of `keys` whose value is there and not null.
  std::optional<QJsonValue> firstPresent(std::initializer_list<const char*> keys);

  std::optional<QString> text(const char* key);
  std::optional<qint64> integer(const char* key);
  std::optional<bool> boolean(const char* key);
  std::optional<QString> textForm(const char* key);
  // The first non-null of `keys`, which must be a text.
  std::optional<QString> firstText(std::initializer_list<const char*> keys);

  // Whether the object has a key that none of the calls so far looked up.
  bool hasOtherMembers() const { return m_found < m_json.size(); }

 private:
  QJsonObject::const_iterator lookUp(const char* key);

  const QJsonObject& m_json;
  qsizetype m_found = 0;
};

// Any value as text: a text as it is, numbers in JSON notation (integers keep
// every digit), true/false, lists and objects as compact JSON.
QString textFormOf(const QJsonValue& value);
// The integer a number stands for, when it has no fraction and fits 64 bits.
std::optional<qint64> integralValue(const QJsonValue& value);
// A decimal integer with an optional sign; none when `text` is anything else.
std::optional<qint64> parseDecimal(const QString& text);

// The service escapes line breaks as the characters \r\n or \n; this puts
// `replacement` in their place (the four-character form first).
QString replaceEscapedLineBreaks(QString text, const QString& replacement);

// An instant as "yyyy-MM-ddTHH:mm:ss.zzzZ" in UTC, so that every reader, which
// takes a time without zone as UTC, gets the same instant back.
QString utcIsoText(const QDateTime& instant);

// Reads the members a record lists in `visitFields`, each under its own key.
class FieldReader {
 public:
  explicit FieldReader(const QJsonObject& json) : m_reader(json) {}
  void operator()(const char* key, std::optional<QString>& member) { member = m_reader.text(key); }
  void operator()(const char* key, std::optional<qint64>& member) { member = m_reader.integer(key); }
  void operator()(const char* key, std::optional<bool>& member) { member = m_reader.boolean(key); }
  // The elements as they are; none when the key is absent or null.
  void operator()(const char* key, std::optional<QJsonArray>& member);
  // Each element must be an object and is read as a Record; none when absent or null.
  template <typename Record>
  void operator()(const char* key, std::optional<QList<Record>>& member) {
    const std::optional<QJsonArray> elements = objectList(key);
    if (!elements) return member.reset();
    member.emplace();
    member->reserve(elements->size());
    for (const QJsonValue& element : *elements) member->append(Record::fromJson(element.toObject()));
  }

 private:
  std::optional<QJsonArray> objectList(const char* key);
  ObjectReader m_reader;
};

// Writes the members a record lists in `visitFields`, in that order; an absent
// value is written as null, an absent list is left out.
class FieldWriter {
 public:
  template <typename T>
  void operator()(const char* key, const std::optional<T>& member) {
    m_out.add(QString::fromLatin1(key), member);
  }
  void operator()(const char* key, const std::optional<QJsonArray>& member);
  template <typename Record>
  void operator()(const char* key, const std::optional<QList<Record>>& member) {
    if (!member) return;
    OrderedJson list = OrderedJson::list();
    for (const Record& record : *member) list.append(record.toJson());
    m_out.add(QString::fromLatin1(key), std::move(list));
  }
  OrderedJson take() { return std::move(m_out); }

 private:
  OrderedJson m_out = OrderedJson::object();
};

// The reader and writer of a record whose members are all listed by
// `Record::visitFields(record, visitor)`.
template <typename Record>
Record readFields(const QJsonObject& json) {
  Record record;
  FieldReader reader(json);
  Record::visitFields(record, reader);
  return record;
}

template <typename Record>
OrderedJson writeFields(const Record& record) {
  FieldWriter writer;
  Record::visitFields(record, writer);
  return writer.take();
}

}  // namespace json_fields
