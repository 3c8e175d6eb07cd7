/*
 * Sends copies of the selected messages to the chats picked on the forward page.
 * forwardSelectedMessages opens that page and waits for its targets, performForward walks targets
 * and messages and counts results, and forwardSingleMessage makes one request, or a download and
 * an upload for a file. The Context is passed by value, so it outlives each wait inside the
 * coroutines. The screen may close during any of them, so stillShown is asked again before its
 * hooks are used.
 */
#include "chat/forward/message_forwarding.h"

#include <QJsonObject>
#include <QVariant>

#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/forward_file_request.h"
#include "api/forward_text_request.h"
#include "chat/forward/forward_rules.h"
#include "chat/forward/forward_to_screen.h"
#include "files/file_download.h"
#include "files/private_temp_folder.h"
#include "navigation/navigator.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

// The screen's own answer wins when it gave one. Otherwise the walk goes from the screen up
// through its parents until one is on the navigator's stack.
bool stillShown(const MessageForwarding::Context& context) {
  if (!context.screen) return false;
  if (context.isShown) return context.isShown();
  const Navigator* shownBy = Navigator::of(context.screen);
  if (!shownBy) return false;
  // The screen may sit inside a page of the stack (a pane of the two-pane layout).
  for (const QWidget* widget = context.screen; widget; widget = widget->parentWidget())
    if (shownBy->isShown(widget)) return true;
  return false;
}

}  // namespace

QCoro::Task<> MessageForwarding::forwardSelectedMessages(Context context) {
  logLine(QStringLiteral("calling _forwardSelectedMessages"));
  if (!stillShown(context) || !context.selectedIds || context.selectedIds().isEmpty()) co_return;
  Navigator* shownBy = Navigator::of(context.screen);
  std::optional<ChatKey> openChat;
  if (context.chat.chatId) openChat = ChatKey{context.chatType, *context.chat.chatId};
  auto* page = new ForwardToScreen(openChat);
  const QVariant result = co_await shownBy->pushForResult(page);
  // Only a page closed by sending yields this type; going back ends the command here with the
  // selection kept.
  if (result.metaType() != QMetaType::fromType<QList<ForwardTarget>>()) co_return;
  const QList<ForwardTarget> targets = result.value<QList<ForwardTarget>>();
  // The hooks reach into the screen; a screen that went meanwhile is told nothing.
  if (targets.isEmpty() || !stillShown(context)) co_return;
  (void)co_await performForward(std::move(context), targets);
}

QCoro::Task<std::optional<MessageForwarding::Outcome>> MessageForwarding::performForward(Context context,
                                                                                         QList<ForwardTarget> targets) {
  if (!stillShown(context) || !context.messages || !context.selectedIds) co_return std::nullopt;
  // Taken once: a later change of the list or the selection does not alter the run.
  const QList<messageModel> chosen = forward_rules::selectedInOrder(context.messages(), context.selectedIds());
  // The selected messages may have left the list while the page was open.
  if (chosen.isEmpty()) co_return std::nullopt;

  Outcome outcome;
  // A failed copy does not stop the rest. Two targets and three messages make six calls, so
  // successes and failures add up to 6, while the summary also gets the target count, 2.
  for (const ForwardTarget& target : targets) {
    const QString chatId = target.chatId;
    const ChatType chatType = forward_rules::targetType(target);
    const QString caption = target.caption;
    for (const messageModel& message : chosen) {
      const bool accepted = co_await forwardSingleMessage(message, chatId, chatType, caption, context.currentUserId);
      if (accepted)
        ++outcome.successes;
      else
        ++outcome.failures;
    }
  }

  if (stillShown(context)) {
    const forward_rules::Summary summary =
        forward_rules::summary(outcome.successes, outcome.failures, static_cast<int>(targets.size()));
    if (context.showSnackbar) context.showSnackbar(summary.text, summary.kind);
  }
  // Asked again before each step, because the hook called just before may itself have closed the
  // screen.
  if (outcome.successes > 0 && stillShown(context)) {
    if (context.loadMessages) context.loadMessages();
    if (context.onMessageSent) context.onMessageSent();
  }
  // Runs whatever the counts are, so the selection is cleared even when every copy failed.
  if (stillShown(context) && context.clearSelection) context.clearSelection();
  co_return outcome;
}

// The parameters are values because a coroutine keeps references as they are, and the caller's
// objects could be gone after a wait.
QCoro::Task<bool> MessageForwarding::forwardSingleMessage(messageModel message, QString chatId, ChatType chatType,
                                                          QString caption, std::optional<QString> currentUserId) {
  try {
    if (message.hasFile()) {
      const QString url = message.fileUrl();
      if (url.isEmpty()) co_return false;
      const QString fileName = forward_rules::fileName(message, Clock::current().now().toMSecsSinceEpoch());
      // Checked before the download, so nothing is fetched that could not be sent. The throw lands
      // in the catch below, which logs it and gives false.
      if (!currentUserId || currentUserId->isEmpty())
        throw MessageException(QStringLiteral("no signed-in user to send the file as"));
      const ForwardFileRequest request{
          .senderId = *currentUserId,
          .messageText = forward_rules::fileMessageText(message, caption, fileName),
          .messageType = forward_rules::messageType(message),
          .chatType = chatType,
          .targetChatId = chatId,
      };
      const std::optional<QString> file = co_await file_download::downloadFileToTemp(url, fileName);
      if (!file) co_return false;
      // The upload reports its failures in its answer; it raises nothing.
      const QJsonValue answer = co_await ApiClient::uploadFile(request.toFields(), *file);
      // Released whatever the upload answered, since each copy downloads its own file.
      PrivateTempFolder::instance().release(*file);
      // Only a JSON true counts; a missing field or the text "true" compares unequal and makes the
      // copy a failure.
      co_return answer.toObject().value(QStringLiteral("success")) == QJsonValue(true);
    }
    const ForwardTextRequest request{
        .messageText = forward_rules::textMessageText(message, caption),
        .chatType = chatType,
        .targetChatId = chatId,
    };
    const PlainResponse sent = co_await AuthApi::sendMessage(request.toJson());
    co_return sent.status;
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Forward error: ") + failureText(error));
    co_return false;
  }
}
