#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace fake {

// What an access token says about its bearer.
struct AccessClaims {
  QString userId;
  QString sessionId;
  qint64 expiresAt = 0;  // whole seconds since the epoch
};

// Issues and checks access tokens as JSON Web Tokens signed with HMAC-SHA256.
// The key is drawn at random for every signer, so tokens of one fake backend
// mean nothing to another.
class JwtSigner {
 public:
  JwtSigner();

  QString sign(const AccessClaims& claims, qint64 issuedAt);
  // The claims of a token this signer issued, whatever its expiry; none for
  // anything else (foreign signature, malformed text, missing claims).
  std::optional<AccessClaims> verify(const QString& token) const;

 private:
  QByteArray signature(const QByteArray& signedPart) const;

  QByteArray m_key;
  quint64 m_serial = 0;
};

// A random, URL-safe text of `bytes` random bytes (refresh tokens, salts).
QString randomToken(int bytes = 32);
QByteArray randomBytes(int bytes);

}  // namespace fake
