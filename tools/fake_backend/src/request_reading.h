#pragma once

#include <optional>
#include <vector>

#include <QJsonObject>

#include "recorded_request.h"

// Strict reading of what a client sent: a request that lacks something, has
// it in another kind, or carries a member the endpoint does not take is
// refused with 400 and a "message" naming the problem.
namespace fake {

enum class Kind { Text, Integer, Boolean, Object, TextList };

struct Member {
  const char* key;
  Kind kind;
  bool required = true;
  bool nullable = false;
  const std::vector<Member>* members = nullptr;  // of an Object member
};
using Schema = std::vector<Member>;

// A member holding an object that matches `members`.
inline Member object(const char* key, const Schema& members) { return {key, Kind::Object, true, false, &members}; }
inline Member optional(Member member) {
  member.required = false;
  return member;
}
inline Member nullable(Member member) {
  member.nullable = true;
  return member;
}

// The body as a JSON object (sent as "application/json") that matches `schema`.
QJsonObject jsonBody(const RecordedRequest& request, const Schema& schema);
// The body as one JSON string.
QString jsonStringBody(const RecordedRequest& request);

// A query parameter that must be present and not blank.
QString requiredQuery(const RecordedRequest& request, const QString& name);
qint64 requiredQueryInteger(const RecordedRequest& request, const QString& name);
std::optional<qint64> optionalQueryInteger(const RecordedRequest& request, const QString& name);
// An id taken from the path, which must be a decimal integer.
qint64 integerId(const QString& text, const QString& what);

// Whole numbers that JSON carries exactly.
bool isJsonInteger(const QJsonValue& value);

}  // namespace fake
