/*
 * Draws random tokens and signs and checks JSON Web Tokens. sign() joins the encoded header and
 * payload with a dot and appends the HMAC of exactly that text; verify() computes the HMAC again
 * over the same text before it decodes a claim. Expiry is left to the caller of verify().
 */
#include "tokens.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace fake {
namespace {
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
}

std::optional<QJsonObject> decodePart(const QByteArray& part) {
  // Without the abort option Qt skips characters outside the alphabet; with it they make the part
  // invalid.
  const auto decoded = QByteArray::fromBase64Encoding(part, kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(*decoded);
  if (!document.isObject()) return std::nullopt;
  return document.object();
}

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how much of a signature matched.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference |= char(a[i] ^ b[i]);
  return difference == 0;
}
}  // namespace

QByteArray randomBytes(int bytes) {
  QByteArray result(bytes, Qt::Uninitialized);
  // Has to fill the whole range, since the array starts uninitialized. system() draws from the
  // operating system's generator.
  QRandomGenerator::system()->generate(result.begin(), result.end());
  return result;
}

// Without padding, the default 32 bytes become 43 characters.
QString randomToken(int bytes) { return QString::fromLatin1(randomBytes(bytes).toBase64(kBase64Url)); }

JwtSigner::JwtSigner() : m_key(randomBytes(32)) {}

QString JwtSigner::sign(const AccessClaims& claims, qint64 issuedAt) {
  const QByteArray header = encodePart({{"alg", "HS256"}, {"typ", "JWT"}});
  // The serial in "jti" keeps two tokens apart even when one session gets both within the same
  // second.
  const QByteArray payload = encodePart({{"sub", claims.userId},
                                         {"sid", claims.sessionId},
                                         {"iat", issuedAt},
                                         {"exp", claims.expiresAt},
                                         {"jti", QString::number(++m_serial)}});
  const QByteArray signedPart = header + '.' + payload;
  return QString::fromLatin1(signedPart + '.' + signature(signedPart));
}

std::optional<AccessClaims> JwtSigner::verify(const QString& token) const {
  const QByteArray text = token.toLatin1();
  const qsizetype lastDot = text.lastIndexOf('.');
  // Two dots separate header, payload and signature; the text before the last one is what was
  // signed.
  if (lastDot < 0 || text.count('.') != 2) return std::nullopt;
  const QByteArray signedPart = text.left(lastDot);
  if (!sameBytes(signature(signedPart), text.mid(lastDot + 1))) return std::nullopt;
  const auto payload = decodePart(signedPart.mid(signedPart.indexOf('.') + 1));
  if (!payload) return std::nullopt;
  AccessClaims claims{payload->value("sub").toString(), payload->value("sid").toString(),
                      payload->value("exp").toInteger()};
  // Missing or mistyped claims read as empty text or 0, so these values count as absent.
  if (claims.userId.isEmpty() || claims.sessionId.isEmpty() || claims.expiresAt == 0) return std::nullopt;
  return claims;
}

QByteArray JwtSigner::signature(const QByteArray& signedPart) const {
  return QMessageAuthenticationCode::hash(signedPart, m_key, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

}  // namespace fake
