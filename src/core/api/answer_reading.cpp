#include "api/answer_reading.h"

#include <QJsonObject>

#include "records/json_fields.h"

namespace answer_reading {

bool succeeded(const QJsonValue& answer) {
  return answer.toObject().value(QStringLiteral("success")) == QJsonValue(true);
}

bool statusTrue(const QJsonValue& answer) {
  return answer.toObject().value(QStringLiteral("status")) == QJsonValue(true);
}

QString messageOr(const QJsonValue& answer, const QString& fallback) {
  return json_fields::ObjectReader(answer.toObject()).textForm("message").value_or(fallback);
}

}  // namespace answer_reading
