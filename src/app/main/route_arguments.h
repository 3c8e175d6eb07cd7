#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

#include "records/chat_model.h"
#include "records/chat_type.h"
#include "support/failure.h"

// Arguments of the wrong kind for a route: a programming error, and building
// the route fails with it. A push without arguments hands the route an empty
// map, so an empty map counts as no map at all.
class RouteArgumentError : public Failure {
 public:
  RouteArgumentError(const QString& route, const QString& detail)
      : Failure(QStringLiteral("Invalid arguments for ") + route + QStringLiteral(": ") + detail) {}
};

// What the one-time-code screen is opened with. "isFromLogin" must be a
// boolean when present; nothing reads it further.
struct OtpRouteArguments {
  QString phoneNumber;     // "" when absent
  QString userId;          // "" when absent
  QVariantMap deviceInfo;  // empty when absent

  static OtpRouteArguments read(const QVariantMap& arguments);
};

// What the sign-up screen is opened with: a phone number, or nothing.
struct SignupRouteArguments {
  std::optional<QString> phoneNumber;

  static SignupRouteArguments read(const QVariantMap& arguments);
};

// The conversation opened by name: "chat" must hold a chatModel; the chat is a
// group chat only when its chatType is exactly "GROUP".
struct UserChatRouteArguments {
  chatModel chat;
  ChatType chatType = ChatType::USER;

  static UserChatRouteArguments read(const QVariantMap& arguments);
};
