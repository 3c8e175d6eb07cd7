/*
 * Adds two id fields after whatever the form already holds; any chat type but GROUP is handled as
 * one-to-one.
 */
#include "api/file_message_fields.h"

void appendChatIdFields(ApiClient::Fields& fields, ChatType chatType, const QString& chatId) {
  if (chatType == ChatType::GROUP) {
    fields.append({QStringLiteral("GroupId"), chatId});
    fields.append({QStringLiteral("ReceiverId"), QString()});
  } else {
    fields.append({QStringLiteral("ReceiverId"), chatId});
    fields.append({QStringLiteral("GroupId"), QString()});
  }
}
