#include "lists/message_list_model.h"

#include <QLocale>
#include <QTimeZone>

#include "lists/keyed_diff.h"
#include "lists/message_text.h"
#include "support/local_zone.h"

namespace {

// Folds one shown value into a fingerprint; an absent value differs from every present one.
template <typename Optional>
void fold(quint64& hash, const Optional& value) {
  const quint64 part = value ? quint64(qHash(*value, 0)) + 1 : 0;
  hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
}

}  // namespace

MessageListModel::MessageListModel(ChatStreamService& hub, QObject* parent) : QAbstractListModel(parent) {
  connect(&hub, &ChatStreamService::stream, this, &MessageListModel::setMessages);
}

int MessageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = m_rows.at(index.row());
  const messageModel& m = *row.message;
  const bool deleted = m.isDeleted.value_or(false);
  const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
  switch (role) {
    case MessageIdRole: return m.messageId ? QVariant(*m.messageId) : QVariant();
    case Qt::DisplayRole:
    case TextRole: return deleted ? QString() : text(m.messageText());
    case Qt::AccessibleTextRole: {
      // What assistive tools read for the row: what its bubble shows, the name of its file for a file alone.
      if (deleted) return message_text::deletedText();
      const QString shown = text(m.messageText());
      return shown.trimmed().isEmpty() && m.hasFile() ? text(m.fileName) : shown;
    }
    case SenderIdRole: return text(m.senderId);
    case SenderNameRole: return text(m.userFullName);
    case TimeRole:
      return row.day != 0 ? QVariant(QDateTime::fromMSecsSinceEpoch(row.sentAt, local_zone::current())) : QVariant();
    case SentTimeTextRole: return m.sentTime ? QVariant(*m.sentTime) : QVariant();
    case TimeTextRole: return formatMessageTime(m.sentTime);
    case MineRole: return m_currentUserId.has_value() && m.senderId == m_currentUserId;
    case ReplyToIdRole: return m.replyToMessageId ? QVariant(*m.replyToMessageId) : QVariant();
    case ReplySenderRole: return text(m.replyToSenderName);
    case ReplyTextRole: return text(m.replyToMessageText);
    case ReplyTypeRole: return text(m.replyToMessageType);
    case ReplyFileRole: return text(m.replyToFilePath);
    case HasFileRole: return m.hasFile();
    case FileNameRole: return text(m.fileName);
    case FileUrlRole: return m.fileUrl();
    case FileSizeRole: return m.fileSize ? QVariant(*m.fileSize) : QVariant();
    case IsImageRole: return m.isImage();
    case IsPdfRole: return m.isPDF();
    case EditedRole: return m.isModified.value_or(false);
    case DeletedRole: return deleted;
    case DateSeparatorDayRole:
      if (!row.separator) return {};
      return row.day != 0 ? QDate::fromJulianDay(row.day) : QDate();
    default: return {};
  }
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
  return {{MessageIdRole, "messageId"}, {TextRole, "text"},
          {SenderIdRole, "senderId"},   {SenderNameRole, "senderName"},
          {TimeRole, "time"},           {SentTimeTextRole, "sentTimeText"},
          {TimeTextRole, "timeText"},   {MineRole, "mine"},
          {ReplyToIdRole, "replyToId"}, {ReplySenderRole, "replySender"},
          {ReplyTextRole, "replyText"}, {ReplyTypeRole, "replyType"},
          {ReplyFileRole, "replyFile"}, {HasFileRole, "hasFile"},
          {FileNameRole, "fileName"},   {FileUrlRole, "fileUrl"},
          {FileSizeRole, "fileSize"},   {IsImageRole, "isImage"},
          {IsPdfRole, "isPdf"},         {EditedRole, "edited"},
          {DeletedRole, "deleted"},     {DateSeparatorDayRole, "dateSeparatorDay"}};
}

bool MessageListModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && m_hasMore && !m_fetching && anchor().has_value();
}

void MessageListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  m_fetching = true;
  emit olderPageWanted(*anchor());
}

std::optional<qint64> MessageListModel::anchor() const {
  for (const Row& row : m_rows)
    if (row.message->messageId) return row.message->messageId;
  return std::nullopt;
}

int MessageListModel::rowOf(qint64 messageId) const {
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (m_rows[i].message->messageId == messageId) return i;
  return -1;
}

void MessageListModel::setCurrentUserId(std::optional<QString> userId) {
  if (userId == m_currentUserId) return;
  m_currentUserId = std::move(userId);
  if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1), {MineRole});
}

