#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

// What the code screen tells the user when a request fails.
namespace otp_messages {

// A thrown failure's message, chosen by words in its text form (the first
// that it contains wins); none when no word matches.
std::optional<QString> forFailure(const QString& failureText);
// The code login's message: a matching word's, else its own general message.
QString forLoginFailure(const QString& failureText);

// The "message" of an answer that reports a failure, or `fallback` when it has none.
QString answerMessage(const QJsonValue& answer, const QString& fallback);

}  // namespace otp_messages
