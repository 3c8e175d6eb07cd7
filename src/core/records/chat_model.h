#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "records/chat_type.h"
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

// A chat as the lists, the two-pane layout and the forward page tell it apart:
// by its kind and its id, since a person and a group may share an id.
struct ChatKey {
  ChatType type = ChatType::USER;
  QString chatId;

  // GROUP for a record whose chatType is exactly "GROUP", else USER.
  static ChatKey of(const chatModel& chat);
  // One text per key ("GROUP/…" or "USER/…"), for tables keyed by text.
  QString text() const;

  bool operator==(const ChatKey&) const = default;
};
