#pragma once

#include <unordered_map>
#include <vector>

#include "model.h"
#include "tokens.h"

namespace fake {

// The tokens handed to a client when a session opens or is renewed.
struct IssuedTokens {
  QString sessionId;
  QString accessToken;
  QString refreshToken;
  qint64 expiresAt = 0;  // of the access token, in seconds since the epoch
};

enum class RenewalOutcome { Renewed, UnknownToken, OtherUser };

struct Renewal {
  RenewalOutcome outcome = RenewalOutcome::UnknownToken;
  IssuedTokens tokens;
};

// Signed-in sessions with their access and refresh tokens. An access token is
// good while its session is active and its "exp" has not passed; a refresh
// token is good once: renewing replaces it.
class SessionBook {
 public:
  IssuedTokens open(const QString& userId, const DeviceInfo& device, qint64 nowMs, qint64 expiresAt);
  Renewal renew(const QString& refreshToken, const QString& userId, qint64 nowMs, qint64 expiresAt);

  // The active session a Bearer token belongs to, marking its activity; none
  // for a token that is unknown, expired, or of an ended session.
  Session* authorize(const QString& accessToken, qint64 nowMs);

  Session* find(const QString& sessionId);
  std::vector<const Session*> activeSessionsOf(const QString& userId) const;
  void end(const QString& sessionId);
  void endAllOf(const QString& userId);

 private:
  QString issueAccessToken(const QString& sessionId, qint64 nowMs, qint64 expiresAt);

  JwtSigner m_signer;
  std::unordered_map<QString, Session> m_sessions;
  std::vector<QString> m_order;
  std::unordered_map<QString, QString> m_sessionByRefreshToken;
  int m_nextId = 5001;
};

}  // namespace fake
