/*
 * Names a conversation's kind with its type prefix, unlike chatModel's bare text.
 */
#include "records/chat_type.h"

QString toString(ChatType type) {
  return type == ChatType::GROUP ? QStringLiteral("ChatType.GROUP") : QStringLiteral("ChatType.USER");
}
