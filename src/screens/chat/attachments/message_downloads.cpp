/*
 * Gets a message's file onto disk through a chain of coroutines: one finds an address, reloading
 * the conversation while there is none, the next reserves a name, fetches into it and records the
 * id, and the last shows where the file went. The hooks supply the screen, the reload, the lookup
 * and the notices. The object can be destroyed while a coroutine is suspended, so a guarded
 * pointer is tested after a wait before members are touched again. The set of ids is read once at
 * construction and written back when a message with an id has been saved.
 */
#include "chat/attachments/message_downloads.h"

#include "chat/attachments/download_complete_dialog.h"
#include "config/app_config.h"
#include "files/download_folder.h"
#include "files/download_names.h"
#include "files/downloaded_ids.h"
#include "files/file_download.h"
#include "navigation/navigator.h"
#include "platform/preferences.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"

namespace {

// With waits of 1, 2 and 3 s, a message that never gets an address is given up after 6 s plus the
// time of the reloads.
constexpr int kAddressAttempts = 3;

}  // namespace

MessageDownloads::MessageDownloads(ConversationHooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_downloadedMessageIds(loadDownloadedIds()) {}

bool MessageDownloads::isDownloaded(qint64 messageId) const {
  // Ids are held as decimal text, so 42 is looked up as "42"; downloadFileDesktop() must insert
  // them in the same form.
  return m_downloadedMessageIds.contains(QString::number(messageId));
}

void MessageDownloads::notify(const QString& text, NoticeKind kind) const {
  if (m_hooks.screen && m_hooks.showNotice) m_hooks.showNotice(text, kind);
}

QSet<QString> MessageDownloads::loadDownloadedIds() const { return downloaded_ids::load(preferences); }

bool MessageDownloads::saveDownloadedIds() { return downloaded_ids::save(preferences, m_downloadedMessageIds); }

QCoro::Task<> MessageDownloads::downloadFileDirectly(messageModel message) {
  auto self = guarded(this);
  QString address = message.fileUrl();
  if (address.isEmpty()) {
    notify(QStringLiteral("Syncing file..."), NoticeKind::Success);
    for (int attempt = 1; attempt <= kAddressAttempts; ++attempt) {
      co_await Clock::current().sleep(std::chrono::seconds(attempt));
      // The screen may have closed during the sleep. The guard is tested first because the hooks
      // are members of the guarded object.
      if (!self || !self->m_hooks.screen) co_return;
      if (self->m_hooks.loadMessages) co_await self->m_hooks.loadMessages();
      if (!self || !self->m_hooks.screen) co_return;
      // Without an id or a lookup hook the result is empty and the loop simply goes on to its next
      // attempt. Only the address is taken from the reloaded message; the name and id used later
      // come from the original copy.
      const std::optional<messageModel> reloaded =
          message.messageId && self->m_hooks.findMessage ? self->m_hooks.findMessage(*message.messageId) : std::nullopt;
      if (!reloaded) {
        logLine(QStringLiteral("Message not found in retry ") + QString::number(attempt));
      } else {
        address = reloaded->fileUrl();
      }
      if (!address.isEmpty()) {
        logLine(QStringLiteral("✅ File URL found on attempt ") + QString::number(attempt));
        break;
      }
      logLine(QStringLiteral("⏳ Retry ") + QString::number(attempt) + QStringLiteral(": URL still empty"));
    }
    if (address.isEmpty()) {
      self->notify(QStringLiteral("File not available. Please try again."), NoticeKind::Failure);
      co_return;
    }
  }
  co_await self->downloadFileDesktop(message, address);
}

QCoro::Task<> MessageDownloads::downloadFileDesktop(messageModel message, QString address) {
  auto self = guarded(this);
  // Declared outside the try block so that the handler can release it; empty means that nothing
  // was reserved yet.
  QString reserved;
  try {
    notify(QStringLiteral("Downloading..."), NoticeKind::Success);
    // The folder is known before anything is fetched, since the file is
    // written there as it arrives.
    const std::optional<QString> folder = download_folder::downloadsFolder();
    if (!folder) {
      notify(QStringLiteral("Cannot access downloads folder"), NoticeKind::Failure);
      co_return;
    }
    const QString name = download_names::downloadFileName(message.fileName, Clock::current().now().toMSecsSinceEpoch(),
                                                          download_names::fileCardExtension(message));
    reserved = download_folder::reserve(*folder, name);
    const QUrl url(config::backendAddress(address));
    const file_download::Outcome outcome = co_await file_download::fetchToFile(url, reserved, kQuietLimit);
    // Released before the guard is tested, so the reservation also ends when this object went away
    // during the transfer.
    download_folder::release(reserved);
    if (!self) co_return;
    if (outcome.kind == file_download::Outcome::Kind::Refused) {
      self->notify(QStringLiteral("Download failed: ") + QString::number(outcome.status), NoticeKind::Failure);
      co_return;
    }
    if (outcome.kind == file_download::Outcome::Kind::Failed) {
      self->notify(QStringLiteral("Download error: ") + outcome.error, NoticeKind::Failure);
      co_return;
    }
    // Recorded before the screen is tested, so a download that outlives the screen is still
    // remembered. The id joins the set before the signal, so a listener that asks isDownloaded()
    // gets the new answer.
    if (message.messageId) {
      self->m_downloadedMessageIds.insert(QString::number(*message.messageId));
      self->saveDownloadedIds();
      emit self->downloadedIdsChanged();
    }
    if (!self->m_hooks.screen) co_return;
    co_await self->showDownloadCompleteDialog(reserved);
  } catch (const std::exception& error) {
    if (!reserved.isEmpty()) download_folder::release(reserved);
    if (self)
      self->notify(
          QStringLiteral("Download error: ") + AppUtils::getCleanErrorMessage(error, QStringLiteral("Download failed")),
          NoticeKind::Failure);
  }
}

QCoro::Task<> MessageDownloads::showDownloadCompleteDialog(QString path) {
  if (!m_hooks.screen) co_return;
  Navigator* navigator = Navigator::of(m_hooks.screen);
  // Without a navigator there is nowhere to show the dialog; the saved file stays.
  if (!navigator) co_return;
  co_await DownloadCompleteDialog::show(navigator, path);
}
