#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

// The session that a code login's answer hands over. The answer is read whole
// before anything is stored, so a broken answer never leaves half a session.
struct CodeLogin {
  QString accessToken;
  QString refreshToken;
  std::optional<QString> sessionId;  // "sessionID", else "sessionId", as text
  struct User {
    QString fullName;
    QString profileImage;
  };
  std::optional<User> user;

  // Who signed in on which device, stored beside the tokens.
  struct Identity {
    QString userId;
    QString phoneNumber;
    QString deviceId;
    QString deviceType;
  };

  // None when the answer refuses the code (it has no "accessToken"). Throws
  // when it has one but no whole session: both tokens non-empty texts, and a
  // "user", when there, an object with texts.
  static std::optional<CodeLogin> fromAnswer(const QJsonValue& answer);

  // Writes the session and the identity, each write done before the next;
  // throws when the store refuses one.
  void store(const Identity& identity) const;
};
