#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// The answer of a group rename or deletion. "errors" is kept element by element
// as it came, and only when the answer had it.
struct GroupNameUpdateModel {
  std::optional<bool> success{};
  std::optional<QString> data{};
  std::optional<QString> message{};
  std::optional<QJsonArray> errors{};

  static GroupNameUpdateModel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("success", self.success);
    visit("data", self.data);
    visit("message", self.message);
    visit("errors", self.errors);
  }

  bool operator==(const GroupNameUpdateModel&) const = default;
};
