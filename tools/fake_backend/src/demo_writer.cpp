/*
 * Builds the messages of demo conversations and places them in time. A caller first stores the
 * chat files, then feeds a ConversationWriter with senders, times from burstTimes and kinds from
 * scheduledKind, and sets the read marks last, because they are counted back from the newest
 * message. Text and file messages all pass through store, which appends them to the shared
 * BackendState and remembers their ids, so that later replies and deletions can find them. Text
 * choice runs on cursors and the random draws on a seed.
 */
#include "demo_writer.h"

#include <algorithm>

#include "demo_files.h"
#include "demo_texts.h"

namespace fake {
namespace {
using Texts = const QStringList& (*)();

// The pool of each text kind, by the enumeration's order.
Texts poolOf(Kind kind) {
  // Replies draw from the everyday lines too, as do Picture and Document when there is no stored
  // file to send.
  switch (kind) {
    case Kind::Link: return demo_texts::links;
    case Kind::Emphasis: return demo_texts::emphasis;
    case Kind::Emoji: return demo_texts::emoji;
    case Kind::RightToLeft: return demo_texts::rightToLeft;
    case Kind::Markup: return demo_texts::markupLike;
    case Kind::Long: return demo_texts::longTexts;
    case Kind::JustShort: return demo_texts::justShort;
    default: return demo_texts::everyday;
  }
}

struct FileBytes {
  QString type;
  QString name;
  QString mimeType;
  QByteArray bytes;
  QString caption;
};

// Drawn once per process: tests load the demo data again for every case.
const std::vector<FileBytes>& chatFileBytes() {
  static const std::vector<FileBytes> files{
      {QStringLiteral("IMAGE"), QStringLiteral("trek-view.png"), QStringLiteral("image/png"), photoPng(),
       QStringLiteral("View from the top!")},
      {QStringLiteral("IMAGE"), QStringLiteral("sunset.jpg"), QStringLiteral("image/jpeg"), photoJpg(), QString()},
      {QStringLiteral("DOCUMENT"), QStringLiteral("Project-Falcon-brief.pdf"), QStringLiteral("application/pdf"),
       documentPdf(QStringLiteral("Project Falcon"),
                   {QStringLiteral("Goals: a faster chat client."), QStringLiteral("Release: end of the quarter.")}),
       QStringLiteral("The brief for Monday")},
      {QStringLiteral("DOCUMENT"), QStringLiteral("meeting-notes.txt"), QStringLiteral("text/plain"),
       QByteArrayLiteral("Meeting notes\n\n- Review the login flow\n- Ship the group screens\n"), QString()},
      {QStringLiteral("DOCUMENT"), QStringLiteral("build-logs.zip"), QStringLiteral("application/zip"),
       zipArchive({{QStringLiteral("build.log"), QByteArrayLiteral("[ok] core\n[ok] ui\n[ok] screens\n")},
                   {QStringLiteral("tests/summary.txt"), QByteArrayLiteral("634 passed, 0 failed\n")}}),
       QStringLiteral("Logs from last night")},
      {QStringLiteral("DOCUMENT"), QStringLiteral("Offsite agenda.docx"),
       QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
       wordDocument({QStringLiteral("Offsite agenda"), QStringLiteral("09:00 Welcome and coffee"),
                     QStringLiteral("10:00 Road map"), QStringLiteral("14:00 Team games")}),
       QString()},
      {QStringLiteral("DOCUMENT"), QStringLiteral("trip.budget.v2.xlsx"),
       QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
       spreadsheet(QStringLiteral("Budget"),
                   {{QStringLiteral("Hotel"), 420}, {QStringLiteral("Train"), 95}, {QStringLiteral("Food"), 160}}),
       QStringLiteral("Budget, second version")},
      {QStringLiteral("DOCUMENT"), QStringLiteral("attendees.csv"), QStringLiteral("text/csv"),
       QByteArrayLiteral("name,team\nPriya,Engineering\nRohan,Backend\nSneha,QA\n"), QString()},
      {QStringLiteral("AUDIO"), QStringLiteral("voice-note.wav"), QStringLiteral("audio/wav"), toneWav(),
       QStringLiteral("Voice note 🎤")},
  };
  return files;
}

QDateTime utcMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0), Qt::UTC); }

// Deleted by its sender a minute after sending, as the service keeps it.
void markDeleted(Message& message) {
  // The message keeps its place, its id and its file fields; only the text goes.
  message.text.clear();
  message.deleted = true;
  message.deletedMs = message.sentMs + kMinuteMs;
}
}  // namespace

ChatFiles storeChatFiles(BackendState& state) {
  ChatFiles files;
  for (const FileBytes& file : chatFileBytes()) {
    // The path is known only once the state has taken the bytes. Anything but an "IMAGE", the
    // voice note included, joins the documents.
    ChatFile stored{file.type,         file.name,
                    file.mimeType,     state.files.add(QStringLiteral("chat"), file.name, file.mimeType, file.bytes),
                    file.bytes.size(), file.caption};
    (file.type == QLatin1String("IMAGE") ? files.pictures : files.documents).push_back(std::move(stored));
  }
  return files;
}

