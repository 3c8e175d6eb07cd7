#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "hub/chat_stream_service.h"
#include "look/notice_kind.h"
#include "records/chat_model.h"
#include "records/chat_type.h"
#include "records/message_model.h"

// What the attachment, download and sharing flows need of the open
// conversation, handed over by its screen. Each flow touches the conversation
// only through these, and only while `screen` lives.
struct ConversationHooks {
  chatModel chat;
  ChatType chatType = ChatType::USER;
  // The conversation's page: the parent of pickers and dialogs, the navigator's
  // anchor, and the life of the flows' work.
  QPointer<QWidget> screen;
  // The hub that holds the open conversation's messages (the process-wide one
  // when not given), or, in its place, how the conversation puts a message in
  // and takes one out (a conversation that has lent the hub to another one
  // opened above it keeps its messages to itself).
  ChatStreamService* hub = nullptr;
  std::function<void(const MessagePtr& message)> addMessage;
  std::function<void(qint64 messageId)> removeMessage;
  // The conversation's one way of showing a notice.
  std::function<void(const QString& text, NoticeKind kind)> showNotice;
  // The signed-in user's id (the stored "userId" when not given).
  std::function<std::optional<QString>()> currentUserId;
  // The message the next text or file replies to, and ending that reply.
  std::function<std::optional<messageModel>()> replyingTo;
  std::function<void()> cancelReply;
  // The compose text, which is also a preview's first caption.
  std::function<QString()> composeText;
  std::function<void(const QString& text)> setComposeText;
  // A full load of the conversation without scrolling to the newest message.
  std::function<QCoro::Task<>()> loadMessages;
  // The message with `messageId` in the conversation's current list, if there.
  std::function<std::optional<messageModel>(qint64 messageId)> findMessage;
  // Scrolls the conversation to its newest message.
  std::function<void()> scrollToBottom;
  // The opener's "a message was sent" callback, when it gave one.
  std::function<void()> onMessageSent;

  // The conversation's chat id, "" when it has none.
  QString chatId() const { return chat.chatId.value_or(QString()); }
};
