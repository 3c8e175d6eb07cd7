/*
 * Reads the success flag and message of an answer, treating anything but a JSON object as empty.
 */
#include "screen/auth/auth_answer.h"

#include <QJsonObject>

#include "model/json_fields.h"

namespace auth_answer {

bool succeeded(const QJsonValue& answer) {
  // The text "true" or the number 1 does not count.
  return answer.toObject().value(QStringLiteral("success")) == QJsonValue(true);
}

QString messageOr(const QJsonValue& answer, const QString& fallback) {
  return jsonfields::ObjectReader(answer.toObject()).textForm("message").value_or(fallback);
}

}  // namespace auth_answer
