#pragma once

#include <optional>
#include <variant>

#include <QJsonValue>
#include <QString>
#include <QStringList>

// One stored preference: a text, a boolean, a real number or a list of texts.
using PreferenceValue = std::variant<QString, bool, double, QStringList>;

// The value in the form the preference file holds it.
QJsonValue preferenceValueToJson(const PreferenceValue& value);

// The value a file entry holds, or nullopt when the entry is of no preference
// kind (null, an object, a list with anything but texts in it).
std::optional<PreferenceValue> preferenceValueFromJson(const QJsonValue& json);