void MessageListModel::setHasMoreMessages(bool hasMore) { m_hasMore = hasMore; }

void MessageListModel::finishFetchMore(bool hasMore) {
  m_fetching = false;
  m_hasMore = hasMore;
}

MessageListModel::Key MessageListModel::keyOf(const MessagePtr& message) {
  if (message->messageId) return {*message->messageId, nullptr};
  return {0, message.get()};
}

quint64 MessageListModel::inPlaceStateOf(const messageModel& m) {
  quint64 hash = 0;
  fold(hash, m.isDeleted);
  fold(hash, m.isModified);
  fold(hash, m.replyToMessageId);
  fold(hash, m.replyToSenderName);
  fold(hash, m.replyToMessageText);
  fold(hash, m.replyToMessageType);
  fold(hash, m.replyToFilePath);
  return hash;
}

void MessageListModel::readTime(Row& row) {
  row.day = 0;
  row.sentAt = 0;
  const std::optional<QString>& text = row.message->sentTime;
  if (!text || text->isEmpty()) return;
  const QDateTime utc =
      QDateTime::fromString(text->endsWith(QLatin1Char('Z')) ? *text : *text + QLatin1Char('Z'), Qt::ISODateWithMs);
  if (!utc.isValid()) return;
  constexpr qint64 kQuarterHour = 15 * 60 * 1000;  // zones and their changes keep to quarter hours
  constexpr qint64 kDay = 24 * 60 * 60 * 1000;
  constexpr qint64 kJulianDayOfEpoch = 2440588;
  const qint64 msecs = utc.toMSecsSinceEpoch();
  const qint64 quarter = msecs >= 0 ? msecs / kQuarterHour : (msecs - kQuarterHour + 1) / kQuarterHour;
  auto offset = m_offsets.constFind(quarter);
  if (offset == m_offsets.cend())
    offset = m_offsets.insert(
        quarter, QDateTime::fromMSecsSinceEpoch(quarter * kQuarterHour, local_zone::current()).offsetFromUtc());
  const qint64 local = msecs + qint64(*offset) * 1000;
  row.sentAt = msecs;
  row.day = (local >= 0 ? local / kDay : (local - kDay + 1) / kDay) + kJulianDayOfEpoch;
}

bool MessageListModel::chipAbove(const QList<Row>& rows, int i) {
  if (i == 0) return true;
  return rows[i].day != 0 && rows[i - 1].day != 0 && rows[i].day != rows[i - 1].day;
}

MessageListModel::Row MessageListModel::freshRow(const MessagePtr& message) {
  return {.message = message,
          .inPlace = inPlaceStateOf(*message),
          .awaitsQuote = ChatStreamService::needsReplyDetails(*message)};
}

void MessageListModel::setMessages(const MessageList& messages) {
  m_offsets.clear();  // the zone may have changed since the last list
  if (const int older = olderPageAhead(messages); older > 0) return takeInOlderPage(messages, older);

  QList<Row> incoming;
  incoming.reserve(messages.size());
  for (const MessagePtr& message : messages) {
    if (!message) continue;  // a null record has nothing to show
    incoming.append(freshRow(message));
  }
  if (applyDiff(incoming)) reportChanged(incoming);
}

// Compares the records themselves, not what they hold, so that a page put in
// front of 10,000 rows costs a pass over two arrays of pointers.
int MessageListModel::olderPageAhead(const MessageList& messages) const {
  const qsizetype older = messages.size() - m_rows.size();
  if (m_rows.isEmpty() || older <= 0) return 0;
  for (qsizetype i = 0; i < older; ++i)
    if (!messages[i]) return 0;
  for (qsizetype i = 0; i < m_rows.size(); ++i)
    if (messages[older + i].get() != m_rows[i].message.get()) return 0;
  return int(older);
}

template <typename ChangedAt>
void MessageListModel::reportRuns(int first, ChangedAt changedAt) {
  int runFrom = -1;
  const int rows = int(m_rows.size());
  for (int i = first; i <= rows; ++i) {
    if (i < rows && changedAt(i)) {
      if (runFrom < 0) runFrom = i;
    } else if (runFrom >= 0) {
      emit dataChanged(index(runFrom), index(i - 1));
      runFrom = -1;
    }
  }
}

