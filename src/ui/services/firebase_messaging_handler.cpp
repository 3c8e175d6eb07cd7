/*
 * Answers the push-messaging calls with little work of its own: initialising only logs,
 * unsubscribing finishes at once, and deleting the token is handed to PushTokenBookkeeping. The
 * sender names are static, so they can be filled and read without creating the handler.
 */
#include "services/firebase_messaging_handler.h"

#include "navigation/navigator.h"
#include "platform/platform_exception.h"
#include "platform/push_messaging_core.h"
#include "session/push_token_bookkeeping.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"

QPointer<Navigator> FirebaseMessagingHandler::navigatorKey;

FirebaseMessagingHandler& FirebaseMessagingHandler::instance() {
  // When the initialiser throws, the static stays uninitialised, so a later call checks for the
  // default app again and can still succeed.
  static auto* handler = [] {
    const auto* core = ServiceRegistry::instance().find<platform::PushMessagingCore>();
    if (!core || !core->defaultAppOptions())
      throw platform::PlatformException(QStringLiteral("no-app"),
                                        QStringLiteral("No push-messaging app has been created"));
    return new FirebaseMessagingHandler;  // lives until the process ends
  }();
  return *handler;
}

QCoro::Task<> FirebaseMessagingHandler::initialize(MessageCallback) {
  logLine(QStringLiteral("ℹ️ Firebase messaging handler initialization bypassed on Windows"));
  co_return;
}

QCoro::Task<> FirebaseMessagingHandler::deleteToken() { return PushTokenBookkeeping::removeStoredToken(); }

QCoro::Task<> FirebaseMessagingHandler::unsubscribeFromUserChat(QString) { co_return; }

QMap<QString, QString>& FirebaseMessagingHandler::keptSenderNames() {
  static QMap<QString, QString> names;
  return names;
}

void FirebaseMessagingHandler::updateSenderNames(const QMap<QString, QString>& names) {
  QMap<QString, QString>& kept = keptSenderNames();
  // Merges into the kept names: a chat missing from `names` keeps its earlier entry.
  for (auto it = names.begin(); it != names.end(); ++it) kept.insert(it.key(), it.value());
}

const QMap<QString, QString>& FirebaseMessagingHandler::senderNames() { return keptSenderNames(); }
