#include "api/forward_file_request.h"

ApiClient::Fields ForwardFileRequest::toFields() const {
  ApiClient::Fields fields;
  fields.append({QStringLiteral("SenderId"), senderId});
  fields.append({QStringLiteral("MessageText"), messageText});
  fields.append({QStringLiteral("MessageType"), messageType});
  if (chatType == ChatType::GROUP) {
    fields.append({QStringLiteral("GroupId"), targetChatId});
    fields.append({QStringLiteral("ReceiverId"), QString()});
  } else {
    fields.append({QStringLiteral("ReceiverId"), targetChatId});
    fields.append({QStringLiteral("GroupId"), QString()});
  }
  return fields;
}
