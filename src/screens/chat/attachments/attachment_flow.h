#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>

#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/conversation_hooks.h"

// The attachment road of a conversation: the sheet, picking, the preview with
// its caption, and the upload with its local copy in the hub.
//
// The conversation screen makes one (a child of itself) with its hooks and
// calls showImagePickerOptions() from the input bar's attach button:
//
//   m_attachments = new AttachmentFlow(hooks, this);
//   startDetached(m_attachments->showImagePickerOptions(), "attach");
//
// The compose text is the preview's first caption (trimmed); a preview closed
// with its close button hands its caption back to the compose field, a send
// empties it, and a send that failed puts its caption back. The upload puts a local copy of the message into the hub at
// once, then reports "File Uploaded" (and reloads the conversation, ends the reply and calls onMessageSent) or removes
// the copy and reports why, in red.
class AttachmentFlow : public QObject {
  Q_OBJECT
 public:
  AttachmentFlow(ConversationHooks hooks, QObject* parent = nullptr);

  // Opens the sheet and follows the option chosen there.
  QCoro::Task<> showImagePickerOptions();
  // Picks one file with the document filter; opens its preview.
  QCoro::Task<> pickFile(QStringList extensions);
  // Picks one picture from the computer (there is no camera source here: the
  // camera is refused and logged); opens its preview.
  QCoro::Task<> pickImage(AttachmentSource source);
  // The preview of the file at `path`, and its result applied to the compose field.
  QCoro::Task<> openFilePreview(QString path);
  // Uploads `file` as `fileName` with `caption`; reports its own outcome and
  // raises nothing. Whether the service took it. A caption that was not sent
  // comes back into the compose field when the field is empty.
  QCoro::Task<bool> sendFileMessage(QString file, QString fileName, QString caption);

  const ConversationHooks& hooks() const { return m_hooks; }

 private:
  // One send of a preview; `unsent` receives its caption when it was not sent.
  static QCoro::Task<> sendNoting(QPointer<AttachmentFlow> flow, QString file, QString fileName, QString caption,
                                  std::shared_ptr<std::optional<QString>> unsent);
  void notify(const QString& text, NoticeKind kind) const;
  void restoreCaption(const QString& caption) const;

  ConversationHooks m_hooks;
};
