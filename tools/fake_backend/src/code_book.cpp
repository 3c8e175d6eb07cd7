/*
 * Issues one-time codes per user and checks them when they come back. An issued code is kept in a
 * pending list with its time and also as the user's last code, then the listener is told.
 * Consuming drops expired entries first and removes the one that matches, while the record of the
 * last code stays.
 */
#include "code_book.h"

#include <algorithm>

#include <QRandomGenerator>

namespace fake {
namespace {
constexpr qint64 kCodeLifetimeMs = 10 * 60 * 1000;
}

QString CodeBook::issue(const QString& userId, const QString& channel, qint64 nowMs) {
  // The draw runs from 0 to 999999 and is padded to six digits, so 42 becomes "000042".
  const QString code = m_fixedCode.isEmpty() ? QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6,
                                                                        10, QLatin1Char('0'))
                                             : m_fixedCode;
  const IssuedCode issued{userId, channel, code};
  m_pending[userId].push_back({issued, nowMs});
  m_lastIssued[userId] = code;
  if (m_listener) m_listener(issued);
  return code;
}

bool CodeBook::consume(const QString& userId, const QStringList& channels, const QString& code, qint64 nowMs) {
  auto found = m_pending.find(userId);
  if (found == m_pending.end()) return false;
  std::vector<Pending>& pending = found->second;
  // The comparison is strict: a code exactly 600000 ms old still counts, one millisecond more and
  // it is dropped.
  std::erase_if(pending, [&](const Pending& p) { return nowMs - p.issuedMs > kCodeLifetimeMs; });
  const auto match = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
    return p.code.code == code && channels.contains(p.code.channel);
  });
  if (match == pending.end()) return false;
  // Only the first match goes. A fixed code issued twice has two entries and can be used twice.
  pending.erase(match);
  return true;
}

QString CodeBook::lastIssued(const QString& userId) const {
  const auto found = m_lastIssued.find(userId);
  return found == m_lastIssued.end() ? QString() : found->second;
}

}  // namespace fake
