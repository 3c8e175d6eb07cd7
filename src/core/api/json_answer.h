#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Parses a whole answer body as one JSON value of any kind (an object, a list,
// a text, a number…); none when the body is not JSON.
std::optional<QJsonValue> parseJsonAnswer(const QString& body);
// The same, read from `utf8`, the body's own bytes when they are UTF-8 (empty
// otherwise), where that gives the same value: an object or a list is parsed
// from them without encoding the text back, which for a page of records (a
// megabyte or more) costs about as much as reading its records.
std::optional<QJsonValue> parseJsonAnswer(const QString& body, const QByteArray& utf8);

// The answer as JSON when it is JSON, else its raw text.
QJsonValue decodedAnswer(const QString& body, const QByteArray& utf8 = {});

// The parsed answer; raises a MessageException when it is not JSON.
QJsonValue requireJson(const std::optional<QJsonValue>& parsed);

// The kind of a decoded answer as log lines name it: "object", "list", "text",
// "number", "boolean" or "null".
QString jsonKindName(const QJsonValue& value);
