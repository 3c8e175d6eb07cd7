/*
 * Builds tokens around chosen payloads and checks how JwtExpiry::read sorts them. A whole-number
 * `exp` gives ExpiresAt, a missing or null one NoExpiry, a token without exactly three parts
 * InvalidFormat, and other payloads Undecodable. The signature part is the same for each payload,
 * so reading does not verify it.
 */
#include <gtest/gtest.h>

#include "api/jwt_expiry.h"

namespace {
QString tokenWithPayload(const QByteArray& json) {
  const QByteArray payload = json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(payload) + QStringLiteral(".c2ln");
}
}  // namespace

TEST(JwtExpiry, ReadsTheExpiryClaimWhateverPaddingThePayloadNeeds) {
  // Payload lengths 4k, 4k+2 and 4k+3 after the "=" are dropped all decode.
  for (const QByteArray& json :
       {QByteArray(R"({"exp":1700000000})"), QByteArray(R"({"exp":1700000000,"a":1})"),
        QByteArray(R"({"exp":1700000000,"ab":1})"), QByteArray(R"({"exp":1700000000,"abc":1})")}) {
    // The 18 bytes of the first payload encode to 24 characters, the 25 of the third to 34 and the
    // 26 of the last to 35.
    const JwtExpiry expiry = JwtExpiry::read(tokenWithPayload(json));
    EXPECT_EQ(expiry.kind, JwtExpiry::Kind::ExpiresAt) << json.constData();
    EXPECT_EQ(expiry.expiresAt, 1700000000) << json.constData();
  }
}

TEST(JwtExpiry, TellsFormatErrorsFromUndecodablePayloads) {
  struct Case {
    QString token;
    JwtExpiry::Kind kind;
  };
  // An `exp` of the wrong type, such as "soon" or 1.5, makes the payload undecodable and does not
  // count as missing; valid JSON that is no object, like [1,2], is undecodable too.
  const Case cases[] = {
      {QString(), JwtExpiry::Kind::InvalidFormat},
      {QStringLiteral("a.b"), JwtExpiry::Kind::InvalidFormat},
      {QStringLiteral("a.b.c.d"), JwtExpiry::Kind::InvalidFormat},
      {QStringLiteral("a.abcde.c"), JwtExpiry::Kind::Undecodable},  // 4k+1 gets "===" and fails
      {QStringLiteral("a.!!!!.c"), JwtExpiry::Kind::Undecodable},
      {tokenWithPayload("[1,2]"), JwtExpiry::Kind::Undecodable},
      {tokenWithPayload("not json"), JwtExpiry::Kind::Undecodable},
      {tokenWithPayload(R"({"exp":"soon"})"), JwtExpiry::Kind::Undecodable},
      {tokenWithPayload(R"({"exp":1.5})"), JwtExpiry::Kind::Undecodable},
      {tokenWithPayload("\xff\xfe{}"), JwtExpiry::Kind::Undecodable},
      {tokenWithPayload(R"({"sub":"7"})"), JwtExpiry::Kind::NoExpiry},
      {tokenWithPayload(R"({"exp":null})"), JwtExpiry::Kind::NoExpiry},
  };
  for (const Case& c : cases) EXPECT_EQ(JwtExpiry::read(c.token).kind, c.kind) << c.token.toStdString();
}
