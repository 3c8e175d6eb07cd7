/*
 * Remembers the first options given for the default app and refuses conflicting ones; both
 * identifier requests end in an "unavailable" exception.
 */
#include "platform/local_push_messaging_core.h"

#include "platform/platform_exception.h"

namespace platform {
namespace {

[[noreturn]] void throwUnavailable(const QString& what) {
  throw PlatformException(QStringLiteral("unavailable"), what + QStringLiteral(" is not available on this platform"));
}

}  // namespace

QCoro::Task<> LocalPushMessagingCore::initializeApp(config::PushOptions options) {
  if (!m_defaultApp) {
    m_defaultApp = std::move(options);
    co_return;
  }
  // Only these two fields are compared; other differences pass, and the first options stay.
  if (m_defaultApp->apiKey != options.apiKey || m_defaultApp->storageBucket != options.storageBucket)
    throw PlatformException(QStringLiteral("duplicate-app"),
                            QStringLiteral("The default app already exists with other options"));
}

QCoro::Task<QString> LocalPushMessagingCore::requestToken() {
  throwUnavailable(QStringLiteral("The messaging token"));
  // Never reached, but co_return makes this a coroutine, so the exception travels in the task to
  // whoever awaits it.
  co_return QString();
}

QCoro::Task<QString> LocalPushMessagingCore::requestInstallationId() {
  throwUnavailable(QStringLiteral("The installation id"));
  co_return QString();
}

}  // namespace platform
