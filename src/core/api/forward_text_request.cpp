#include "api/forward_text_request.h"

OrderedJson ForwardTextRequest::toJson() const {
  const QString receiverId = QStringLiteral("receiverId");
  const QString groupId = QStringLiteral("groupId");
  const bool group = chatType == ChatType::GROUP;
  return OrderedJson::object()
      .add(QStringLiteral("messageText"), messageText)
      .add(QStringLiteral("chatType"), group ? QStringLiteral("GROUP") : QStringLiteral("USER"))
      .add(group ? groupId : receiverId, targetChatId)
      .add(group ? receiverId : groupId, QString());
}
