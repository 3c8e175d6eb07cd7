// Sending a text, the reply and edit targets, editing and deleting, and the
// input bar's own wiring (emoji panel, backspace, cancelling an edit).
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "api/token_manager.h"
#include "chat/chat_detail_rules.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/edit_message_dialog.h"
#include "chat/input/chat_input_widget.h"
#include "lists/message_list_view.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/graphemes.h"

namespace rules = chat_detail_rules;

// Shows the message at once as a local copy, then sends it. Success ends in a full load that
// brings the service's own record; failure takes the copy out again by its temporary id.
QCoro::Task<> ChatDetailScreen::sendMessage() {
  auto self = guarded(this);
  const QString text = m_messageText->toPlainText().trimmed();
  if (text.isEmpty()) co_return;
  const QDateTime now = Clock::current().now();
  // Milliseconds since 1970 serve as the id until the service's record arrives; midnight UTC on 1
  // January 2024 would give 1704067200000.
  const qint64 temporaryId = now.toMSecsSinceEpoch();
  // Held separately so that the local copy and the request answer the same message, whatever
  // becomes of m_replyingTo during the send.
  const MessagePtr replyTarget = m_replyingTo;
  auto copy = std::make_shared<messageModel>(rules::localCopy({
      .temporaryId = temporaryId,
      .text = text,
      .currentUserId = m_currentUserId,
      .chatId = m_chat.chatId,
      .chatType = m_chatType,
      .sentTime = now.toUTC().toString(Qt::ISODateWithMs),
      .userFullName = storedText(preference_keys::userFullName),
      .profileImage = storedText(preference_keys::profileImage),
      .replyingTo = replyTarget.get(),
  }));
  addToList(copy);
  logLine(QStringLiteral("added stream for single or multiple sending Message"));
  // Cleared before the answer comes, so the user can go on typing; the trimmed text lives on in
  // `text` for the request and for putting it back.
  m_messageText->clear();
  rebuild();

  const SendMessageRequest body = rules::sendRequest(text, m_chatType, m_chat.chatId, replyTarget.get());
  // Puts the text back, unless the user has typed something new meanwhile.
  auto restore = [](ChatDetailScreen* screen, qint64 id, const QString& sent) {
    // Takes the screen as an argument instead of capturing this, since it runs after a wait and
    // only once the guard has been asked.
    screen->removeFromList(id);
    if (screen->m_messageText->toPlainText().isEmpty()) {
      screen->m_messageText->setPlainText(sent);
      screen->m_view->input()->field()->moveCursor(QTextCursor::End);
    }
  };
  try {
    QCoro::Task<PlainResponse> request = AuthApi::sendMessage(body.toJson());
    const PlainResponse response = co_await std::move(request);
    logLine(QStringLiteral("📡 Send message response: ") +
            (response.status ? QStringLiteral("true") : QStringLiteral("false")));
    if (!self.shown()) co_return;
    if (response.status) {
      self->showSnackbar(QStringLiteral("Message sent ✓"), NoticeKind::Success);
      self->scrollToBottom();
      // Only a successful send ends the reply. After a failure the target stays, so a second try
      // still answers the same message.
      if (self->m_replyingTo) self->cancelReply();
      if (self->m_callbacks.onMessageSent) {
        logLine(QStringLiteral("🔄 Calling onMessageSent callback to refresh chat list"));
        // Called before the load below, so the opener need not wait for that load, which takes at
        // least 800 ms.
        self->m_callbacks.onMessageSent();
      }
      co_await self->loadMessages();
      if (!self.shown()) co_return;
    } else {
      restore(self.get(), temporaryId, text);
      self->showSnackbar(QStringLiteral("Failed to send message"), NoticeKind::Failure);
    }
  } catch (const std::exception& error) {
    if (!self.shown()) co_return;
    restore(self.get(), temporaryId, text);
    self->showSnackbar(
        QStringLiteral("Error: ") + AppUtils::getCleanErrorMessage(error, QStringLiteral("Failed to send message")),
        NoticeKind::Failure);
  }
  if (self.shown()) self->rebuild();
}

