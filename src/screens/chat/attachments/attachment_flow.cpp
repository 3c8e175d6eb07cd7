/*
 * Takes a file from the source sheet through a picker and a preview to an upload into the
 * conversation. The conversation is reached through hooks, some filled with defaults and the
 * others tested before use or required. A local copy of the message appears before the upload
 * starts and is removed if that fails. Coroutines check after their waits that flow and screen
 * still exist. Upload and preview can end in either order, so a shared slot carries the caption of
 * a failed send to the code that runs when the preview closes.
 */
#include "chat/attachments/attachment_flow.h"

#include <memory>

#include <QJsonObject>

#include "api/api_client.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/attachments/image_preview_widget.h"
#include "files/attachment_rules.h"
#include "hub/chat_stream_service.h"
#include "navigation/navigator.h"
#include "platform/file_picker.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "records/json_fields.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/app_utils.h"

namespace {

constexpr int kImageQuality = 85;

std::optional<QString> storedUserId() {
  if (!preferences) return std::nullopt;
  return preferences->getString(preference_keys::userId);
}

// The text the service gave as the answer's "message", if it gave one.
std::optional<QString> answerMessage(const QJsonValue& answer) {
  // toObject() gives an empty object for any other kind of value, so such an answer simply has no
  // message.
  const QJsonValue message = answer.toObject().value(QStringLiteral("message"));
  if (!message.isString() || message.toString().isEmpty()) return std::nullopt;
  return message.toString();
}

bool succeeded(const QJsonValue& answer) {
  // Only a JSON true counts; the number 1 or the text "true" is a failure.
  return answer.isObject() && answer.toObject().value(QStringLiteral("success")) == QJsonValue(true);
}

// The local copy of an upload, shown at once and replaced by the next load.
MessagePtr localCopy(qint64 temporaryId, const attachment_rules::UploadDescription& upload,
                     const std::optional<messageModel>& replyingTo) {
  auto message = std::make_shared<messageModel>();
  message->messageId = temporaryId;
  message->isLocalCopy = true;
  message->senderId = upload.senderId;
  if (upload.chatType == ChatType::GROUP)
    message->groupId = upload.chatId;
  else
    message->receiverId = upload.chatId;
  message->storedMessageText = attachment_rules::uploadText(upload);
  message->sentTime = json_fields::utcIsoText(Clock::current().now());
  message->messageType = attachment_rules::uploadMessageType(upload.fileName);
  message->fileName = upload.fileName;
  const std::optional<QString> fullName =
      preferences ? preferences->getString(preference_keys::userFullName) : std::nullopt;
  message->userFullName = fullName.value_or(QStringLiteral("You"));
  if (preferences) message->senderProfileThumbnail = preferences->getString(preference_keys::profileImage);
  if (replyingTo) {
    message->replyToMessageId = replyingTo->messageId;
    message->replyToSenderName = replyingTo->userFullName;
    message->replyToMessageText = replyingTo->messageText();
    message->replyToMessageType = replyingTo->messageType;
    message->replyToFilePath = replyingTo->fileName ? replyingTo->fileName : replyingTo->filePath;
  }
  return message;
}

}  // namespace

