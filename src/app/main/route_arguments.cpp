/*
 * Turns the untyped map a route is pushed with into a typed struct, or throws an error naming the
 * route before a screen is made from it. Reads go through typedValue, which keeps two cases apart:
 * an absent or null value comes back empty for the caller to default or refuse, while a value of
 * the wrong type throws.
 */
#include "main/route_arguments.h"

namespace {

// The value under `key` when it is present and not null.
std::optional<QVariant> presentValue(const QVariantMap& arguments, const QString& key) {
  const QVariant value = arguments.value(key);
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> typedValue(const QString& route, const QVariantMap& arguments, const QString& key) {
  const std::optional<QVariant> value = presentValue(arguments, key);
  if (!value) return std::nullopt;
  // The type must match exactly and no QVariant conversion is tried: the number 5 under
  // "phoneNumber" throws with the text "phoneNumber" holds a int, not a QString.
  if (value->metaType() != QMetaType::fromType<T>())
    throw RouteArgumentError(route, QStringLiteral("\"") + key + QStringLiteral("\" holds a ") +
                                        QString::fromLatin1(value->metaType().name()) + QStringLiteral(", not a ") +
                                        QString::fromLatin1(QMetaType::fromType<T>().name()));
  return value->value<T>();
}

void requireMap(const QString& route, const QVariantMap& arguments) {
  if (arguments.isEmpty()) throw RouteArgumentError(route, QStringLiteral("an argument map is required"));
}

}  // namespace

OtpRouteArguments OtpRouteArguments::read(const QVariantMap& arguments) {
  const QString route = QStringLiteral("/otp");
  requireMap(route, arguments);
  // Called only for its throw: the text "true" is refused here, while an absent key passes.
  typedValue<bool>(route, arguments, QStringLiteral("isFromLogin"));
  return OtpRouteArguments{
      typedValue<QString>(route, arguments, QStringLiteral("phoneNumber")).value_or(QString()),
      typedValue<QString>(route, arguments, QStringLiteral("userId")).value_or(QString()),
      typedValue<QVariantMap>(route, arguments, QStringLiteral("deviceInfo")).value_or(QVariantMap()),
  };
}

// There is no requireMap here: an empty map is a valid way to open sign-up and leaves the phone
// number unset.
SignupRouteArguments SignupRouteArguments::read(const QVariantMap& arguments) {
  return SignupRouteArguments{typedValue<QString>(QStringLiteral("/signup"), arguments, QStringLiteral("phoneNumber"))};
}

UserChatRouteArguments UserChatRouteArguments::read(const QVariantMap& arguments) {
  const QString route = QStringLiteral("/user_chat");
  requireMap(route, arguments);
  const std::optional<chatModel> chat = typedValue<chatModel>(route, arguments, QStringLiteral("chat"));
  if (!chat) throw RouteArgumentError(route, QStringLiteral("\"chat\" is required"));
  // The comparison is case-sensitive, so "group" opens as a USER chat.
  const ChatType type = chat->chatType == QStringLiteral("GROUP") ? ChatType::GROUP : ChatType::USER;
  return UserChatRouteArguments{*chat, type};
}