// The target is looked up in the current list and its record is then held, so the reply survives a
// later replacement of the list.
void ChatDetailScreen::startReplying(qint64 messageId) {
  const MessagePtr message = rules::findMessage(m_messages, messageId);
  if (!message) {
    logLine(QStringLiteral("Error finding message to reply: no message ") + QString::number(messageId));
    return;
  }
  if (message->isDeleted.value_or(false)) {
    showSnackbar(QStringLiteral("Cannot reply to deleted message"), NoticeKind::Warning);
    return;
  }
  m_replyingTo = message;
  // Starting a reply gives up an edit under way, together with its text.
  m_editingMessageId.reset();
  m_editText->clear();
  rebuild();
  m_view->input()->field()->setFocus();
}

void ChatDetailScreen::cancelReply() {
  m_replyingTo.reset();
  rebuild();
}

void ChatDetailScreen::startEditingMessage(qint64 messageId) {
  const MessagePtr message = rules::findMessage(m_messages, messageId);
  if (!message) {
    showSnackbar(QStringLiteral("Failed to edit message"), NoticeKind::Failure);
    return;
  }
  if (message->isDeleted.value_or(false)) {
    showSnackbar(QStringLiteral("Cannot edit deleted message"), NoticeKind::Warning);
    return;
  }
  // Checked before any state changes, so that no edit is left open without a dialog to show it.
  if (!navigator()) {
    showSnackbar(QStringLiteral("Failed to edit message"), NoticeKind::Failure);
    return;
  }
  m_editingMessageId = messageId;
  // Must be set before editInDialog starts, as the dialog takes its opening text from here.
  m_editText->setPlainText(message->messageText().value_or(QString()));
  rebuild();
  startDetached(editInDialog(messageId), QStringLiteral("edit dialog"));
}

QCoro::Task<> ChatDetailScreen::editInDialog(qint64 messageId) {
  auto self = guarded(this);
  auto* dialog = new EditMessageDialog(m_editText->toPlainText(), windowWidth());
  m_editDialog = dialog;
  // The dialog's field and the input bar's edit mode share the edit text.
  connect(dialog, &EditMessageDialog::textEdited, this, [this](const QString& text) {
    // Setting the same text again would still reset the document and its undo history, so equal
    // text is skipped.
    if (m_editText->toPlainText() != text) m_editText->setPlainText(text);
  });
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, options);
  const QVariant result = co_await std::move(shown);
  if (!self.shown()) co_return;
  self->returnKeyboardToField();
  const QString answer = result.toString();
  if (answer == EditMessageDialog::kUpdate) {
    // The result only says which button was pressed; the new text comes from the shared edit text,
    // which followed the typing.
    co_await self->performEditMessage(messageId, self->m_editText->toPlainText().trimmed());
  } else if (answer == EditMessageDialog::kCancel) {
    self->m_editingMessageId.reset();
    self->m_editText->clear();
    self->rebuild();
  }
  // Closed by a tap beside it: the input bar's edit mode finishes the edit.
}

