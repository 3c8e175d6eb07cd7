#pragma once

#include <QJsonValue>
#include <QString>

// Reading the sign-in endpoints' answers the way the screens judge them.
namespace answer_reading {

// Whether the answer is an object whose "success" is the boolean true.
bool succeeded(const QJsonValue& answer);
// The text form of the answer's "message", or `fallback` when it has none.
QString messageOr(const QJsonValue& answer, const QString& fallback);

}  // namespace answer_reading
