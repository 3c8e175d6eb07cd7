#pragma once

#include <optional>

#include <QString>

// The kind of a notice between screens.
enum class ChatEvent {
  updated,         // a group was renamed
  deleted,         // a group was deleted
  accountUpdated,  // the saved accounts changed
};

// "ChatEvent." followed by the value's name.
QString toString(ChatEvent event);

// A notice from the group and account screens to the chat list and the
// two-pane layout.
struct ChatMetadataEvent {
  QString chatId;                    // the group's id; "" for accountUpdated
  std::optional<QString> newName{};  // only with updated
  ChatEvent event = ChatEvent::updated;

  bool operator==(const ChatMetadataEvent&) const = default;
};
