/*
 * Converts preferences between their variant form and JSON, so that a finite number, text, boolean
 * or text list reads back as the kind it was written.
 */
#include "platform/preference_value.h"

#include <QJsonArray>

namespace {
// Joins several lambdas into one callable, from which std::visit picks the overload for the type
// held.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
}  // namespace

QJsonValue preferenceValueToJson(const PreferenceValue& value) {
  return std::visit(
      Overloaded{[](const QString& text) { return QJsonValue(text); }, [](bool flag) { return QJsonValue(flag); },
                 [](double number) { return QJsonValue(number); },
                 [](const QStringList& texts) { return QJsonValue(QJsonArray::fromStringList(texts)); }},
      value);
}

std::optional<PreferenceValue> preferenceValueFromJson(const QJsonValue& json) {
  switch (json.type()) {
    case QJsonValue::String: return json.toString();
    case QJsonValue::Bool: return json.toBool();
    case QJsonValue::Double: return json.toDouble();
    case QJsonValue::Array: {
      QStringList texts;
      for (const QJsonValue& item : json.toArray()) {
        // One item of another kind rejects the whole list: ["a", 1] gives nullopt, while an empty
        // array gives an empty list.
        if (!item.isString()) return std::nullopt;
        texts.append(item.toString());
      }
      return texts;
    }
    default: return std::nullopt;
  }
}
