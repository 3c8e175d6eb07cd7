/*
 * Holds a JSON value as one variant and converts it to bytes and to and from Qt's JSON types.
 * Members stay in the order they were added, while a QJsonObject sorts them by name. The building
 * methods change the value in place and turn it into an object or a list where needed; the reading
 * methods give an empty or zero result for a wrong kind instead of failing. Both conversions walk
 * lists and objects recursively, and the byte writer appends everything to one buffer.
 */
#include "support/ordered_json.h"

#include <cmath>

#include <QJsonArray>
#include <QLocale>

namespace {

const OrderedJson::Members& noMembers() {
  static const OrderedJson::Members empty;
  return empty;
}

const OrderedJson::List& noItems() {
  static const OrderedJson::List empty;
  return empty;
}

void writeHex4(QByteArray& out, char16_t unit) {
  static constexpr char digits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xf];
}

// The escaping of QJsonDocument: the short escapes, \u00XX for other control
// characters, UTF-8 for everything else, and \uXXXX for a surrogate without its
// partner, which has no UTF-8 form.
void writeText(QByteArray& out, const QString& text) {
  out += '"';
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = text.at(i).unicode();
    switch (unit) {
      // Each `continue` here belongs to the loop, not the switch: the unit is done and the tests
      // below are skipped.
      case u'"': out += "\\\""; continue;
      case u'\\': out += "\\\\"; continue;
      case u'\b': out += "\\b"; continue;
      case u'\f': out += "\\f"; continue;
      case u'\n': out += "\\n"; continue;
      case u'\r': out += "\\r"; continue;
      case u'\t': out += "\\t"; continue;
      default: break;
    }
    if (unit < 0x20) {
      writeHex4(out, unit);
    } else if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
      // Both halves of the pair are converted together, as neither has a UTF-8 form alone; the
      // index then steps over the second.
      out += QStringView(text).mid(i, 2).toUtf8();
      ++i;
    } else if (QChar::isSurrogate(unit)) {
      writeHex4(out, unit);
    } else {
      out += QStringView(text).mid(i, 1).toUtf8();
    }
  }
  out += '"';
}

// `open`, the elements written by `write` with commas between them, `close`.
template <typename Elements, typename Write>
void writeJoined(QByteArray& out, char open, const Elements& elements, char close, Write write) {
  out += open;
  bool first = true;
  for (const auto& element : elements) {
    if (!first) out += ',';
    first = false;
    write(element);
  }
  out += close;
}

}  // namespace

OrderedJson OrderedJson::object() {
  OrderedJson value;
  // Set explicitly, so that an object without members is still an object and is written as {}.
  value.m_value.emplace<Members>();
  return value;
}

OrderedJson OrderedJson::list() {
  OrderedJson value;
  value.m_value.emplace<List>();
  return value;
}

OrderedJson OrderedJson::list(std::initializer_list<OrderedJson> items) {
  OrderedJson value;
  value.m_value.emplace<List>(items);
  return value;
}

// A value of another kind loses what it held and becomes an object. Names are not compared, so
// adding "a" twice keeps both members and both are written out; set() is the one that replaces.
OrderedJson& OrderedJson::add(const QString& key, OrderedJson value) {
  if (!isObject()) m_value.emplace<Members>();
  std::get<Members>(m_value).push_back(Member{key, std::move(value)});
  return *this;
}

// Replaces the first member of that name where it stands, so its place in the output does not
// change; a new name goes to the end.
OrderedJson& OrderedJson::set(const QString& key, OrderedJson value) {
  if (isObject()) {
    for (Member& member : std::get<Members>(m_value)) {
      if (member.key == key) {
        member.value = std::move(value);
        return *this;
      }
    }
  }
  return add(key, std::move(value));
}

// As with add(), a value of another kind is dropped and an empty list takes its place first.
OrderedJson& OrderedJson::append(OrderedJson item) {
  if (!isList()) m_value.emplace<List>();
  std::get<List>(m_value).push_back(std::move(item));
  return *this;
}

// Falls back to a shared empty sequence, so callers can loop over a value of any kind without
// testing it.
const OrderedJson::Members& OrderedJson::members() const {
  const auto* members = std::get_if<Members>(&m_value);
  return members ? *members : noMembers();
}

const OrderedJson::List& OrderedJson::items() const {
  const auto* items = std::get_if<List>(&m_value);
  return items ? *items : noItems();
}

