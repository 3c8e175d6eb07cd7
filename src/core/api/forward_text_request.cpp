/*
 * Fills a SendMessageRequest and lets it build the JSON; the target id goes into groupId or
 * receiverId by chat type.
 */
#include "api/forward_text_request.h"

#include "api/auth_api.h"

OrderedJson ForwardTextRequest::toJson() const {
  const bool group = chatType == ChatType::GROUP;
  return SendMessageRequest{.messageText = messageText,
                            .chatType = group ? QStringLiteral("GROUP") : QStringLiteral("USER"),
                            .receiverId = group ? QString() : targetChatId,
                            .groupId = group ? targetChatId : QString()}
      .toJson();
}
