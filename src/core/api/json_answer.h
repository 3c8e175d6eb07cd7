#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

// Parses a whole answer body as one JSON value of any kind (an object, a list,
// a text, a number…); none when the body is not JSON.
std::optional<QJsonValue> parseJsonAnswer(const QString& body);

// The answer as JSON when it is JSON, else its raw text.
QJsonValue decodedAnswer(const QString& body);

// The parsed answer; raises a MessageException when it is not JSON.
QJsonValue requireJson(const std::optional<QJsonValue>& parsed);

// The kind of a decoded answer as log lines name it: "object", "list", "text",
// "number", "boolean" or "null".
QString jsonKindName(const QJsonValue& value);
