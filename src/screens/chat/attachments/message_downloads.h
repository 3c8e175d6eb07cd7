#pragma once

#include <QObject>
#include <QSet>

#include <qcoro/qcorotask.h>

#include "chat/attachments/conversation_hooks.h"

// Saving a file message's file into the user's Downloads folder, and the
// remembered ids of the messages saved so far ("downloaded_message_ids").
//
// The conversation screen makes one (a child of itself) when it opens, which
// reads the stored ids; it asks isDownloaded() for each file card's mark and
// calls downloadFileDirectly() when a card is tapped:
//
//   m_downloads = new MessageDownloads(hooks, this);
//   connect(m_downloads, &MessageDownloads::downloadedIdsChanged, this, ...refresh the marks...);
//   startDetached(m_downloads->downloadFileDirectly(message), "download");
//
// A file never replaces one already in the folder: the second download of
// "a.pdf" is saved as "a (1).pdf". The file streams to disk through a
// QSaveFile, so a broken transfer leaves nothing behind. A file on the
// backend's own host is fetched over HTTPS.
class MessageDownloads : public QObject {
  Q_OBJECT
 public:
  // How long a download may go without a byte arriving.
  static constexpr std::chrono::milliseconds kQuietLimit{30'000};

  MessageDownloads(ConversationHooks hooks, QObject* parent = nullptr);

  const QSet<QString>& downloadedMessageIds() const { return m_downloadedMessageIds; }
  bool isDownloaded(qint64 messageId) const;

  // Makes sure the message has an address (waiting 1, 2 and 3 s and reloading
  // the conversation while it has none), then downloads it.
  QCoro::Task<> downloadFileDirectly(messageModel message);
  // Fetches `address` into the Downloads folder, remembers the id and shows
  // where the file went.
  QCoro::Task<> downloadFileDesktop(messageModel message, QString address);
  QCoro::Task<> showDownloadCompleteDialog(QString path);
  // The stored ids, or none.
  QSet<QString> loadDownloadedIds() const;
  // Writes the ids merged with those stored meanwhile by anyone else.
  bool saveDownloadedIds();

 signals:
  // An id joined the set: the file cards' marks change.
  void downloadedIdsChanged();

 private:
  void notify(const QString& text, NoticeKind kind) const;

  ConversationHooks m_hooks;
  QSet<QString> m_downloadedMessageIds;
};
