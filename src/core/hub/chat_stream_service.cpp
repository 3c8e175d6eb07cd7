#include "hub/chat_stream_service.h"

#include <unordered_map>

#include "support/log.h"

namespace {

// Fills in the quoted message's details that the service left out of a reply.
void copyReplyDetails(messageModel& reply, const messageModel& original) {
  reply.replyToSenderName = original.userFullName;
  reply.replyToMessageText = original.messageText();
  reply.replyToMessageType = original.messageType;
  reply.replyToFilePath = original.fileName ? original.fileName : original.filePath;
}

QString textOf(const std::optional<qint64>& id) { return id ? QString::number(*id) : QStringLiteral("null"); }

}  // namespace

bool ChatStreamService::needsReplyDetails(const messageModel& message) {
  return message.replyToMessageId && (!message.replyToSenderName || message.replyToSenderName->isEmpty());
}

ChatStreamService& ChatStreamService::instance() {
  static ChatStreamService service;
  return service;
}

void ChatStreamService::setChatId(QString chatId, ChatType chatType) {
  m_activeChatId = std::move(chatId);
  m_activeChatType = chatType;
  m_activeChatUnreadCount = 0;
}

void ChatStreamService::setChatId(std::nullopt_t) {
  m_activeChatId.reset();
  m_activeChatType = ChatType::USER;
  m_activeChatUnreadCount = 0;
}

void ChatStreamService::setMessages(MessageList messages, QString chatId, ChatType chatType) {
  setChatId(std::move(chatId), chatType);
  setMessages(std::move(messages));
}

void ChatStreamService::setMessages(MessageList messages) {
  m_messages = std::move(messages);
  m_messages.removeAll(nullptr);

  // One pass indexes the ids (the first record with an id is the one quoted)
  // and fills in each reply whose original came before it, while that record
  // is still in the processor's caches; replies that come before their
  // original are filled in once the whole list is indexed.
  std::unordered_map<qint64, const messageModel*> firstById;
  firstById.reserve(static_cast<size_t>(m_messages.size()));
  QList<messageModel*> waiting;
  for (const MessagePtr& message : std::as_const(m_messages)) {
    if (message->messageId) firstById.try_emplace(*message->messageId, message.get());
    if (!needsReplyDetails(*message)) continue;
    const auto original = firstById.find(*message->replyToMessageId);
    if (original != firstById.end())
      copyReplyDetails(*message, *original->second);
    else
      waiting.append(message.get());
  }
  for (messageModel* reply : std::as_const(waiting)) {
    const auto original = firstById.find(*reply->replyToMessageId);
    if (original != firstById.end()) copyReplyDetails(*reply, *original->second);
  }
  emitList();
}

void ChatStreamService::addMessage(MessagePtr message) {
  if (!message) return;
  logLine(QStringLiteral("🔹 ChatStreamService.addMessage: msgId=") + textOf(message->messageId) +
          QStringLiteral(", replyToId=") + textOf(message->replyToMessageId) + QStringLiteral(", replySender=") +
          message->replyToSenderName.value_or(QStringLiteral("null")));
  if (m_activeChatId && !belongsToOpenChat(*message)) {
    deliverLater([this, message] { emit backgroundStream(message); });
    return;
  }
  if (message->messageId && firstWithId(*message->messageId)) return;
  if (needsReplyDetails(*message)) {
    if (const MessagePtr original = firstWithId(*message->replyToMessageId)) {
      copyReplyDetails(*message, *original);
      logLine(QStringLiteral("✅ Enriched reply bubble for message ") + textOf(message->messageId) +
              QStringLiteral(" using local cache"));
    } else {
      logLine(QStringLiteral("⚠️ Could not find original message ") + textOf(message->replyToMessageId) +
              QStringLiteral(" in local stream to enrich bubble"));
    }
  }
  m_messages.append(std::move(message));
  emitList();
}

void ChatStreamService::updateMessage(MessagePtr message) {
  if (!message || !message->messageId) return;
  for (MessagePtr& cached : m_messages) {
    if (cached->messageId == message->messageId) {
      cached = std::move(message);
      emitList();
      return;
    }
  }
}

void ChatStreamService::deleteMessage(qint64 messageId) {
  if (const MessagePtr cached = firstWithId(messageId)) {
    cached->isDeleted = true;
    emitList();
  }
}

void ChatStreamService::removeMessage(qint64 messageId) {
  m_messages.removeIf([messageId](const MessagePtr& cached) { return cached->messageId == messageId; });
  emitList();
}

void ChatStreamService::setActiveChatUnreadCount(qint64 count) {
  m_activeChatUnreadCount = count;
  emitList();
}

void ChatStreamService::emitChatEvent(const ChatMetadataEvent& event) {
  deliverLater([this, event] { emit metadataStream(event); });
}

bool ChatStreamService::belongsToOpenChat(const messageModel& message) const {
  // A group message belongs by its group alone, whoever sent it; a person's
  // chat never takes a group's message, nor a group a person's.
  if (message.groupId && !message.groupId->isEmpty())
    return m_activeChatType == ChatType::GROUP && message.groupId == m_activeChatId;
  if (m_activeChatType != ChatType::USER) return false;
  return message.senderId == m_activeChatId || message.receiverId == m_activeChatId;
}

MessagePtr ChatStreamService::firstWithId(qint64 messageId) const {
  for (const MessagePtr& cached : m_messages)
    if (cached->messageId == messageId) return cached;
  return nullptr;
}

void ChatStreamService::emitList() {
  // The list is taken now: what listeners get is the cache as this call left it.
  deliverLater([this, list = MessageList(m_messages)] { emit stream(list); });
}

void ChatStreamService::deliverLater(std::function<void()> emission) {
  // Posted to the hub itself, so no listener runs inside the call that caused
  // the emission, whatever its connection type; posted calls keep their order.
  QMetaObject::invokeMethod(this, std::move(emission), Qt::QueuedConnection);
}
