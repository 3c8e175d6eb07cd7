#include "auth/otp_failure_messages.h"

#include <array>
#include <utility>

#include <QJsonObject>

#include "records/json_fields.h"

namespace otp_messages {

std::optional<QString> forFailure(const QString& failureText) {
  static const QString sessionExpired = QStringLiteral("Session expired. Please login again.");
  static const QString offline = QStringLiteral("No internet connection");
  static const std::array<std::pair<QString, QString>, 6> rows{{
      {QStringLiteral("401"), sessionExpired},
      {QStringLiteral("Session expired"), sessionExpired},
      {QStringLiteral("500"), QStringLiteral("Server error or invalid Otp. Please try again later.")},
      {QStringLiteral("SocketException"), offline},
      {QStringLiteral("No internet connection"), offline},
      {QStringLiteral("TimeoutException"), QStringLiteral("Request timeout. Please try again.")},
  }};
  for (const auto& [part, message] : rows)
    if (failureText.contains(part)) return message;
  return std::nullopt;
}

QString forLoginFailure(const QString& failureText) {
  return forFailure(failureText).value_or(QStringLiteral("Verification failed. Please try again."));
}

QString answerMessage(const QJsonValue& answer, const QString& fallback) {
  const std::optional<QJsonValue> message = json_fields::ObjectReader(answer.toObject()).present("message");
  return message ? json_fields::textFormOf(*message) : fallback;
}

}  // namespace otp_messages
