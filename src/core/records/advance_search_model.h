#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// One user found by the search.
struct AdvanceSearchModel {
  std::optional<QString> userId{};
  std::optional<QString> firstName{};
  std::optional<QString> lastName{};
  std::optional<QString> mobileNo{};
  // The thumbnail's address when the service gave one, else the full picture's.
  std::optional<QString> profileImage{};
  std::optional<bool> isActive{};
  std::optional<QString> lastSeen{};  // the service sends none; a value fails the reading

  static AdvanceSearchModel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  bool operator==(const AdvanceSearchModel&) const = default;
};
