#pragma once

#include <QString>

// What the payload of a JSON Web Token says about its expiry.
struct JwtExpiry {
  enum class Kind {
    InvalidFormat,  // not exactly three parts separated by "."
    Undecodable,    // the payload is not base64url JSON with an integral "exp"
    NoExpiry,       // no "exp", or "exp" is null
    ExpiresAt,      // `expiresAt` holds "exp" in seconds since the epoch
  };

  Kind kind = Kind::InvalidFormat;
  qint64 expiresAt = 0;
  QString error;  // why the payload could not be decoded

  // Reads the expiry claim of `token`. The payload is padded with "=" to a
  // multiple of four, so a payload whose length leaves 1 cannot decode.
  static JwtExpiry read(const QString& token);
};