Kind scheduledKind(qint64 index) {
  using enum Kind;
  static constexpr Kind kSchedule[] = {Plain, Plain,    Reply,  Plain,    Link,     Plain,     Plain,       Emphasis,
                                       Plain, Picture,  Plain,  Reply,    Plain,    Plain,     RightToLeft, Plain,
                                       Long,  Plain,    Plain,  Document, Plain,    Reply,     Plain,       Emoji,
                                       Plain, Plain,    Markup, Plain,    FarReply, Plain,     Plain,       Picture,
                                       Plain, Document, Plain,  Reply,    Plain,    JustShort, Plain,       Plain};
  // The schedule starts over after 40 entries, so index 56 gives slot 16, a Long. FarReply has
  // slot 28; a conversation that follows the schedule from 0 holds more than 160 messages at that
  // slot for the first time at index 188, and earlier ones become near replies.
  return kSchedule[index % std::size(kSchedule)];
}

// `state` and `files` are kept by reference and must outlive the writer. There is one cursor for
// each of the 12 kinds, indexed by the enumeration's value, so a new kind needs a larger vector.
// Seed 10 starts every cursor at 3, which lets conversations open with different lines.
ConversationWriter::ConversationWriter(BackendState& state, const ChatFiles& files, QString groupId, quint32 seed)
    : m_state(state), m_files(files), m_groupId(std::move(groupId)), m_random(seed), m_cursors(12, int(seed % 7)) {}

// The cursor only grows and is wrapped on use: 7 in a pool of 5 gives text 2. The pool must not be
// empty.
QString ConversationWriter::next(const QStringList& pool, int& cursor) { return pool[cursor++ % pool.size()]; }

qint64 ConversationWriter::replyTarget(bool far) {
  const qint64 count = qint64(m_ids.size());
  // 0 stands for no reply: the first message has nothing to answer.
  if (count == 0) return 0;
  // A far reply goes 60 to 159 messages back, which always exists once there are more than 160.
  // Otherwise it goes 1 to 6 back, or up to `count` when fewer exist: with 3 messages, 1 to 3.
  const qint64 back =
      far && count > 160 ? 60 + m_random.bounded(100) : 1 + m_random.bounded(int(std::min<qint64>(6, count)));
  return m_ids[size_t(count - back)];
}

Message ConversationWriter::begin(const QString& senderId, const QString& receiverId, qint64 sentMs) const {
  Message message;
  message.senderId = senderId;
  // Exactly one of the two targets is set: a writer with a group id writes to the group, one
  // without to the receiver.
  if (m_groupId.isEmpty())
    message.receiverId = receiverId;
  else
    message.groupId = m_groupId;
  message.sentMs = sentMs;
  message.deliveredMs = sentMs + 20 * 1000;
  return message;
}

qint64 ConversationWriter::write(const QString& senderId, const QString& receiverId, qint64 sentMs, Kind kind,
                                 const QString& text, bool keep) {
  // The files of each sort are sent in turn, starting over after the last. A file message takes
  // its caption as text, so `text` and `keep` have no effect here.
  if (kind == Kind::Picture && !m_files.pictures.empty())
    return writeFile(senderId, receiverId, sentMs, m_files.pictures[size_t(m_pictures++) % m_files.pictures.size()]);
  if (kind == Kind::Document && !m_files.documents.empty())
    return writeFile(senderId, receiverId, sentMs, m_files.documents[size_t(m_documents++) % m_files.documents.size()]);
  Message message = begin(senderId, receiverId, sentMs);
  const bool reply = kind == Kind::Reply || kind == Kind::FarReply;
  if (reply) message.replyTo = replyTarget(kind == Kind::FarReply);
  // A given text leaves the cursor where it is. Replies share the cursor of the plain lines, so
  // the two together walk through the pool without repeating a line early.
  message.text = !text.isEmpty()
                     ? text
                     : next(poolOf(reply ? Kind::Plain : kind)(), m_cursors[size_t(reply ? Kind::Plain : kind)]);
  // The texts that try the formatting are never touched up, since an edit or a deletion would
  // spoil what they show.
  return store(std::move(message), !keep && (kind == Kind::Plain || reply));
}

qint64 ConversationWriter::writeFile(const QString& senderId, const QString& receiverId, qint64 sentMs,
                                     const ChatFile& file) {
  Message message = begin(senderId, receiverId, sentMs);
  message.type = file.type;
  message.text = file.caption.isEmpty() ? file.name : file.caption;
  message.fileName = file.name;
  message.fileMimeType = file.mimeType;
  message.fileSize = file.size;
  message.filePath = file.path;
  return store(std::move(message), false);
}