// Shows the new text at once, then asks the service, and keeps or undoes the change by its answer.
// If the message is no longer in the list, nothing is sent and the edit simply ends.
QCoro::Task<> ChatDetailScreen::performEditMessage(qint64 messageId, QString newText) {
  auto self = guarded(this);
  const int offset = scrollOffset();
  const MessagePtr previous = rules::findMessage(m_messages, messageId);
  // A refused or failed edit stays open with what the user typed, for another try.
  bool keepEditing = false;
  if (previous) {
    // Changes a copy, so that `previous` keeps the old text and mark for the refused case.
    auto edited = std::make_shared<messageModel>(*previous);
    edited->storedMessageText = newText;
    edited->isModified = true;
    updateInList(edited);
    logLine(QStringLiteral("_performEditMessage: ") + QString::fromUtf8(edited->toJson().toJsonBytes()));
    // A failure is only noted in the handler, because co_await is not allowed inside a catch block
    // and the recovery below has to wait for a load.
    bool failed = false;
    QJsonValue answer;
    try {
      // The same call serves group and one-to-one chats.
      QCoro::Task<QJsonValue> request = AuthApi::updateGroupMessage(messageId, newText);
      answer = co_await std::move(request);
    } catch (const std::exception& error) {
      logLine(QStringLiteral("Error updating message: ") + failureText(error));
      failed = true;
    }
    if (!self.shown()) co_return;
    // Three outcomes: success reloads the list; a refusal, meaning an object or an empty answer,
    // puts the old record back without a load; an error or any other kind of answer reloads, since
    // it is not known which text the service now holds.
    if (!failed && answer_reading::succeeded(answer)) {
      self->showSnackbar(QStringLiteral("Message updated ✓"), NoticeKind::Success);
      co_await self->loadMessages();
    } else if (!failed && (answer.isObject() || answer.isNull() || answer.isUndefined())) {
      // Refused: the text the service kept is the one shown, without the edited mark.
      self->updateInList(previous);
      self->showSnackbar(AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Update failed")), NoticeKind::Failure);
      keepEditing = true;
    } else {
      co_await self->loadMessages();
      if (self.shown()) self->showSnackbar(QStringLiteral("Error updating message"), NoticeKind::Failure);
      keepEditing = true;
    }
  }
  if (!self.shown()) co_return;
  if (keepEditing) {
    // Set anew, because the edit may have been cancelled or its text changed while the request
    // ran.
    self->m_editingMessageId = messageId;
    self->m_editText->setPlainText(newText);
  } else {
    self->m_editingMessageId.reset();
    self->m_editText->clear();
  }
  self->rebuild();
  self->returnKeyboardToField();
  self->restoreScroll(offset);
}

// Measured from the bottom, so older rows added in front do not change it: 4200 of 5000 gives 800,
// and if the maximum grows to 6000, restoring 800 leads to 5200.
int ChatDetailScreen::scrollOffset() const {
  const QScrollBar* bar = m_view->list()->verticalScrollBar();
  return bar->maximum() - bar->value();
}

void ChatDetailScreen::restoreScroll(int offset) {
  // Put off to the next turn of the event loop, so that the list changes made just before are
  // finished when the range is read.
  QTimer::singleShot(0, this, [this, offset] {
    if (!isStillShown()) return;
    QScrollBar* bar = m_view->list()->verticalScrollBar();
    // A list that became shorter may not reach that far: an offset of 800 in a range of 0 to 500
    // is cut to 500, which is the top.
    bar->setValue(bar->maximum() - std::clamp(offset, 0, bar->maximum() - bar->minimum()));
  });
}

// Yes only if the confirm button was pressed and the screen is still shown. Closing the dialog in
// any other way leaves the flag false.
QCoro::Task<bool> ChatDetailScreen::confirm(QString title, QString message, QString confirmText) {
  auto self = guarded(this);
  // Shared between the dialog's handler and this coroutine, so neither depends on the other still
  // being there.
  auto confirmed = std::make_shared<bool>(false);
  auto* dialog = new CustomActionDialog(title, message, confirmText, [confirmed](CustomActionDialog* shown) {
    *confirmed = true;
    shown->dismiss();
  });
  dialog->setObjectName(QStringLiteral("confirmDialog"));
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, options);
  co_await std::move(shown);
  co_return self.shown() && *confirmed;
}

void ChatDetailScreen::confirmAndDeleteMessage(qint64 messageId) {
  startDetached(confirmDeleteOne(messageId), QStringLiteral("confirmAndDeleteMessage"));
}

QCoro::Task<> ChatDetailScreen::confirmDeleteOne(qint64 messageId) {
  auto self = guarded(this);
  QCoro::Task<bool> asked =
      confirm(QStringLiteral("Delete Message"), QStringLiteral("This message will be permanently deleted."),
              QStringLiteral("Delete"));
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !self.shown()) co_return;
  co_await self->deleteMessage(messageId);
}

