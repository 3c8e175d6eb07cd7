#pragma once

#include <QString>

#include "api/api_client.h"
#include "records/chat_type.h"

// The form fields of a copy of a file message sent to another chat
// ("/api/message/send-file", beside the file part), the target's ids as every
// file message carries them; a copy never replies to anything.
struct ForwardFileRequest {
  QString senderId{};
  QString messageText{};
  QString messageType{};  // lower case: "image", "pdf", "file", "audio", ...
  ChatType chatType = ChatType::USER;
  QString targetChatId{};
  ApiClient::Fields toFields() const;
};
