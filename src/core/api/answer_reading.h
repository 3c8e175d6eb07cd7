#pragma once

#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Reading the service's answers the way every caller judges them: anything
// but a true "success" (or, for the answers that report so, "status") is a
// failure, told by its "message" or by the caller's own text.
namespace answer_reading {

// Whether the answer is an object whose "success" is the boolean true.
bool succeeded(const QJsonValue& answer);
// Whether the answer is an object whose "status" is the boolean true (the
// member changes and the message delete answer so).
bool statusTrue(const QJsonValue& answer);
// Whether an answer of an operation that does something states that nothing
// was done: an object with "success" or "status" false. Then why: its
// "message" text when it has one, else `fallback`; nothing for every other
// answer. An answer that states nothing (an empty body, a plain text, a list,
// an object without either member) is read by each operation as its own
// rules say, and for the send and the delete-alls that is success: taking
// such an answer for a refusal would have the user send a kept message again.
std::optional<QString> refusalOf(const QJsonValue& answer, const QString& fallback);
// The text form of the answer's "message", or `fallback` when it has none
// (absent or null).
QString messageOr(const QJsonValue& answer, const QString& fallback);
// The objects of the answer's "data" list, in order; none for an absent or
// null "data". Throws JsonTypeError for a "data" that is not a list or an
// element that is not an object.
QList<QJsonObject> dataObjects(const QJsonValue& answer);

}  // namespace answer_reading
