#pragma once

#include <QString>

#include "records/chat_type.h"
#include "support/ordered_json.h"

// A copy of a text message sent to another chat ("/api/message/send-text").
// Unlike a text typed in the conversation, the target's own id comes first:
// "receiverId" then "groupId" for a one-to-one chat, "groupId" then
// "receiverId" for a group. A copy never replies to anything.
struct ForwardTextRequest {
  QString messageText{};
  ChatType chatType = ChatType::USER;
  QString targetChatId{};
  OrderedJson toJson() const;
};
