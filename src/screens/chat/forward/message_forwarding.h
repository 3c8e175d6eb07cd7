#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "chat/forward/forward_target.h"
#include "hub/chat_stream_service.h"
#include "look/notice_kind.h"
#include "records/chat_model.h"
#include "records/chat_type.h"
#include "records/message_model.h"

// Forwarding for the conversation screen: copies of the selected messages go
// to chats the person picks on ForwardToScreen, target by target and, within
// a target, message by message, one request at a time. A text is sent again
// as text (with the added message after a blank line); a file is fetched into
// a private temporary file (PrivateTempFolder) and uploaded again as a new
// file message (the added message as its text). One notice reports the
// counts at the end.
//
// The conversation screen gives what it knows in a Context and calls
// forwardSelectedMessages from its app bar's Forward command and from the
// Forward entry of a message's floating menu (after adding that message to
// the selection):
//
//   MessageForwarding::Context context{
//       .screen = this, .isShown = [this] { return isStillShown(); }, .chat = m_chat, .chatType = m_chatType,
//       .currentUserId = m_currentUserId, .messages = [this] { return m_messages; }, .selectedIds = [this] { return
//       m_selectedMessageIds; }, .showSnackbar = [this](const QString& text, NoticeKind kind) { showSnackbar(text,
//       kind); }, .loadMessages = [this] { startDetached(loadMessages(), "loadMessages"); }, .clearSelection = [this] {
//       clearSelection(); }, .onMessageSent = m_callbacks.onMessageSent};
//   co_await MessageForwarding::forwardSelectedMessages(std::move(context));
//
// The hooks are called only while `screen` is still shown, so they may touch
// the screen freely; copies already under way go on being sent when the
// screen closes, but nothing is reported to it then.
class MessageForwarding {
 public:
  MessageForwarding() = delete;

  struct Context {
    // The conversation page: ForwardToScreen is pushed on its navigator, and
    // the hooks below run only while it is still shown.
    QPointer<QWidget> screen;
    // Whether the screen is still shown; without it, whether the screen or a
    // page holding it is on the navigator's stack. Asked only while the
    // screen lives.
    std::function<bool()> isShown;
    chatModel chat;  // the open chat, left out of the forward page's list
    ChatType chatType = ChatType::USER;
    std::optional<QString> currentUserId;  // the stored "userId"; a file cannot be forwarded without it
    // The conversation's messages (oldest first) and its selection (decimal
    // ids) as they stand when asked: read when the command starts and again
    // when the targets are known, since the list may change while the page is open.
    std::function<MessageList()> messages;
    std::function<QStringList()> selectedIds;
    // The screen's notice operation (the summary is blue Success or orange Warning).
    std::function<void(const QString& text, NoticeKind kind)> showSnackbar;
    // Starts a full load of the conversation without waiting for it.
    std::function<void()> loadMessages;
    std::function<void()> clearSelection;
    // The opener's callback; may be empty.
    std::function<void()> onMessageSent;
  };

  // What a run did.
  struct Outcome {
    int successes = 0;
    int failures = 0;
  };

  // Asks for targets on ForwardToScreen and forwards the selection to them.
  // Nothing is selected: nothing happens. The page closes without targets, or
  // the screen is gone by then: nothing is sent and the selection stays.
  static QCoro::Task<> forwardSelectedMessages(Context context);

  // Forwards the selected messages to `targets` and reports: the summary
  // notice, a reload and onMessageSent after at least one success, and the
  // selection cleared. The messages are taken once, at the start. No
  // selected message in the list: nothing happens (none is returned) and the
  // selection stays.
  static QCoro::Task<std::optional<Outcome>> performForward(Context context, QList<ForwardTarget> targets);

  // One copy of `message` to one chat; true when the service accepted it.
  // Raises nothing: a failure is logged ("Forward error: ") and gives false.
  static QCoro::Task<bool> forwardSingleMessage(messageModel message, QString chatId, ChatType chatType,
                                                QString caption, std::optional<QString> currentUserId);
};
