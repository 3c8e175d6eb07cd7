#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include "hub/chat_metadata_event.h"
#include "records/chat_type.h"
#include "records/message_model.h"

// Records are shared, not copied: a change made to a cached message is seen
// through every list that holds it.
using MessagePtr = std::shared_ptr<messageModel>;
using MessageList = QList<MessagePtr>;

// The process-wide hub between screens: it holds the open conversation's
// messages (oldest first), passes on messages of other chats and carries the
// notices of the group and account screens. It only knows what screens put in.
//
// The three signals are broadcast streams that replay nothing. The hub itself
// emits each one in a later step of the event loop, in the order of the calls,
// so a listener never runs inside the call that caused it, whatever its
// connection type. Each list on `stream` is a new list of the cached records,
// in cache order, as they stood at the call.
class ChatStreamService : public QObject {
  Q_OBJECT

 public:
  static ChatStreamService& instance();
  // Whether `message` is a reply whose quote the hub fills in, in place, from
  // the quoted message once it has it: the service left out the sender's name.
  static bool needsReplyDetails(const messageModel& message);

  // Opens the chat of `chatType` with `chatId`; the unread count restarts at 0.
  // A person and a group may share an id, so the kind is part of which chat
  // is open: a caller always says it.
  void setChatId(QString chatId, ChatType chatType);
  // No conversation is open any more; the unread count restarts at 0.
  void setChatId(std::nullopt_t);
  // Replaces the cache, fills in replies from it, emits the list.
  void setMessages(MessageList messages);
  // The same, opening the chat of `chatType` with `chatId` first.
  void setMessages(MessageList messages, QString chatId, ChatType chatType);
  // A message of the open chat is appended unless its id is cached already; one
  // of another chat goes to `backgroundStream` only.
  void addMessage(MessagePtr message);
  // Puts `message` in place of the cached record with its id; emits when found.
  void updateMessage(MessagePtr message);
  // Marks the cached record with `messageId` deleted; emits when found.
  void deleteMessage(qint64 messageId);
  // Removes every cached record with `messageId`; always emits.
  void removeMessage(qint64 messageId);
  // Stores the open chat's count of unseen messages; always emits, so the chat list shows it.
  void setActiveChatUnreadCount(qint64 count);
  void emitChatEvent(const ChatMetadataEvent& event);

  const std::optional<QString>& activeChatId() const { return m_activeChatId; }
  ChatType activeChatType() const { return m_activeChatType; }
  qint64 activeChatUnreadCount() const { return m_activeChatUnreadCount; }

 signals:
  void stream(const MessageList& messages);
  void backgroundStream(const MessagePtr& message);
  void metadataStream(const ChatMetadataEvent& event);

 private:
  ChatStreamService() = default;

  bool belongsToOpenChat(const messageModel& message) const;
  MessagePtr firstWithId(qint64 messageId) const;
  void emitList();
  void deliverLater(std::function<void()> emission);

  MessageList m_messages;
  std::optional<QString> m_activeChatId;
  ChatType m_activeChatType = ChatType::USER;
  qint64 m_activeChatUnreadCount = 0;
};
