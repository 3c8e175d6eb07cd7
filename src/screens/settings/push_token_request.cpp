/*
 * Looks up the messaging service and awaits its token, turning a missing service, an empty token
 * or an exception from the request into no value, so the caller has one case to handle.
 */
#include "settings/push_token_request.h"

#include "platform/push_messaging_core.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"

QCoro::Task<std::optional<QString>> requestPushToken(QString logPrefix) {
  auto* core = ServiceRegistry::instance().find<platform::PushMessagingCore>();
  if (!core) {
    logLine(logPrefix + QStringLiteral("no push-messaging platform"));
    co_return std::nullopt;
  }
  try {
    const QString token = co_await core->requestToken();
    if (!token.isEmpty()) co_return token;
  } catch (...) {
    logLine(logPrefix + currentFailureText());
  }
  co_return std::nullopt;
}
