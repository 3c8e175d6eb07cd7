#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace fake {

// What an endpoint answers.
struct Reply {
  int status = 200;
  QByteArray contentType;
  QByteArray body;

  static Reply json(const QJsonObject& answer, int status = 200);
};

// {"success": true, "message": message, "data": data}, "data" left out when undefined.
QJsonObject succeeded(const QString& message, const QJsonValue& data = QJsonValue::Undefined);

// A request the service turns down in a normal answer: 200 with {"success": false, "message": message}.
Reply declined(const QString& message);

// A request the service refuses; the dispatcher answers it with `status` and
// {"success": false, "message": message, "errors": errors}.
struct ApiError {
  int status = 400;
  QString message;
  QStringList errors;

  Reply reply() const;
};

[[noreturn]] void refuse(int status, const QString& message);
// A malformed request: 400 whose "message" and only "errors" entry tell what is wrong.
[[noreturn]] void badRequest(const QString& problem);

}  // namespace fake
