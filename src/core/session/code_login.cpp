#include "session/code_login.h"

#include <QJsonObject>

#include "records/json_fields.h"
#include "session/session_preferences.h"
#include "support/failure.h"

namespace {

[[noreturn]] void incomplete(const QString& what) {
  // The text names members only, never their values: it reaches the log.
  throw MessageException(QStringLiteral("The login answer holds no complete session: ") + what);
}

QString requiredToken(const QJsonObject& answer, const char* key) {
  const std::optional<QJsonValue> value = json_fields::ObjectReader(answer).present(key);
  if (!value || !value->isString() || value->toString().isEmpty())
    incomplete(QStringLiteral("\"%1\" is not a token").arg(QLatin1String(key)));
  return value->toString();
}

QString userText(const QJsonObject& user, const char* key) {
  const std::optional<QJsonValue> value = json_fields::ObjectReader(user).present(key);
  if (!value) return {};
  if (!value->isString()) incomplete(QStringLiteral("\"user\".\"%1\" is not a text").arg(QLatin1String(key)));
  return value->toString();
}

}  // namespace

std::optional<CodeLogin> CodeLogin::fromAnswer(const QJsonValue& answer) {
  const QJsonObject object = answer.toObject();
  if (!json_fields::ObjectReader(object).present("accessToken")) return std::nullopt;
  CodeLogin session;
  session.accessToken = requiredToken(object, "accessToken");
  session.refreshToken = requiredToken(object, "refreshToken");
  if (const std::optional<QJsonValue> id = json_fields::ObjectReader(object).firstPresent({"sessionID", "sessionId"}))
    session.sessionId = json_fields::textFormOf(*id);
  if (const std::optional<QJsonValue> user = json_fields::ObjectReader(object).present("user")) {
    if (!user->isObject()) incomplete(QStringLiteral("\"user\" is not an object"));
    session.user = User{userText(user->toObject(), "fullName"), userText(user->toObject(), "profileImage")};
  }
  return session;
}

void CodeLogin::store(const Identity& identity) const {
  using session_preferences::writeText;
  session_preferences::writeBool(QStringLiteral("isLoggedIn"), true);
  writeText(QStringLiteral("accessToken"), accessToken);
  writeText(QStringLiteral("refreshToken"), refreshToken);
  writeText(QStringLiteral("userId"), identity.userId);
  writeText(QStringLiteral("phoneNumber"), identity.phoneNumber);
  if (sessionId) writeText(QStringLiteral("sessionId"), *sessionId);
  writeText(QStringLiteral("deviceId"), identity.deviceId);
  writeText(QStringLiteral("deviceType"), identity.deviceType);
  if (user) {
    writeText(QStringLiteral("userFullName"), user->fullName);
    writeText(QStringLiteral("profileImage"), user->profileImage);
  }
}
