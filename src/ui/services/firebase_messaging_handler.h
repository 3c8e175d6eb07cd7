#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QPointer>
#include <QString>

#include "records/message_model.h"

class Navigator;

// The push-messaging service. This desktop client receives no push messages,
// so start-up only notes that it is bypassed; what remains is removing the
// stored push token at sign-out and keeping the chat titles as sender names.
class FirebaseMessagingHandler {
 public:
  using MessageCallback = std::function<void(const messageModel& message)>;

  // The process-wide handler, created on first use. Creating it needs the
  // push-messaging core's default app; without one this throws.
  static FirebaseMessagingHandler& instance();

  // The callback is neither kept nor called: no message ever arrives here.
  QCoro::Task<> initialize(MessageCallback onMessageReceived = {});
  // Removes "fcm_token" from the preference store; never throws.
  QCoro::Task<> deleteToken();
  QCoro::Task<> unsubscribeFromUserChat(QString userId);

  // Chat (ChatKey::text(): its kind and id, as a person and a group may share
  // an id) → display name; a name already kept for a chat is replaced.
  static void updateSenderNames(const QMap<QString, QString>& names);
  static const QMap<QString, QString>& senderNames();

  // The navigator of the start-up failure screen's root, while it lives.
  static QPointer<Navigator> navigatorKey;

 private:
  FirebaseMessagingHandler() = default;
  static QMap<QString, QString>& keptSenderNames();
};
