/*
 * Builds the form in a fixed order: sender, text and type first, then the two id fields from
 * appendChatIdFields.
 */
#include "api/forward_file_request.h"

#include "api/file_message_fields.h"

ApiClient::Fields ForwardFileRequest::toFields() const {
  ApiClient::Fields fields;
  fields.append({QStringLiteral("SenderId"), senderId});
  fields.append({QStringLiteral("MessageText"), messageText});
  fields.append({QStringLiteral("MessageType"), messageType});
  appendChatIdFields(fields, chatType, targetChatId);
  return fields;
}
