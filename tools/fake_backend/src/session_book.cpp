/*
 * Opens, renews, checks and ends sessions. m_sessions owns the records, while m_order and
 * m_sessionByRefreshToken hold ids that must have a record there. Records are not erased: ending a
 * session only clears its active flag. Values named Ms are milliseconds, but expiresAt and the
 * token claims are whole seconds.
 */
#include "session_book.h"

namespace fake {
namespace {
qint64 seconds(qint64 ms) { return ms / 1000; }
}  // namespace

IssuedTokens SessionBook::open(const QString& userId, const DeviceInfo& device, qint64 nowMs, qint64 expiresAt) {
  const QString id = QString::number(m_nextId++);
  m_sessions[id] = Session{id, userId, device, nowMs, nowMs, true};
  m_order.push_back(id);
  const QString refreshToken = randomToken();
  m_sessionByRefreshToken[refreshToken] = id;
  return {id, issueAccessToken(id, nowMs, expiresAt), refreshToken, expiresAt};
}

// An empty Renewal means UnknownToken; it answers a token that was never issued or is already
// used, and also one whose session has ended. A token presented for another user stays in place,
// so its owner can still renew with it.
Renewal SessionBook::renew(const QString& refreshToken, const QString& userId, qint64 nowMs, qint64 expiresAt) {
  const auto found = m_sessionByRefreshToken.find(refreshToken);
  if (found == m_sessionByRefreshToken.end()) return {};
  Session& session = m_sessions.at(found->second);
  if (!session.active) return {};
  if (session.userId != userId) return {RenewalOutcome::OtherUser, {}};
  // Makes the old token good only once. `session` refers into m_sessions, so it outlives this
  // entry.
  m_sessionByRefreshToken.erase(found);
  const QString next = randomToken();
  m_sessionByRefreshToken[next] = session.id;
  session.lastActivityMs = nowMs;
  return {RenewalOutcome::Renewed, {session.id, issueAccessToken(session.id, nowMs, expiresAt), next, expiresAt}};
}

QString SessionBook::issueAccessToken(const QString& sessionId, qint64 nowMs, qint64 expiresAt) {
  const Session& session = m_sessions.at(sessionId);
  return m_signer.sign({session.userId, session.id, expiresAt}, seconds(nowMs));
}

Session* SessionBook::authorize(const QString& accessToken, qint64 nowMs) {
  const auto claims = m_signer.verify(accessToken);
  // The second named by expiresAt still counts: with expiresAt 100, a time of 100999 ms is
  // accepted and 101000 ms is not.
  if (!claims || seconds(nowMs) > claims->expiresAt) return nullptr;
  Session* session = find(claims->sessionId);
  // The signature alone does not decide: once a session is ended, its unexpired tokens stop
  // working too.
  if (!session || !session->active || session->userId != claims->userId) return nullptr;
  session->lastActivityMs = nowMs;
  return session;
}

Session* SessionBook::find(const QString& sessionId) {
  const auto found = m_sessions.find(sessionId);
  return found == m_sessions.end() ? nullptr : &found->second;
}

// Walks m_order because the unordered map has no order of its own; the result runs from the oldest
// session to the newest.
std::vector<const Session*> SessionBook::activeSessionsOf(const QString& userId) const {
  std::vector<const Session*> sessions;
  for (const QString& id : m_order) {
    const Session& session = m_sessions.at(id);
    if (session.active && session.userId == userId) sessions.push_back(&session);
  }
  return sessions;
}

void SessionBook::end(const QString& sessionId) {
  if (Session* session = find(sessionId)) session->active = false;
}

void SessionBook::endAllOf(const QString& userId) {
  for (auto& [id, session] : m_sessions)
    if (session.userId == userId) session.active = false;
}

}  // namespace fake
