/*
 * Builds the JSON answers of the endpoints, which carry a "success" flag and a "message". Refusals
 * travel as a thrown ApiError, so a helper deep inside a handler can stop it, and reply() turns
 * the error into an answer.
 */
#include "reply.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace fake {

Reply Reply::json(const QJsonObject& answer, int status) {
  return {status, QByteArrayLiteral("application/json; charset=utf-8"),
          QJsonDocument(answer).toJson(QJsonDocument::Compact)};
}

QJsonObject succeeded(const QString& message, const QJsonValue& data) {
  QJsonObject answer{{"success", true}, {"message", message}};
  // A JSON null is not undefined, so it still appears as "data": null.
  if (!data.isUndefined()) answer.insert(QStringLiteral("data"), data);
  return answer;
}

Reply declined(const QString& message) { return Reply::json({{"success", false}, {"message", message}}); }

Reply ApiError::reply() const {
  QJsonObject answer{{"success", false}, {"message", message}};
  if (!errors.isEmpty()) answer.insert(QStringLiteral("errors"), QJsonArray::fromStringList(errors));
  return Reply::json(answer, status);
}

void refuse(int status, const QString& message) { throw ApiError{status, message, {}}; }

void badRequest(const QString& problem) { throw ApiError{400, problem, {problem}}; }

}  // namespace fake
