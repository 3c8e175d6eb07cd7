// Arbitrary text as an access token: reading its expiry claim must never crash,
// and only a token of three parts may get past the format check.
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "api/jwt_expiry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString token = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const JwtExpiry expiry = JwtExpiry::read(token);
  const bool threeParts = token.count(QLatin1Char('.')) == 2;
  if ((expiry.kind == JwtExpiry::Kind::InvalidFormat) == threeParts) std::abort();
  return 0;
}
