// The chat list's logout with its confirmation, and the back request with
// the exit question.
#include <QKeyEvent>
#include <QPushButton>

#include "api/auth_api.h"
#include "api/token_manager.h"
#include "home/chat_list_screen.h"
#include "home/home_question_dialog.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "services/firebase_messaging_handler.h"
#include "session/device_record.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

constexpr int kLogoutRequest = 2;

}  // namespace

// --- logout and exit

void ChatListScreen::showLogoutConfirmationDialog() {
  auto* dialog =
      new HomeQuestionDialog(QStringLiteral("Logout...?"), QStringLiteral("Are you sure you want to logout?"),
                             QStringLiteral("Logout"), noticeColour(NoticeKind::Failure));
  // Cancel needs no handler here, as it only closes the dialog. The dialog connected its own click
  // handler in its constructor, so that one runs before performLogout() starts.
  connect(dialog->answerButton(), &QPushButton::clicked, this,
          [this] { runDetached(performLogout(), QStringLiteral("_performLogout")); });
  navigator()->openDialog(dialog, {});
}

// The device record and the messaging cleanup each have their own try block, so a failure in
// either is logged and the logout still goes on to clear the session.
QCoro::Task<> ChatListScreen::performLogout() {
  auto self = guarded(this);
  // The size is read before the first wait, while the screen surely exists; the record takes the
  // height first, then the width.
  const QSize windowSize = window()->size();
  try {
    // "Unknown" stands in both when there is no preferences store and when the store has no such
    // entry.
    const QString deviceId = preferences
                                 ? preferences->getString(preference_keys::deviceId).value_or(QStringLiteral("Unknown"))
                                 : QStringLiteral("Unknown");
    const QString deviceType =
        preferences ? preferences->getString(preference_keys::deviceType).value_or(QStringLiteral("Unknown"))
                    : QStringLiteral("Unknown");
    // The record goes out without waiting for its answer.
    runDetached(AuthApi::deviceLoginLogout(deviceId, device_record::typeWithClientId(deviceType), kLogoutRequest,
                                           windowSize.height(), windowSize.width()),
                QStringLiteral("deviceLoginLogout"));
  } catch (...) {
    // This catches what is thrown while the call is being prepared; a later failure of the request
    // belongs to the detached task.
    logLine(QStringLiteral("Error calling deviceLoginLogout in Home: ") + currentFailureText());
  }
  try {
    const QString userId =
        preferences ? preferences->getString(preference_keys::userId).value_or(QString()) : QString();
    // An empty user id skips the unsubscribing but not the deletion of the token. If the
    // unsubscribing throws, deleteToken() is skipped too.
    if (!userId.isEmpty()) co_await FirebaseMessagingHandler::instance().unsubscribeFromUserChat(userId);
    co_await FirebaseMessagingHandler::instance().deleteToken();
  } catch (...) {
    logLine(QStringLiteral("Error during FCM cleanup in Home logout: ") + currentFailureText());
  }
  // The session is gone from the store before "/login" shows, so quitting
  // right after the logout cannot leave tokens for the next start.
  co_await TokenManager::instance().clearSession();
  // The session is cleared even if the list has gone meanwhile; only the change of page needs it
  // shown.
  if (!self.shown()) co_return;
  self->navigator()->replaceAll(QStringLiteral("/login"));
}

QCoro::Task<bool> ChatListScreen::showExitConfirmationDialog() {
  auto* dialog =
      new HomeQuestionDialog(QStringLiteral("Exit App...?"), QStringLiteral("Are you sure you want to exit the app?"),
                             QStringLiteral("Exit"), AppTheme::blue());
  const Navigator::DialogOptions options;
  const QVariant answer = co_await navigator()->showDialog(dialog, options);
  // An invalid or empty answer converts to false, so the app is left only on an explicit true.
  co_return answer.toBool();
}

// The order matters: embedded, the list never holds up the closing; otherwise a first back request
// only ends the search, and the next one asks the exit question.
QCoro::Task<bool> ChatListScreen::onWillPop() {
  if (m_isEmbedded) co_return true;
  if (m_isSearchMode) {
    clearSearch();
    co_return false;
  }
  const bool leave = co_await showExitConfirmationDialog();
  co_return leave;
}

void ChatListScreen::requestBack() {
  runDetached(
      [](LifetimeGuard<ChatListScreen> self) -> QCoro::Task<> {
        const bool leave = co_await self->onWillPop();
        if (!leave || !self.shown()) co_return;
        Navigator* shownBy = self->navigator();
        // With no page beneath to return to, leaving means closing the window.
        if (shownBy->canPop())
          shownBy->pop();
        else
          self->window()->close();
      }(guarded(this)),
      QStringLiteral("_onWillPop"));
}

void ChatListScreen::keyPressEvent(QKeyEvent* event) {
  const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
  // Search mode ends with Esc wherever the list is shown.
  if (back && m_isSearchMode) {
    clearSearch();
    event->accept();
    return;
  }
  // Embedded, the list leaves the back key to the layout around it.
  if (!m_isEmbedded && back) {
    requestBack();
    event->accept();
    return;
  }
  Page::keyPressEvent(event);
}