// Fills in the three hooks that sendFileMessage() calls without testing. `chatId` is called
// untested as well but has no default, so the caller must supply it. The default lambdas keep the
// bare hub pointer, so a hub passed in must outlive this flow.
AttachmentFlow::AttachmentFlow(ConversationHooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {
  if (!m_hooks.hub) m_hooks.hub = &ChatStreamService::instance();
  ChatStreamService* hub = m_hooks.hub;
  if (!m_hooks.addMessage) m_hooks.addMessage = [hub](const MessagePtr& message) { hub->addMessage(message); };
  if (!m_hooks.removeMessage) m_hooks.removeMessage = [hub](qint64 messageId) { hub->removeMessage(messageId); };
  if (!m_hooks.currentUserId) m_hooks.currentUserId = storedUserId;
}

void AttachmentFlow::notify(const QString& text, NoticeKind kind) const {
  if (m_hooks.screen && m_hooks.showNotice) m_hooks.showNotice(text, kind);
}

QCoro::Task<> AttachmentFlow::showImagePickerOptions() {
  auto self = guarded(this);
  if (!m_hooks.screen) co_return;
  Navigator* navigator = Navigator::of(m_hooks.screen);
  if (!navigator) co_return;
  const std::optional<AttachmentSource> source = co_await AttachmentSheet::choose(navigator);
  if (!self || !self->m_hooks.screen || !source) co_return;
  if (*source == AttachmentSource::Document) {
    co_await self->pickFile(attachment_rules::documentFilter());
  } else {
    co_await self->pickImage(*source);
  }
}

// The extensions come by value, so the coroutine holds its own list while the picker is open.
QCoro::Task<> AttachmentFlow::pickFile(QStringList extensions) {
  auto self = guarded(this);
  auto* picker = ServiceRegistry::instance().find<platform::FilePicker>();
  if (!picker || !m_hooks.screen) co_return;
  const std::optional<QString> path = co_await picker->pickFile(extensions, m_hooks.screen);
  if (!self || !self->m_hooks.screen || !path) co_return;
  co_await self->openFilePreview(*path);
}

QCoro::Task<> AttachmentFlow::pickImage(AttachmentSource source) {
  auto self = guarded(this);
  if (source == AttachmentSource::Camera) {
    // This computer's picker has no camera source.
    logLine(QStringLiteral("Error picking image: no camera is available on this computer"));
    co_return;
  }
  auto* picker = ServiceRegistry::instance().find<platform::FilePicker>();
  if (!picker || !m_hooks.screen) co_return;
  const std::optional<QString> path = co_await picker->pickImage(kImageQuality, m_hooks.screen);
  if (!self || !self->m_hooks.screen || !path) co_return;
  co_await self->openFilePreview(*path);
}

QCoro::Task<> AttachmentFlow::openFilePreview(QString path) {
  auto self = guarded(this);
  if (!m_hooks.screen) co_return;
  Navigator* navigator = Navigator::of(m_hooks.screen);
  if (!navigator) co_return;
  const QString fileName = attachment_rules::uploadFileName(path);
  const QString caption = m_hooks.composeText ? m_hooks.composeText().trimmed() : QString();
  // The send outlives neither the flow nor the picked file's name; it is a
  // plain function starting a coroutine with its values as parameters.
  const QPointer<AttachmentFlow> flow(this);
  // sendNoting() writes the caption here if the send fails. Closing the preview overwrites the
  // compose text, which would wipe a caption that sendFileMessage() had put back earlier. Shared
  // ownership keeps the slot alive for a send that ends after this coroutine.
  auto unsent = std::make_shared<std::optional<QString>>();
  auto onSend = [flow, path, fileName, unsent](QString text) -> QCoro::Task<> {
    return sendNoting(flow, path, fileName, std::move(text), unsent);
  };
  QWidget* page = nullptr;
  if (attachment_rules::showsImagePreview(fileName))
    page = new ImagePreviewWidget(path, fileName, caption, onSend);
  else
    page = new FilePreviewWidget(fileName, caption, onSend);
  const QVariant result = co_await navigator->pushForResult(page);
  if (!self || !self->m_hooks.screen || !self->m_hooks.setComposeText) co_return;
  // A preview closed without a text empties the compose box.
  self->m_hooks.setComposeText(result.typeId() == QMetaType::QString ? result.toString() : QString());
  // Say "Plan" failed while the preview was open: the line above may have cleared it, and this
  // brings it back. If the send fails later, sendFileMessage() restores it itself.
  if (*unsent) self->restoreCaption(**unsent);
}

// File, name and caption are parameters by value, so they live in the coroutine's frame even when
// the preview and its callback are destroyed during the upload.
QCoro::Task<> AttachmentFlow::sendNoting(QPointer<AttachmentFlow> flow, QString file, QString fileName, QString caption,
                                         std::shared_ptr<std::optional<QString>> unsent) {
  if (!flow) co_return;
  const bool sent = co_await flow->sendFileMessage(file, fileName, caption);
  if (!sent) *unsent = caption;
}

void AttachmentFlow::restoreCaption(const QString& caption) const {
  if (!m_hooks.screen || !m_hooks.composeText || !m_hooks.setComposeText) return;
  // Text already in the box wins, so a second call does no harm and nothing newly typed is lost.
  if (m_hooks.composeText().isEmpty()) m_hooks.setComposeText(caption);
}

// Returns true only if the service confirmed the upload while flow and screen still existed. On a
// reported failure or an exception it removes the local copy, restores the caption and shows a
// notice.
QCoro::Task<bool> AttachmentFlow::sendFileMessage(QString file, QString fileName, QString caption) {
  auto self = guarded(this);
  // Stays empty until the copy is in the list, so the handler below removes nothing that was never
  // added.
  std::optional<qint64> added;
  try {
    const std::optional<messageModel> replyingTo = m_hooks.replyingTo ? m_hooks.replyingTo() : std::nullopt;
    attachment_rules::UploadDescription upload;
    upload.senderId = m_hooks.currentUserId().value_or(QString());
    upload.chatId = m_hooks.chatId();
    upload.chatType = m_hooks.chatType;
    upload.caption = caption;
    upload.fileName = fileName;
    if (replyingTo) upload.replyToMessageId = replyingTo->messageId;

    // The current time in milliseconds serves as a provisional id, by which the copy can be
    // removed again.
    const qint64 temporaryId = Clock::current().now().toMSecsSinceEpoch();
    m_hooks.addMessage(localCopy(temporaryId, upload, replyingTo));
    added = temporaryId;

    const ApiClient::Fields fields = attachment_rules::uploadFields(upload);
    const QJsonValue answer = co_await ApiClient::uploadFile(fields, file, fileName);
    if (!self || !self->m_hooks.screen) co_return false;
    if (succeeded(answer)) {
      // Not awaited, so the notice and the scroll do not wait for the reload that replaces the
      // local copy.
      if (self->m_hooks.loadMessages)
        startDetached(self->m_hooks.loadMessages(), QStringLiteral("the reload after an upload"));
      self->notify(QStringLiteral("File Uploaded"), NoticeKind::Success);
      if (self->m_hooks.scrollToBottom) self->m_hooks.scrollToBottom();
      // Asked again instead of using `replyingTo`, because the user may have ended the reply
      // during the upload.
      if (self->m_hooks.replyingTo && self->m_hooks.replyingTo() && self->m_hooks.cancelReply)
        self->m_hooks.cancelReply();
      if (self->m_hooks.onMessageSent) self->m_hooks.onMessageSent();
      co_return true;
    }
    self->m_hooks.removeMessage(temporaryId);
    self->restoreCaption(caption);
    self->notify(
        AppUtils::getCleanErrorMessage(answerMessage(answer).value_or(QString()), QStringLiteral("Send failed")),
        NoticeKind::Failure);
  } catch (const std::exception& error) {
    // The exception may arrive after a wait, so flow and screen are tested before the hooks are
    // used.
    if (!self || !self->m_hooks.screen) co_return false;
    if (added) self->m_hooks.removeMessage(*added);
    self->restoreCaption(caption);
    self->notify(QStringLiteral("Upload failed: Check connection"), NoticeKind::Failure);
    logLine(QStringLiteral("Send file error: ") + failureText(error));
  }
  co_return false;
}
