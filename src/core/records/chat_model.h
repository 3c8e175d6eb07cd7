#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// One conversation of the chat list, read tolerantly from the several shapes
// the service answers with. Records built by hand may leave members empty.
struct chatModel {
  std::optional<QString> chatId{};  // the other user's id, or the group's id
  std::optional<QString> title{};
  std::optional<QString> lastMessage{};  // one line
  std::optional<QString> lastMessageTime{};
  std::optional<qint64> unreadCount{};
  std::optional<QString> chatType{};  // "USER" or "GROUP"
  std::optional<QString> image{};
  std::optional<QString> mainImage{};

  // Accepts any kind of value for its texts, alternative keys and defaults
  // ("Unknown", "No messages yet", "USER"); never throws.
  static chatModel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  // The members copyWith may change; those left empty keep their old values.
  struct Changes {
    std::optional<QString> lastMessage{};
    std::optional<QString> lastMessageTime{};
    std::optional<QString> title{};
    std::optional<qint64> unreadCount{};
  };
  chatModel copyWith(const Changes& changes) const;

  bool operator==(const chatModel&) const = default;
};
