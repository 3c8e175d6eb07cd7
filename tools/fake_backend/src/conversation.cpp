/*
 * Answers questions about one conversation whose messages come from two places: a run computed
 * from a rule and a sorted list of stored messages. Ids in the run are lower than the stored ones,
 * so lookups for the newest messages start in the stored list and continue into the run. Messages
 * of the run that were changed are kept in a map by id, which takes precedence over the rule.
 */
#include "conversation.h"

#include <algorithm>

namespace fake {
namespace {
constexpr qint64 kGeneratedReadDelayMs = 30 * 1000;

// Compares a message with a bare id for std::lower_bound, which needs m_stored in ascending id
// order.
auto byId(const Message& message, qint64 id) { return message.id < id; }

// How many numbers in [first, last] are even (both at least 0).
qint64 evenCount(qint64 first, qint64 last) { return last / 2 - (first + 1) / 2 + 1; }
}  // namespace

const Message* Conversation::stored(qint64 id) const {
  const auto found = std::lower_bound(m_stored.begin(), m_stored.end(), id, byId);
  return found != m_stored.end() && found->id == id ? &*found : nullptr;
}

// Works a message out from its offset in the run. With firstId 1 and three texts, id 5 has offset
// 4: evenSender wrote it, it takes text 4 % 3 = 1 and was sent at startMs + 4 * stepMs. The caller
// must make sure the id lies in the run.
Message Conversation::generated(qint64 id) const {
  if (const auto changed = m_changedInRun.find(id); changed != m_changedInRun.end()) return changed->second;
  const qint64 offset = id - m_run.firstId;
  Message message;
  message.id = id;
  message.senderId = m_run.senderOf(id);
  if (isGroup())
    message.groupId = groupId;
  else
    message.receiverId = message.senderId == m_run.evenSender ? m_run.oddSender : m_run.evenSender;
  message.text = m_run.texts->at(int(offset % m_run.texts->size()));
  message.sentMs = m_run.startMs + offset * m_run.stepMs;
  message.deliveredMs = message.sentMs;
  if (!isGroup() && readUpTo(message.receiverId) >= id) message.readMs = message.sentMs + kGeneratedReadDelayMs;
  return message;
}

std::optional<Message> Conversation::message(qint64 id) const {
  if (const Message* found = stored(id)) return *found;
  if (m_run.contains(id)) return generated(id);
  return std::nullopt;
}

std::optional<Message> Conversation::newest() const {
  if (!m_stored.empty()) return m_stored.back();
  if (m_run.count > 0) return generated(m_run.lastId());
  return std::nullopt;
}

std::vector<Message> Conversation::page(int limit, qint64 beforeId) const {
  std::vector<Message> newestFirst;
  // Walks backwards from the first stored id not below the bound. With a run of 1 to 100, limit 50
  // and beforeId 111, this takes 110 down to 101 and the run supplies 100 down to 61.
  auto it = beforeId > 0 ? std::lower_bound(m_stored.begin(), m_stored.end(), beforeId, byId) : m_stored.end();
  while (it != m_stored.begin() && int(newestFirst.size()) < limit) newestFirst.push_back(*--it);
  if (m_run.count > 0) {
    qint64 id = beforeId > 0 ? std::min(m_run.lastId(), beforeId - 1) : m_run.lastId();
    for (; id >= m_run.firstId && int(newestFirst.size()) < limit; --id) newestFirst.push_back(generated(id));
  }
  std::reverse(newestFirst.begin(), newestFirst.end());
  return newestFirst;
}

qint64 Conversation::readUpTo(const QString& userId) const {
  const auto found = m_readUpTo.find(userId);
  return found == m_readUpTo.end() ? 0 : found->second;
}

int Conversation::unreadFor(const QString& userId) const {
  const qint64 mark = readUpTo(userId);
  qint64 unread = 0;
  for (auto it = m_stored.rbegin(); it != m_stored.rend() && it->id > mark; ++it)
    unread += it->senderId != userId && !it->deleted;
  // Counts the run by arithmetic instead of building its messages.
  const qint64 first = std::max(mark + 1, m_run.firstId);
  if (m_run.count > 0 && first <= m_run.lastId()) {
    const qint64 firstOffset = first - m_run.firstId;
    const qint64 lastOffset = m_run.lastId() - m_run.firstId;
    // Even offsets belong to evenSender. For offsets 5 to 9 the even ones are 6 and 8, so
    // evenSender has three unread messages and oddSender two.
    const qint64 even = evenCount(firstOffset, lastOffset);
    const qint64 all = lastOffset - firstOffset + 1;
    if (userId == m_run.evenSender)
      unread += all - even;
    else if (userId == m_run.oddSender)
      unread += even;
    else
      unread += all;
    // The arithmetic above counted deleted messages too, so those of others beyond the mark are
    // taken off again.
    for (auto it = m_changedInRun.upper_bound(mark); it != m_changedInRun.end(); ++it)
      unread -= it->second.deleted && it->second.senderId != userId;
  }
  return int(unread);
}

}  // namespace fake
