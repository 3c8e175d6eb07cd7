#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// The answer of a picture upload, read from the top level of the whole answer.
struct UplodProfileImage {
  std::optional<QString> message{};
  std::optional<QString> mainImageUrl{};
  std::optional<QString> thumbnailUrl{};

  static UplodProfileImage fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("message", self.message);
    visit("mainImageUrl", self.mainImageUrl);
    visit("thumbnailUrl", self.thumbnailUrl);
  }

  bool operator==(const UplodProfileImage&) const = default;
};