// The rows keep their records, and of a kept record only a reply that awaits
// its quote can have changed since it was shown: the hub fills the quote in
// once the page brings the quoted message. A deletion marked in place comes
// as a list of its own, which the general path compares record by record,
// and every other change as a new record. So only those replies are looked at
// again, and the former first row, whose chip now depends on the row above.
void MessageListModel::takeInOlderPage(const MessageList& messages, int count) {
  QList<Row> page;
  page.reserve(count);
  for (int i = 0; i < count; ++i) page.append(freshRow(messages[i]));
  takeIn(page, 0, count);

  reportRuns(count, [this, count](int i) {
    Row& row = m_rows[i];
    bool changed = false;
    if (row.awaitsQuote) {
      const quint64 now = inPlaceStateOf(*row.message);
      changed = now != row.inPlace;
      row.inPlace = now;
      row.awaitsQuote = ChatStreamService::needsReplyDetails(*row.message);
    }
    if (i == count && chipAbove(m_rows, i) != row.separator) {
      row.separator = !row.separator;
      changed = true;
    }
    return changed;
  });
}

void MessageListModel::takeIn(const QList<Row>& incoming, int first, int count) {
  beginInsertRows({}, first, first + count - 1);
  m_rows.insert(first, count, Row{});
  for (int i = first; i < first + count; ++i) {
    m_rows[i] = incoming[i];
    readTime(m_rows[i]);
  }
  // A chip depends on the row before, so inserted rows get theirs now and
  // the rows after them are looked at again by reportChanged().
  for (int i = first; i < first + count; ++i) m_rows[i].separator = chipAbove(m_rows, i);
  endInsertRows();
}

bool MessageListModel::applyDiff(QList<Row>& incoming) {
  QList<Key> before;
  before.reserve(m_rows.size());
  for (const Row& row : std::as_const(m_rows)) before.append(keyOf(row.message));
  QList<Key> after;
  after.reserve(incoming.size());
  for (const Row& row : std::as_const(incoming)) after.append(keyOf(row.message));
  const KeyedDiff<Key> diff = KeyedDiff<Key>::plan(before, after);

  if (diff.kept == 0 && !m_rows.isEmpty() && !incoming.isEmpty()) {
    // Nothing in common (another chat): moving rows one by one would gain nothing.
    beginResetModel();
    m_rows = std::move(incoming);
    for (int i = 0; i < int(m_rows.size()); ++i) {
      readTime(m_rows[i]);
      m_rows[i].separator = chipAbove(m_rows, i);
    }
    endResetModel();
    return false;
  }

  for (const auto& range : diff.removals) {
    beginRemoveRows({}, range.first, range.first + range.count - 1);
    m_rows.remove(range.first, range.count);
    endRemoveRows();
  }
  for (const auto& move : diff.moves) {
    beginMoveRows({}, move.from, move.from, {}, move.to > move.from ? move.to + 1 : move.to);
    m_rows.move(move.from, move.to);
    endMoveRows();
  }
  for (const auto& range : diff.insertions) takeIn(incoming, range.first, range.count);
  return true;
}

// Rows stand where the new list has them; reports the ones that show something else now.
void MessageListModel::reportChanged(const QList<Row>& incoming) {
  reportRuns(0, [this, &incoming](int i) {
    Row& row = m_rows[i];
    const Row& fresh = incoming[i];
    // A record seen before has changed when its in-place state moved on
    // since it was shown; a new record for the same message (an edit, a
    // reload) when anything in it differs.
    bool changed = row.inPlace != fresh.inPlace || (row.message != fresh.message && !(*row.message == *fresh.message));
    const bool timeMoved = row.message != fresh.message && row.message->sentTime != fresh.message->sentTime;
    row.message = fresh.message;
    row.inPlace = fresh.inPlace;
    row.awaitsQuote = fresh.awaitsQuote;
    if (timeMoved) readTime(row);
    const bool separator = chipAbove(m_rows, i);
    if (separator != row.separator) {
      row.separator = separator;
      changed = true;
    }
    return changed;
  });
}

QDateTime MessageListModel::readMessageTime(const std::optional<QString>& time) {
  if (!time || time->isEmpty()) return {};
  const QString zoned = time->endsWith(QLatin1Char('Z')) ? *time : *time + QLatin1Char('Z');
  const QDateTime parsed = QDateTime::fromString(zoned, Qt::ISODateWithMs);
  return parsed.isValid() ? local_zone::toLocal(parsed) : QDateTime();
}

QString MessageListModel::formatMessageTime(const std::optional<QString>& time) {
  if (!time || time->isEmpty()) return {};
  const QDateTime local = readMessageTime(time);
  if (!local.isValid()) return *time;
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(local, QStringLiteral("h:mm AP"));
}
