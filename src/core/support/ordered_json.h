#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A JSON value whose objects keep their members in insertion order. QJsonObject
// sorts its keys, but request bodies and record writers must keep the order the
// service documents, so they are built with this type and turned into bytes here.
class OrderedJson {
 public:
  struct Member;
  using Members = std::vector<Member>;
  using List = std::vector<OrderedJson>;
  enum class Kind { Null, Bool, Integer, Double, Text, List, Object };

  // The constructors are defined below, once Member is complete.
  OrderedJson();  // null
  OrderedJson(std::nullptr_t);
  OrderedJson(bool value);
  template <std::integral T>
  requires(!std::same_as<T, bool>) OrderedJson(T value);
  template <std::floating_point T>
  OrderedJson(T value);
  OrderedJson(const QString& value);
  OrderedJson(const char* utf8);
  // An absent optional is written as null.
  template <typename T>
  OrderedJson(const std::optional<T>& value);

  static OrderedJson object();
  static OrderedJson list();
  // A list of the given values, in order.
  static OrderedJson list(std::initializer_list<OrderedJson> items);

  Kind kind() const { return static_cast<Kind>(m_value.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isList() const { return kind() == Kind::List; }

  // Object building: `add` appends a member; `set` replaces the value of an
  // existing member where it stands, or appends it. Both return *this, so
  // members can be chained. Calling either on a non-object makes it an object.
  OrderedJson& add(const QString& key, OrderedJson value);
  OrderedJson& set(const QString& key, OrderedJson value);
  // List building: appends an item (a non-list becomes an empty list first).
  OrderedJson& append(OrderedJson item);

  // The members of an object (empty for any other kind), in order, for walking
  // a value or building a changed copy of it.
  const Members& members() const;
  // The items of a list (empty for any other kind).
  const List& items() const;
  // The value of the first member named `key`, or nullptr.
  const OrderedJson* find(QStringView key) const;
  bool contains(QStringView key) const { return find(key) != nullptr; }

  bool toBool() const;
  qint64 toInteger() const;  // also for a double without fraction; 0 otherwise
  double toDouble() const;   // for integers and doubles; 0 otherwise
  QString toText() const;    // the text of a text value; "" otherwise

  // Compact UTF-8 JSON, byte for byte what QJsonDocument::Compact writes for the
  // same values in the same member order (non-finite numbers become null).
  QByteArray toJsonBytes() const;
  // QJsonValue sorts object keys; convert only where order no longer matters.
  QJsonValue toJsonValue() const;
  QJsonObject toJsonObject() const;  // {} unless this is an object
  static OrderedJson fromJsonValue(const QJsonValue& value);

  bool operator==(const OrderedJson& other) const;

 private:
  void writeTo(QByteArray& out) const;

  std::variant<std::monostate, bool, qint64, double, QString, List, Members> m_value;
};

struct OrderedJson::Member {
  QString key;
  OrderedJson value;
  bool operator==(const Member&) const = default;
};

inline OrderedJson::OrderedJson() = default;
inline OrderedJson::OrderedJson(std::nullptr_t) {}
inline OrderedJson::OrderedJson(bool value) : m_value(std::in_place_type<bool>, value) {}
template <std::integral T>
requires(!std::same_as<T, bool>) OrderedJson::OrderedJson(T value)
    : m_value(std::in_place_type<qint64>, static_cast<qint64>(value)) {}
template <std::floating_point T>
OrderedJson::OrderedJson(T value) : m_value(std::in_place_type<double>, static_cast<double>(value)) {}
inline OrderedJson::OrderedJson(const QString& value) : m_value(std::in_place_type<QString>, value) {}
inline OrderedJson::OrderedJson(const char* utf8) : m_value(std::in_place_type<QString>, QString::fromUtf8(utf8)) {}
template <typename T>
OrderedJson::OrderedJson(const std::optional<T>& value) {
  if (value) *this = OrderedJson(*value);
}
