/*
 * Hands messages to the desktop's share sheet, which is looked up in the service registry for each
 * share. A single message takes the route that can attach a file, downloading it to a temporary
 * path first; several are reduced to one joined text. The temporary file has to be released on the
 * paths where nothing was handed over. Exceptions thrown while sharing are turned into one notice,
 * shown only if this object still exists after the waits.
 */
#include "chat/attachments/message_sharing.h"

#include "files/download_names.h"
#include "files/file_download.h"
#include "files/private_temp_folder.h"
#include "platform/share_sheet.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/service_registry.h"
#include "widgets/app_utils.h"

namespace {

// What a failed share tells the user, the service's words cleaned.
QString sharingFailureText(const std::exception& error) {
  return QStringLiteral("Error sharing: ") + AppUtils::getCleanErrorMessage(error, QStringLiteral("Sharing failed"));
}

}  // namespace

MessageSharing::MessageSharing(ConversationHooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

void MessageSharing::notify(const QString& text, NoticeKind kind) const {
  if (m_hooks.screen && m_hooks.showNotice) m_hooks.showNotice(text, kind);
}

QCoro::Task<> MessageSharing::shareMessage(messageModel message) {
  auto self = guarded(this);
  try {
    // A missing sheet is thrown rather than returned, so it reaches the user through the same
    // handler as a failure of the sheet itself.
    auto* sheet = ServiceRegistry::instance().find<platform::ShareSheet>();
    if (!sheet) throw MessageException(QStringLiteral("no share sheet on this computer"));
    const QString address = message.fileUrl();
    const QString text = message.messageText().value_or(QString());
    // A file message whose address is still empty falls through to the text branch, so its text
    // can still be shared.
    if (message.hasFile() && !address.isEmpty()) {
      notify(QStringLiteral("Preparing file..."), NoticeKind::Success);
      const QString name = download_names::shareFileName(message.fileName, Clock::current().now().toMSecsSinceEpoch());
      const std::optional<QString> file = co_await file_download::downloadFileToTemp(address, name);
      // Nobody is left to show the sheet to, so the fetched file is given up. The folder is
      // reached through its singleton because this object may no longer exist.
      if (!self || !self->m_hooks.screen) {
        if (file) PrivateTempFolder::instance().release(*file);
        co_return;
      }
      // An empty result means there is no temporary file, so there is nothing to release here.
      if (!file) {
        self->notify(QStringLiteral("Could not prepare file for sharing"), NoticeKind::Failure);
        co_return;
      }
      // The facility found before the download may have been replaced while it ran.
      sheet = ServiceRegistry::instance().find<platform::ShareSheet>();
      if (!sheet) {
        // Released before the throw, because the handler below cannot see the file's path.
        PrivateTempFolder::instance().release(*file);
        throw MessageException(QStringLiteral("no share sheet on this computer"));
      }
      platform::ShareRequest request;
      request.text = text;
      request.subject = name;
      request.files = QStringList{*file};
      const platform::ShareResult result = co_await sheet->share(request, self->m_hooks.screen);
      // What was handed on (copied as a file to the clipboard, a folder opened
      // on it) may still be read by the desktop, so it stays until the private
      // folder goes at exit; a dismissed sheet leaves nothing to keep.
      if (result == platform::ShareResult::Dismissed) PrivateTempFolder::instance().release(*file);
      co_return;
    }
    // Reached only without a usable file, so an empty text leaves nothing at all to hand over.
    if (text.isEmpty()) {
      notify(QStringLiteral("Nothing to share"), NoticeKind::Warning);
      co_return;
    }
    platform::ShareRequest request;
    request.text = text;
    request.subject = QStringLiteral("Shared Message");
    co_await sheet->share(request, m_hooks.screen);
  } catch (const std::exception& error) {
    if (self) self->notify(sharingFailureText(error), NoticeKind::Failure);
  }
}

QCoro::Task<> MessageSharing::shareMessages(QList<messageModel> messages) {
  if (messages.isEmpty()) co_return;
  // One message goes through shareMessage() so that its file can be attached and its own notices
  // apply.
  if (messages.size() == 1) {
    co_await shareMessage(messages.first());
    co_return;
  }
  QStringList texts;
  for (const messageModel& message : messages) {
    const QString text = message.messageText().value_or(QString());
    // Empty texts are skipped so that they leave no gaps: "a", "" and "b" become "a", one blank
    // line, "b".
    if (!text.isEmpty()) texts.append(text);
  }
  const QString joined = texts.join(QStringLiteral("\n\n"));
  // Only non-empty texts were collected, so an empty result means that no message had any text.
  if (joined.isEmpty()) {
    notify(QStringLiteral("No text to share"), NoticeKind::Warning);
    co_return;
  }
  co_await shareTexts(joined);
}

// The text is taken by value because the coroutine may be suspended in the sheet after the
// caller's own string is gone.
QCoro::Task<> MessageSharing::shareTexts(QString joined) {
  auto self = guarded(this);
  try {
    auto* sheet = ServiceRegistry::instance().find<platform::ShareSheet>();
    if (!sheet) throw MessageException(QStringLiteral("no share sheet on this computer"));
    platform::ShareRequest request;
    request.text = joined;
    request.subject = QStringLiteral("Shared Messages");
    co_await sheet->share(request, m_hooks.screen);
  } catch (const std::exception& error) {
    if (self) self->notify(sharingFailureText(error), NoticeKind::Failure);
  }
}
