#pragma once

#include <QString>

#include "api/api_client.h"
#include "records/chat_type.h"

// The chat's ids among a file message's form fields ("/api/message/send-file"):
// the id that applies first, then the other one empty — "GroupId" and
// "ReceiverId" for a group, "ReceiverId" and "GroupId" for a one-to-one chat.
void appendChatIdFields(ApiClient::Fields& fields, ChatType chatType, const QString& chatId);
