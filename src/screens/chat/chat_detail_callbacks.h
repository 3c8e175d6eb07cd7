#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QString>

#include "hub/chat_stream_service.h"

// What the user is composing in a conversation: the text, the message being
// answered and the edit under way.
struct ConversationDraft {
  QString text;
  MessagePtr replyingTo;
  std::optional<qint64> editingMessageId;
  QString editText;
};

// What the opener of a conversation may ask to be told. Each is optional.
struct ChatDetailCallbacks {
  // After a text, a file or a forward was sent successfully.
  std::function<void()> onMessageSent;
  // The app bar's back button, instead of closing the page.
  std::function<void()> onBack;
  // Shows the conversation's notices elsewhere (the chat list's pane of the
  // two-pane layout when the window is wider than 768).
  std::function<void(const QString& text, const QColor& colour)> onShowSnackbar;
  // Where the conversation starts its draft from and leaves it when it closes,
  // so that an opener that closes a conversation and opens it again (the home
  // screen across a change of its layout) gives the user back what they typed.
  std::shared_ptr<ConversationDraft> draft;
};
