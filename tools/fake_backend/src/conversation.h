#pragma once

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QStringList>

#include "model.h"

namespace fake {

// A run of messages that exists only as a rule: ids firstId.. in order, the
// senders taking turns, one message every stepMs. Large conversations for
// benchmarks cost nothing until a message of them is changed.
struct GeneratedRun {
  qint64 firstId = 0;
  qint64 count = 0;
  qint64 startMs = 0;
  qint64 stepMs = 0;
  QString evenSender;  // sends the first, third, ... message
  QString oddSender;
  std::shared_ptr<const QStringList> texts;

  qint64 lastId() const { return firstId + count - 1; }
  bool contains(qint64 id) const { return count > 0 && id >= firstId && id <= lastId(); }
  QString senderOf(qint64 id) const { return (id - firstId) % 2 == 0 ? evenSender : oddSender; }
};

// One one-to-one or group conversation: its messages in id order (a generated
// run first, then the stored ones) and how far each participant has read.
class Conversation {
 public:
  QString groupId;  // group conversations
  QString userA;    // one-to-one conversations, the smaller id first
  QString userB;
  // What the chat list shows as the last message's time instead of the newest
  // message's, as an older service version wrote it (the demo's unreadable time).
  QString lastMessageTimeText;

  bool isGroup() const { return !groupId.isEmpty(); }
  QString partnerOf(const QString& userId) const { return userId == userA ? userB : userA; }
  bool isEmpty() const { return m_stored.empty() && m_run.count == 0; }

  std::optional<Message> message(qint64 id) const;
  std::optional<Message> newest() const;
  // The newest `limit` messages with an id below `beforeId` (0: no bound), oldest first.
  std::vector<Message> page(int limit, qint64 beforeId) const;
  // Messages of others after the last one `userId` has read, deleted ones not counted.
  int unreadFor(const QString& userId) const;
  qint64 readUpTo(const QString& userId) const;

 private:
  friend class MessageStore;

  Message generated(qint64 id) const;
  const Message* stored(qint64 id) const;

  std::vector<Message> m_stored;  // ascending ids, all after the run
  GeneratedRun m_run;
  std::map<qint64, Message> m_changedInRun;
  std::unordered_map<QString, qint64> m_readUpTo;
};

}  // namespace fake
