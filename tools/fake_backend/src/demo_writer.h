#pragma once

#include <vector>

#include <QDate>
#include <QRandomGenerator>

#include "backend_state.h"

// What the demo data and the scale set share: the chat files, a writer of
// conversations with every kind of message, times in daily bursts, read marks.
namespace fake {

inline constexpr qint64 kMinuteMs = 60 * 1000;
inline constexpr qint64 kHourMs = 60 * kMinuteMs;
inline constexpr qint64 kDayMs = 24 * kHourMs;

// The demo user (made when missing); returns the id.
QString ensureDemoUser(BackendState& state);

// One stored file that messages point at.
struct ChatFile {
  QString type;  // the message type: "IMAGE", "DOCUMENT", "AUDIO"
  QString name;
  QString mimeType;
  QString path;
  qint64 size = 0;
  QString caption;  // "" sends the file name as the text, as the client does
};

// The demo's chat files (PNG and JPEG pictures, PDF, text, ZIP, Word, Excel,
// CSV, WAV), stored in `state`; pictures first.
struct ChatFiles {
  std::vector<ChatFile> pictures;
  std::vector<ChatFile> documents;
};
ChatFiles storeChatFiles(BackendState& state);

enum class Kind {
  Plain,
  Reply,
  FarReply,
  Link,
  Emphasis,
  Emoji,
  RightToLeft,
  Markup,
  Long,
  JustShort,
  Picture,
  Document
};

// Every kind once per forty messages, plain lines in between.
Kind scheduledKind(qint64 index);

// Writes the messages of one conversation, in order of time.
class ConversationWriter {
 public:
  ConversationWriter(BackendState& state, const ChatFiles& files, QString groupId, quint32 seed);

  // A message of `kind` (its text, when given, in place of the kind's own);
  // `receiverId` is ignored in a group. Plain lines and replies are now and
  // then edited or deleted afterwards unless `keep` is set. Returns the id.
  qint64 write(const QString& senderId, const QString& receiverId, qint64 sentMs, Kind kind, const QString& text = {},
               bool keep = false);
  qint64 writeFile(const QString& senderId, const QString& receiverId, qint64 sentMs, const ChatFile& file);
  void deleteLast();

  const std::vector<qint64>& ids() const { return m_ids; }
  QRandomGenerator& random() { return m_random; }

 private:
  // A message of this conversation from `senderId`, delivered 20 s after `sentMs`.
  Message begin(const QString& senderId, const QString& receiverId, qint64 sentMs) const;
  QString next(const QStringList& pool, int& cursor);
  qint64 replyTarget(bool far);
  qint64 store(Message message, bool touchUp);

  BackendState& m_state;
  const ChatFiles& m_files;
  QString m_groupId;
  QRandomGenerator m_random;
  std::vector<qint64> m_ids;
  std::vector<int> m_cursors;
  int m_pictures = 0;
  int m_documents = 0;
  int m_texts = 0;
};

// `count` ascending times spread over `days` (dates in UTC) in one burst of
// daytime each; a burst on `nowMs`'s own date ends a minute before it.
std::vector<qint64> burstTimes(int count, const std::vector<QDate>& days, qint64 nowMs, QRandomGenerator& random);

// Everyone in `readers` has read the whole conversation; `viewerId` has left
// `unread` messages of the others unread (deleted ones do not count).
void setReadMarks(BackendState& state, Conversation& conversation, const QString& viewerId, const QStringList& readers,
                  int unread);

// The day a daylight-saving change of Central Europe falls on the most
// recently, at least two days before `now`: the last Sunday of March, when the
// clocks go from 02:00 to 03:00 (01:00 UTC) and the day has 23 hours.
QDate demoDaylightSavingDay(const QDateTime& now);

}  // namespace fake
