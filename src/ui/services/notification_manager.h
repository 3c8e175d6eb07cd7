#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

// The local-notification service. This desktop client shows no local
// notifications: start-up only notes that it is bypassed, and clearing a
// chat's notifications meets a facility that was never set up.
class NotificationManager {
 public:
  static NotificationManager& instance();

  // Only the first call does anything.
  QCoro::Task<> initialize();
  bool isInitialized() const { return m_isInitialized; }
  // Never throws; a refusal of the facility is logged.
  QCoro::Task<> clearChatNotifications(QString chatId);

  // The notification id of a chat: the same for the same chat id in every run.
  static int notificationId(const QString& chatId);

 private:
  NotificationManager() = default;

  bool m_isInitialized = false;
};