QCoro::Task<bool> ChatDetailScreen::deleteMessage(qint64 messageId) {
  auto self = guarded(this);
  // Read before the row is marked, since that can change the row's height and with it the range.
  const int offset = scrollOffset();
  // Marked before the service answers. Unlike an edit, a failed delete is not undone from a kept
  // record but by loading the list again.
  markDeletedInList(messageId);
  logLine(QStringLiteral("called chatStream for delete signle message"));
  bool failed = false;
  QJsonValue answer;
  try {
    QCoro::Task<QJsonValue> request = AuthApi::deleteUserMessage(messageId);
    answer = co_await std::move(request);
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Error deleting message: ") + failureText(error));
    failed = true;
  }
  // False here means only that the result was not followed up; the service may have deleted the
  // message all the same.
  if (!self.shown()) co_return false;
  bool deleted = false;
  if (!failed && answer_reading::statusTrue(answer)) {
    // No load on success: the mark already shows the result, and a delete of several messages
    // loads once at its end.
    self->showSnackbar(QStringLiteral("Message deleted"), NoticeKind::Success);
    deleted = true;
  } else if (!failed && (answer.isObject() || answer.isNull() || answer.isUndefined())) {
    co_await self->loadMessages();
    if (self.shown())
      self->showSnackbar(AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Delete failed")), NoticeKind::Failure);
  } else {
    co_await self->loadMessages();
    if (self.shown()) self->showSnackbar(QStringLiteral("Error deleting message"), NoticeKind::Failure);
  }
  // Runs after each outcome, so neither the mark nor a reload moves the reader.
  if (self.shown()) self->restoreScroll(offset);
  co_return deleted;
}

void ChatDetailScreen::deleteMultipleMessages() {
  if (m_selectedMessageIds.isEmpty()) return;
  // Fixed before the question is asked, so the number in the dialog is the number of deletes that
  // will be tried.
  const QList<qint64> candidates = rules::deleteCandidates(m_messages, m_selectedMessageIds);
  if (candidates.isEmpty()) {
    showSnackbar(QStringLiteral("Selected messages are already deleted"), NoticeKind::Warning);
    return;
  }
  startDetached(deleteSelected(candidates), QStringLiteral("deleteMultipleMessages"));
}

// The ids are passed by value and kept in the coroutine. The loop cannot go by the selection,
// since a failed delete runs a full load, and that clears it.
QCoro::Task<> ChatDetailScreen::deleteSelected(QList<qint64> candidates) {
  auto self = guarded(this);
  QCoro::Task<bool> asked =
      confirm(QStringLiteral("Delete Messages"),
              QStringLiteral("Delete ") + QString::number(candidates.size()) + QStringLiteral(" selected message(s)?"),
              QStringLiteral("Delete"));
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !self.shown()) co_return;
  int deleted = 0;
  int failed = 0;
  for (const qint64 id : candidates) {
    // One delete at a time, each waiting for the one before. Every failure adds a full load of at
    // least 800 ms, so three of them take 2.4 seconds or more.
    const bool done = co_await self->deleteMessage(id);
    // Leaving the screen stops the deletes not yet begun; those already done stay done.
    if (!self.shown()) co_return;
    if (done)
      ++deleted;
    else
      ++failed;
  }
  co_await self->loadMessages();
  if (!self.shown()) co_return;
  // What happened, not what was asked for: the deletes that failed are told apart.
  if (failed == 0)
    self->showSnackbar(QString::number(deleted) + QStringLiteral(" message(s) deleted"), NoticeKind::Success);
  else
    self->showSnackbar(QString::number(deleted) + QStringLiteral(" message(s) deleted, ") + QString::number(failed) +
                           QStringLiteral(" failed"),
                       NoticeKind::Warning);
  // The load above clears the selection only when it succeeds, so it is cleared here for the other
  // case.
  self->m_selectedMessageIds.clear();
  self->rebuild();
}

