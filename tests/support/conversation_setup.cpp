/*
 * Puts a session, a partner and a chat record in place for conversation tests, and steps them past
 * the hub's posted lists and a screen's loading. The partner's user id doubles as the chat's id in
 * a one-to-one chat.
 */
#include "support/conversation_setup.h"

#include <chrono>

#include <QCoreApplication>

#include "backend_state.h"
#include "chat/chat_detail_screen.h"
#include "hub/chat_stream_service.h"
#include "platform/preference_store.h"
#include "support/await.h"
#include "support/manual_clock.h"

namespace conversation_setup {

void storeSession(PreferenceStore& store, const QString& userId, const fake::IssuedTokens& tokens) {
  store.setString(QStringLiteral("accessToken"), tokens.accessToken);
  store.setString(QStringLiteral("refreshToken"), tokens.refreshToken);
  store.setString(QStringLiteral("userId"), userId);
  store.setString(QStringLiteral("sessionId"), tokens.sessionId);
}

QString addPartner(fake::BackendState& state) {
  fake::User partner;
  partner.firstName = QStringLiteral("Meera");
  partner.lastName = QStringLiteral("Iyer");
  partner.mobileNo = QStringLiteral("9123456780");
  partner.countryCode = QStringLiteral("+91");
  return state.users.add(partner).id;
}

chatModel oneToOneChat(const QString& partnerId, const QString& title) {
  return chatModel{.chatId = partnerId, .title = title, .chatType = QStringLiteral("USER")};
}

// Only events posted to the service itself are sent; those for other objects stay queued.
void deliverPostedLists() { QCoreApplication::sendPostedEvents(&ChatStreamService::instance()); }

bool endLoad(ChatDetailScreen* screen, ManualClock& clock) {
  bool ended = false;
  // Connected before the clock moves, since the load may end inside advance().
  const QMetaObject::Connection watch =
      QObject::connect(screen, &ChatDetailScreen::loadFinished, [&ended] { ended = true; });
  clock.advance(std::chrono::milliseconds(800));
  // Not loading also ends the wait, for a load another one overtook.
  const bool done = waitUntil([&] { return ended || !screen->isLoading(); });
  // The lambda refers to the local `ended`, so a later loadFinished must not reach it after the
  // return.
  QObject::disconnect(watch);
  return done;
}

}  // namespace conversation_setup
