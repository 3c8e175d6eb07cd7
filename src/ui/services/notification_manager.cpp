#include "services/notification_manager.h"

#include "look/app_theme.h"
#include "platform/platform_exception.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

// The operating system's local-notification facility. Nothing on this platform
// sets it up, so it refuses whatever it is asked.
QCoro::Task<> cancelNotification(int) {
  throw platform::PlatformException(QStringLiteral("not-initialized"),
                                    QStringLiteral("Local notifications have not been initialised"));
  co_return;
}

}  // namespace

NotificationManager& NotificationManager::instance() {
  static auto* manager = new NotificationManager;  // lives until the process ends
  return *manager;
}

QCoro::Task<> NotificationManager::initialize() {
  if (m_isInitialized) co_return;
  logLine(QStringLiteral("ℹ️ Local notifications initialization bypassed on Windows"));
  m_isInitialized = true;
}

int NotificationManager::notificationId(const QString& chatId) {
  return static_cast<int>(AppTheme::stableHash(chatId) & 0x7fffffffU);
}

QCoro::Task<> NotificationManager::clearChatNotifications(QString chatId) {
  try {
    co_await cancelNotification(notificationId(chatId));
  } catch (...) {
    logLine(QStringLiteral("Error clearing chat notifications: ") + currentFailureText());
  }
}
