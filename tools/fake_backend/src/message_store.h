#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "conversation.h"

namespace fake {

// Every conversation and message. Message ids come from one counter: unique
// across conversations and, within one, in the order of sending.
class MessageStore {
 public:
  Conversation& direct(const QString& userId, const QString& otherUserId);  // made when missing
  Conversation* findDirect(const QString& userId, const QString& otherUserId);
  Conversation& group(const QString& groupId);  // made when missing
  Conversation* findGroup(const QString& groupId);
  void removeGroup(const QString& groupId);
  // The one-to-one conversations of `userId`, in the order they began.
  const std::vector<Conversation*>& directsOf(const QString& userId) const;

  // Files `message` in its conversation (by group id, else by sender and
  // receiver) under the next id; returns the stored message.
  const Message& append(Message message);
  // Adds `count` generated messages to an empty conversation, the two users
  // taking turns, the last one sent at `lastSentMs`.
  void generate(Conversation& conversation, const QString& firstSender, const QString& secondSender, qint64 count,
                qint64 lastSentMs, qint64 stepMs, std::shared_ptr<const QStringList> texts);

  Conversation* conversationOf(qint64 messageId);
  // The message to change in place (a generated one is stored from now on).
  Message* editable(qint64 messageId);
  // `reader` has seen everything up to `upToId`: the others' messages get their read time.
  void markRead(Conversation& conversation, const QString& reader, qint64 upToId, qint64 nowMs);
  void clear(Conversation& conversation);

 private:
  std::unordered_map<QString, Conversation> m_conversations;
  std::unordered_map<QString, std::vector<Conversation*>> m_directsByUser;
  std::unordered_map<qint64, Conversation*> m_ownerOfStored;
  std::map<qint64, Conversation*> m_ownerOfRun;  // by the run's first id
  qint64 m_nextId = 1;
};

}  // namespace fake
