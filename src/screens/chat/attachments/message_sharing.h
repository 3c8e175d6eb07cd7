#pragma once

#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include "chat/attachments/conversation_hooks.h"

// Sharing messages through the desktop's share sheet (the registered
// platform::ShareSheet). A file message's file is fetched first into the
// private temporary folder of this process; texts are shared as text.
//
// The conversation screen makes one (a child of itself) and calls it from the
// floating menu's Share (one message) and the app bar's Share (the selection,
// in the conversation's order); it clears the selection itself, without
// waiting:
//
//   m_sharing = new MessageSharing(hooks, this);
//   startDetached(m_sharing->shareMessages(selected), "share");
//   clearSelection();
class MessageSharing : public QObject {
  Q_OBJECT
 public:
  MessageSharing(ConversationHooks hooks, QObject* parent = nullptr);

  // One message: its file (with its text) when it has a file with an address,
  // else its text; "Nothing to share" when it has neither.
  QCoro::Task<> shareMessage(messageModel message);
  // The selected messages: one goes to shareMessage(); several share their
  // non-empty texts joined by a blank line (files are not attached).
  QCoro::Task<> shareMessages(QList<messageModel> messages);
  // Texts of several messages, already joined, under "Shared Messages".
  QCoro::Task<> shareTexts(QString joined);

 private:
  void notify(const QString& text, NoticeKind kind) const;

  ConversationHooks m_hooks;
};