// Deletes on the service first and changes the list only through the load that follows, unlike the
// deletes of single messages. The id is taken by value because it is needed again after the waits.
QCoro::Task<> ChatDetailScreen::deleteAllMessages(QString targetId) {
  auto self = guarded(this);
  if (m_messages.isEmpty()) {
    showSnackbar(QStringLiteral("No messages to delete"), NoticeKind::Warning);
    co_return;
  }
  if (targetId.isEmpty()) {
    showSnackbar(QStringLiteral("Invalid target"), NoticeKind::Failure);
    co_return;
  }
  QCoro::Task<bool> asked = confirm(QStringLiteral("Delete All Messages"),
                                    QStringLiteral("Delete all messages in this chat? This action cannot be undone."),
                                    QStringLiteral("Delete All"));
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !self.shown()) co_return;
  // The error text is carried out of the handler, so that the guard is asked once for both
  // outcomes before anything is shown.
  std::optional<QString> raised;
  PlainResponse response;
  try {
    QCoro::Task<PlainResponse> request = self->m_chatType == ChatType::GROUP ? AuthApi::deleteAllGroupMessages(targetId)
                                                                             : AuthApi::deleteAllUserMessages(targetId);
    response = co_await std::move(request);
  } catch (const std::exception& error) {
    raised = failureText(error);
  }
  if (!self.shown()) co_return;
  if (raised) {
    AppUtils::showErrorSnackbar(self.get(), *raised);
    co_return;
  }
  // A refusal is told apart by its text, in this order: an expired token, then a 404, which counts
  // as already deleted and only warns, then everything else as a failure.
  const QString message = response.message.value_or(QString());
  if (response.status) {
    self->showSnackbar(QStringLiteral("All messages deleted successfully"), NoticeKind::Success);
    co_await self->loadMessages();
  } else if (rules::isTokenExpiredError(message)) {
    // With a new token the whole call starts again from its first check; without one the session
    // ends at the login page.
    QCoro::Task<bool> renewal = self->m_tokenManager.refreshToken();
    const bool renewed = co_await std::move(renewal);
    if (!self.shown()) co_return;
    if (renewed)
      co_await self->deleteAllMessages(targetId);
    else
      self->redirectToLogin();
  } else if (message.contains(QLatin1String("404"))) {
    self->showSnackbar(QStringLiteral("Messages already deleted"), NoticeKind::Warning);
  } else {
    self->showSnackbar(AppUtils::getCleanErrorMessage(message, QStringLiteral("Error")), NoticeKind::Failure);
  }
}

void ChatDetailScreen::redirectToLogin() {
  if (!isStillShown()) return;
  // Started without waiting, so the login page opens at once.
  startDetached(m_tokenManager.clearSession(), QStringLiteral("clearSession"));
  // Replaces the whole stack, this screen included, so nothing may follow that relies on still
  // being shown.
  if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/login"));
}

// --- the input bar's own wiring

void ChatDetailScreen::toggleEmoji() {
  m_showEmojiPicker = !m_showEmojiPicker;
  rebuild();
  // A desktop has no on-screen keyboard to hide: the field keeps the focus
  // while the panel shows, so typing goes on beside it.
  if (!m_showEmojiPicker) m_view->input()->field()->setFocus();
}

void ChatDetailScreen::insertEmoji(const QString& emoji) {
  // The panel serves both texts: the edited one while an edit is open, else the compose text.
  QTextDocument* active = m_editingMessageId ? m_editText : m_messageText;
  QTextCursor cursor(active);
  // Always adds at the end of the text, wherever the caret was; the field's caret is then moved
  // there as well.
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(emoji);
  m_view->input()->field()->moveCursor(QTextCursor::End);
}

void ChatDetailScreen::removeLastCharacter() {
  QTextDocument* active = m_editingMessageId ? m_editText : m_messageText;
  const QString text = active->toPlainText();
  if (text.isEmpty()) return;
  // Removes a whole visible character, not one UTF-16 unit: 👍 takes two units, and removing only
  // the last would leave half a character behind.
  active->setPlainText(Graphemes::removeLast(text));
  // Replacing the whole text does not keep the caret's place, so it is set to the end again.
  m_view->input()->field()->moveCursor(QTextCursor::End);
}

void ChatDetailScreen::returnKeyboardToField() {
  QPlainTextEdit* field = m_view->input()->field();
  // Null when nothing in the window has the focus, which allows taking it. If the user has clicked
  // into a field of another pane, that widget is not within this screen and keeps the focus.
  const QWidget* focused = window()->focusWidget();
  if (field->isVisible() && (!focused || focused == this || isAncestorOf(focused)))
    field->setFocus(Qt::OtherFocusReason);
}

// Empties the compose text too, whereas cancelling in the dialog clears only the edit text.
void ChatDetailScreen::cancelEdit() {
  m_editingMessageId.reset();
  m_editText->clear();
  m_messageText->clear();
  rebuild();
}
