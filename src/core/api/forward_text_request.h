#pragma once

#include <QString>

#include "records/chat_type.h"
#include "support/ordered_json.h"

// A copy of a text message sent to another chat ("/api/message/send-text"):
// the body of a sent text (SendMessageRequest) for the target chat, which
// never replies to anything.
struct ForwardTextRequest {
  QString messageText{};
  ChatType chatType = ChatType::USER;
  QString targetChatId{};
  OrderedJson toJson() const;
};