qint64 ConversationWriter::store(Message message, bool touchUp) {
  const qint64 id = m_state.messages.append(std::move(message)).id;
  m_ids.push_back(id);
  if (!touchUp) return id;
  // Some text messages were edited a little later, some deleted.
  Message& stored = *m_state.messages.editable(id);
  // Counts only the texts open to touching up, from 0: numbers 7, 30 and 53 are edited, 19, 56 and
  // 93 deleted. Where both rules meet, as at 352, the edit wins.
  const int n = m_texts++;
  if (n % 23 == 7) {
    stored.text += QStringLiteral(" (updated)");
    stored.modified = true;
    stored.modifiedMs = stored.sentMs + 2 * kMinuteMs;
  } else if (n % 37 == 19) {
    markDeleted(stored);
  }
  return id;
}

void ConversationWriter::deleteLast() {
  // The id stays in the list, so a later reply may still point at the deleted message.
  if (m_ids.empty()) return;
  markDeleted(*m_state.messages.editable(m_ids.back()));
}

std::vector<qint64> burstTimes(int count, const std::vector<QDate>& days, qint64 nowMs, QRandomGenerator& random) {
  std::vector<qint64> times;
  if (count <= 0 || days.empty()) return times;
  constexpr qint64 kBurstSpan = 14 * kHourMs;
  constexpr qint64 kShortestGap = 10 * 1000;
  const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC).date();
  // Ten messages over four days give 2, 2, 3 and 3. This expects `days` oldest first.
  const int perDay = count / int(days.size());
  const int extra = count % int(days.size());
  for (size_t d = 0; d < days.size(); ++d) {
    // The newest days take the remainder, so that today is busiest.
    const int burst = perDay + (int(d) >= int(days.size()) - extra ? 1 : 0);
    if (burst == 0) continue;
    const qint64 midnight = utcMidnight(days[d]).toMSecsSinceEpoch();
    // Bursts begin between 07:30 and 08:29 UTC and span 14 hours, so they end on the same day.
    qint64 start = midnight + 7 * kHourMs + 30 * kMinuteMs + random.bounded(60) * kMinuteMs;
    qint64 end = start + kBurstSpan;
    if (days[d] == today) {
      end = nowMs - kMinuteMs;
      // Today's burst reaches back 14 hours but not past midnight, unless that leaves less than 10
      // seconds a message. At 00:03 with 30 messages, the end is 00:02 and the start moves to
      // 23:57 of the day before.
      start = std::min(std::max(end - kBurstSpan, midnight), end - burst * kShortestGap);
    }
    std::vector<double> weights(static_cast<size_t>(burst));
    double total = 0;
    // Weights from 0.5 to 1.5 make the gaps uneven. Dividing by their sum makes all gaps together
    // fill the window exactly, so the last message falls one gap before the end.
    for (double& weight : weights) total += weight = 0.5 + random.generateDouble();
    double at = double(start);
    for (int i = 0; i < burst; ++i) {
      times.push_back(qint64(at));
      at += double(end - start) * weights[size_t(i)] / total;
    }
  }
  std::sort(times.begin(), times.end());
  // Keeps the times at least a second apart, which needs them sorted: 5000, 5200 and 5300 become
  // 5000, 6000 and 7000.
  for (size_t i = 1; i < times.size(); ++i) times[i] = std::max(times[i], times[i - 1] + 1000);
  return times;
}

void setReadMarks(BackendState& state, Conversation& conversation, const QString& viewerId, const QStringList& readers,
                  int unread) {
  const auto newest = conversation.newest();
  if (!newest) return;
  const qint64 nowMs = state.nowMs();
  for (const QString& reader : readers) state.messages.markRead(conversation, reader, newest->id, nowMs);
  qint64 mark = newest->id;
  // Steps back until `unread` live messages of others lie above the mark; own, deleted and absent
  // ones are passed over. With 2 unread and ids 10 (other), 9 (own) and 8 (other), the mark ends
  // at 7. If there are too few, it ends at 0.
  for (int left = unread; left > 0 && mark > 0;) {
    const auto message = conversation.message(mark);
    if (message && message->senderId != viewerId && !message->deleted) --left;
    --mark;
  }
  state.messages.markRead(conversation, viewerId, mark, nowMs);
}

QDate demoDaylightSavingDay(const QDateTime& now) {
  const QDate today = now.toUTC().date();
  for (int year = today.year();; --year) {
    QDate day(year, 3, 31);
    // Qt counts Sunday as 7, so the remainder is 0 and a Sunday the 31st stays. In 2025 the 31st
    // is a Monday, which gives the 30th.
    day = day.addDays(-(day.dayOfWeek() % 7));  // back to Sunday
    // On 31 March 2025 the change is only one day old, so the year before is taken; from 1 April
    // on it is 2025's.
    if (day.daysTo(today) >= 2) return day;
  }
}

}  // namespace fake
