/*
 * Turns the answer to a login code into a session held in memory, and writes such a session to the
 * preference store. Reading and writing are separate steps: fromAnswer checks the tokens, the
 * session id and the user in turn and throws through incomplete at the first defect, touching no
 * stored value. store then writes one key after another through session_preferences, where a
 * refused write throws and ends the sequence.
 */
#include "session/code_login.h"

#include <QJsonObject>

#include "platform/preference_keys.h"
#include "records/json_fields.h"
#include "session/session_preferences.h"
#include "support/failure.h"

namespace {

[[noreturn]] void incomplete(const QString& what) {
  // The text names members only, never their values: it reaches the log.
  throw MessageException(QStringLiteral("The login answer holds no complete session: ") + what);
}

// A token that is missing, empty or not a text throws, so no caller gets an empty one back.
QString requiredToken(const QJsonObject& answer, const char* key) {
  const std::optional<QJsonValue> value = json_fields::ObjectReader(answer).present(key);
  if (!value || !value->isString() || value->toString().isEmpty())
    incomplete(QStringLiteral("\"%1\" is not a token").arg(QLatin1String(key)));
  return value->toString();
}

QString userText(const QJsonObject& user, const char* key) {
  const std::optional<QJsonValue> value = json_fields::ObjectReader(user).present(key);
  // A missing name or picture is no defect and gives a null QString; a value of another kind
  // throws.
  if (!value) return {};
  if (!value->isString()) incomplete(QStringLiteral("\"user\".\"%1\" is not a text").arg(QLatin1String(key)));
  return value->toString();
}

}  // namespace

std::optional<CodeLogin> CodeLogin::fromAnswer(const QJsonValue& answer) {
  const QJsonObject object = answer.toObject();
  // This test must come before requiredToken, which would turn a refused code into an exception
  // instead of nullopt.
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
  session_preferences::writeBool(preference_keys::isLoggedIn, true);
  writeText(preference_keys::accessToken, accessToken);
  writeText(preference_keys::refreshToken, refreshToken);
  writeText(preference_keys::userId, identity.userId);
  writeText(preference_keys::phoneNumber, identity.phoneNumber);
  // Without a session id nothing is written, so the key stays as it was; the user's two keys below
  // follow the same rule.
  if (sessionId) writeText(preference_keys::sessionId, *sessionId);
  writeText(preference_keys::deviceId, identity.deviceId);
  writeText(preference_keys::deviceType, identity.deviceType);
  if (user) {
    writeText(preference_keys::userFullName, user->fullName);
    writeText(preference_keys::profileImage, user->profileImage);
  }
}
