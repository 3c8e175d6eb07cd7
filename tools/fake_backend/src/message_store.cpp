/*
 * Keeps the conversations in one map, keyed by user pair or by group, and hands out message ids
 * from a single counter. Messages exist in two forms: those appended one by one, and a generated
 * run described by a few numbers and a list of texts. Two indexes lead from an id back to its
 * conversation; append(), generate() and clear() must keep them in step with the contents. The
 * indexes hold plain pointers into the map, which stay valid as it grows and end when an entry is
 * erased.
 */
#include "message_store.h"

#include <algorithm>

namespace fake {
namespace {
// Sorting the ids gives both directions one key: "7" with "3" and "3" with "7" both make "3|7".
QString directKey(const QString& a, const QString& b) {
  return a < b ? a + QLatin1Char('|') + b : b + QLatin1Char('|') + a;
}
QString groupKey(const QString& groupId) { return QStringLiteral("group:") + groupId; }

// A sender does not read their own message, and the first read time stands. Reading implies
// delivery, so a missing delivery time is filled with the same moment.
void noteRead(Message& message, const QString& reader, qint64 nowMs) {
  if (message.senderId == reader || message.readMs != 0) return;
  message.readMs = nowMs;
  if (message.deliveredMs == 0) message.deliveredMs = nowMs;
}
}  // namespace

Conversation& MessageStore::direct(const QString& userId, const QString& otherUserId) {
  const QString key = directKey(userId, otherUserId);
  const auto [it, made] = m_conversations.try_emplace(key);
  // True only on the first call for a pair, so each conversation enters the per-user lists once,
  // in the order of beginning.
  if (made) {
    Conversation& conversation = it->second;
    conversation.userA = std::min(userId, otherUserId);
    conversation.userB = std::max(userId, otherUserId);
    m_directsByUser[userId].push_back(&conversation);
    // A chat with oneself would otherwise be listed twice.
    if (otherUserId != userId) m_directsByUser[otherUserId].push_back(&conversation);
  }
  return it->second;
}

Conversation* MessageStore::findDirect(const QString& userId, const QString& otherUserId) {
  const auto found = m_conversations.find(directKey(userId, otherUserId));
  return found == m_conversations.end() ? nullptr : &found->second;
}

Conversation& MessageStore::group(const QString& groupId) {
  Conversation& conversation = m_conversations[groupKey(groupId)];
  conversation.groupId = groupId;
  return conversation;
}

Conversation* MessageStore::findGroup(const QString& groupId) {
  const auto found = m_conversations.find(groupKey(groupId));
  return found == m_conversations.end() ? nullptr : &found->second;
}

void MessageStore::removeGroup(const QString& groupId) {
  if (Conversation* conversation = findGroup(groupId)) {
    // Must precede the erase: it takes the message ids out of the indexes, which would otherwise
    // point to a destroyed conversation.
    clear(*conversation);
    m_conversations.erase(groupKey(groupId));
  }
}

const std::vector<Conversation*>& MessageStore::directsOf(const QString& userId) const {
  // Static, so that a reference to it can be returned for a user without conversations.
  static const std::vector<Conversation*> none;
  const auto found = m_directsByUser.find(userId);
  return found == m_directsByUser.end() ? none : found->second;
}

const Message& MessageStore::append(Message message) {
  // Picked while the message still holds its ids; it is moved away below.
  Conversation& conversation =
      message.groupId.isEmpty() ? direct(message.senderId, message.receiverId) : group(message.groupId);
  message.id = m_nextId++;
  m_ownerOfStored[message.id] = &conversation;
  conversation.lastMessageTimeText.clear();  // a new message brings its own time
  conversation.m_stored.push_back(std::move(message));
  return conversation.m_stored.back();
}

void MessageStore::generate(Conversation& conversation, const QString& firstSender, const QString& secondSender,
                            qint64 count, qint64 lastSentMs, qint64 stepMs, std::shared_ptr<const QStringList> texts) {
  // A run goes only into an empty conversation, so its ids come before those of messages appended
  // later.
  if (!conversation.isEmpty() || count <= 0 || !texts || texts->isEmpty()) return;
  // Counts back from the last time: 5 messages ending at 10000 with a step of 1000 start at 6000.
  // With m_nextId at 11 they take ids 11 to 15, and the next message gets 16.
  conversation.m_run = {m_nextId,     count,           lastSentMs - (count - 1) * stepMs, stepMs, firstSender,
                        secondSender, std::move(texts)};
  m_ownerOfRun[m_nextId] = &conversation;
  m_nextId += count;
}

Conversation* MessageStore::conversationOf(qint64 messageId) {
  if (const auto found = m_ownerOfStored.find(messageId); found != m_ownerOfStored.end()) return found->second;
  // Finds the first run that begins after the id; only the run before it can hold the id. With
  // runs of 5 from 11 and from 40, id 13 steps back to 11 and is found, while 20 steps back to 11
  // and fails contains().
  auto run = m_ownerOfRun.upper_bound(messageId);
  if (run == m_ownerOfRun.begin()) return nullptr;
  --run;
  return run->second->m_run.contains(messageId) ? run->second : nullptr;
}

Message* MessageStore::editable(qint64 messageId) {
  Conversation* conversation = conversationOf(messageId);
  if (!conversation) return nullptr;
  // try_emplace() keeps a copy made by an earlier change, so a second edit builds on the first.
  if (conversation->m_run.contains(messageId))
    return &conversation->m_changedInRun.try_emplace(messageId, conversation->generated(messageId)).first->second;
  return const_cast<Message*>(conversation->stored(messageId));
}

void MessageStore::markRead(Conversation& conversation, const QString& reader, qint64 upToId, qint64 nowMs) {
  const qint64 before = conversation.readUpTo(reader);
  // The read mark only moves forward; an older or equal id changes nothing.
  if (upToId <= before) return;
  // Ids ascend, so the walk from the newest can stop at the first one already read. With before 10
  // and upToId 14, id 16 is passed over, 12 is marked and 8 ends the loop.
  for (auto it = conversation.m_stored.rbegin(); it != conversation.m_stored.rend() && it->id > before; ++it)
    if (it->id <= upToId) noteRead(*it, reader, nowMs);
  conversation.m_readUpTo[reader] = upToId;
}

void MessageStore::clear(Conversation& conversation) {
  // Needs the ids, so it runs before m_stored is emptied. The conversation itself stays in the
  // map, and freed ids are not given out again.
  for (const Message& message : conversation.m_stored) m_ownerOfStored.erase(message.id);
  if (conversation.m_run.count > 0) m_ownerOfRun.erase(conversation.m_run.firstId);
  conversation.m_stored.clear();
  conversation.m_changedInRun.clear();
  conversation.m_run = {};
  conversation.lastMessageTimeText.clear();
}

}  // namespace fake