// Gives the first member of that name, whereas toJsonObject() keeps the last. The pointer leads
// into this value, so it must not be kept across a change to its members.
const OrderedJson* OrderedJson::find(QStringView key) const {
  for (const Member& member : members())
    if (member.key == key) return &member.value;
  return nullptr;
}

// Nothing is converted: the number 1 and the text "true" both give false.
bool OrderedJson::toBool() const {
  const auto* value = std::get_if<bool>(&m_value);
  return value && *value;
}

// A stored double counts only if it is a whole number in range: 3.0 gives 3, but 2.5 gives 0 and
// is not rounded.
qint64 OrderedJson::toInteger() const {
  if (const auto* integer = std::get_if<qint64>(&m_value)) return *integer;
  return QJsonValue(toDouble()).toInteger();
}

// Integers beyond 2^53 may lose their last digits here; toInteger() returns them exactly.
double OrderedJson::toDouble() const {
  if (const auto* integer = std::get_if<qint64>(&m_value)) return static_cast<double>(*integer);
  if (const auto* real = std::get_if<double>(&m_value)) return *real;
  return 0;
}

QString OrderedJson::toText() const {
  const auto* text = std::get_if<QString>(&m_value);
  return text ? *text : QString();
}

QByteArray OrderedJson::toJsonBytes() const {
  QByteArray out;
  writeTo(out);
  return out;
}

void OrderedJson::writeTo(QByteArray& out) const {
  switch (kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += std::get<bool>(m_value) ? "true" : "false"; return;
    case Kind::Integer: out += QByteArray::number(std::get<qint64>(m_value)); return;
    case Kind::Double: {
      const double value = std::get<double>(m_value);
      // Uses the fewest digits that read back as the same double. JSON has no form for infinity or
      // NaN, so these become null.
      out += std::isfinite(value) ? QByteArray::number(value, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
      return;
    }
    case Kind::Text: writeText(out, std::get<QString>(m_value)); return;
    case Kind::List:
      writeJoined(out, '[', std::get<List>(m_value), ']', [&out](const OrderedJson& item) { item.writeTo(out); });
      return;
    case Kind::Object:
      writeJoined(out, '{', std::get<Members>(m_value), '}', [&out](const Member& member) {
        writeText(out, member.key);
        out += ':';
        member.value.writeTo(out);
      });
      return;
  }
}

QJsonValue OrderedJson::toJsonValue() const {
  switch (kind()) {
    case Kind::Null: return QJsonValue(QJsonValue::Null);
    case Kind::Bool: return std::get<bool>(m_value);
    case Kind::Integer: return std::get<qint64>(m_value);
    case Kind::Double: return std::get<double>(m_value);
    case Kind::Text: return std::get<QString>(m_value);
    case Kind::List: {
      QJsonArray array;
      for (const OrderedJson& item : std::get<List>(m_value)) array.append(item.toJsonValue());
      return array;
    }
    case Kind::Object: return toJsonObject();
  }
  return {};
}

QJsonObject OrderedJson::toJsonObject() const {
  // Stays empty when this value is not an object.
  QJsonObject object;
  // A later member of the same name wins, as it does when such bytes are parsed.
  for (const Member& member : members()) object.insert(member.key, member.value.toJsonValue());
  return object;
}

OrderedJson OrderedJson::fromJsonValue(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    // Qt reports one type for whole and fractional numbers; the type inside the variant tells them
    // apart.
    case QJsonValue::Double:
      // Integers keep every digit; only true doubles go through double.
      if (value.toVariant().typeId() == QMetaType::LongLong) return value.toInteger();
      return value.toDouble();
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
      OrderedJson result = list();
      for (const QJsonValue& item : value.toArray()) result.append(fromJsonValue(item));
      return result;
    }
    case QJsonValue::Object: {
      OrderedJson result = object();
      // Declared after `result`, because from here on the name hides the static function object().
      // The local copy also makes begin() and end() belong to the same object.
      const QJsonObject object = value.toObject();
      for (auto it = object.begin(); it != object.end(); ++it) result.add(it.key(), fromJsonValue(it.value()));
      return result;
    }
    // Undefined has no counterpart here and becomes the same value as null.
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
  }
  return {};
}

// The kind counts as well as the content: the integer 1 and the double 1.0 are not equal.
bool OrderedJson::operator==(const OrderedJson& other) const { return m_value == other.m_value; }
