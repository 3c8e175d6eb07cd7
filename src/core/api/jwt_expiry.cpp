/*
 * Reads the expiry from a token's middle part alone: split, pad, decode base64url, check the
 * UTF-8, parse the JSON, take "exp". The first step that fails returns at once with its own Kind
 * or error text, and expiresAt means something only for ExpiresAt.
 */
#include "api/jwt_expiry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include "records/json_fields.h"

namespace {

JwtExpiry undecodable(const QString& error) { return {JwtExpiry::Kind::Undecodable, 0, error}; }

// A padded base64url text decodes only when at most two "=" close it.
bool decodeBase64Url(const QString& padded, QByteArray* bytes) {
  // Three "=" come from a length that leaves 1, such as 5, which no whole number of bytes encodes
  // to.
  if (padded.endsWith(QLatin1String("==="))) return false;
  const auto result = QByteArray::fromBase64Encoding(
      padded.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return false;
  *bytes = *result;
  return true;
}

}  // namespace

JwtExpiry JwtExpiry::read(const QString& token) {
  const QStringList parts = token.split(QLatin1Char('.'));
  if (parts.size() != 3) return {Kind::InvalidFormat, 0, {}};

  QString payload = parts[1];
  // A length of 6 gets two "=", 7 gets one, and 8 stays as it is.
  if (payload.size() % 4 != 0) payload.append(QString(4 - payload.size() % 4, QLatin1Char('=')));

  QByteArray bytes;
  if (!decodeBase64Url(payload, &bytes)) return undecodable(QStringLiteral("FormatException: Invalid base64 data"));

  // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
  // next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (utf8.hasError()) return undecodable(QStringLiteral("FormatException: Invalid UTF-8 data"));

  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
  if (parseError.error != QJsonParseError::NoError)
    return undecodable(QStringLiteral("FormatException: ") + parseError.errorString());
  if (!document.isObject()) return undecodable(QStringLiteral("type error: the payload is not an object"));

  const QJsonValue exp = document.object().value(QLatin1String("exp"));
  if (exp.isUndefined() || exp.isNull()) return {Kind::NoExpiry, 0, {}};
  const std::optional<qint64> seconds = json_fields::integralValue(exp);
  if (!seconds) return undecodable(QStringLiteral("type error: \"exp\" is not an integer"));
  return {Kind::ExpiresAt, *seconds, {}};
}
