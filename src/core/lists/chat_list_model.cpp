/*
 * Serves chat records to views as rows and turns a replaced list into the smallest notices it can
 * work out by key. setChats() compares the old and new keys, applies the resulting steps to
 * m_chats, then reports rows whose content differs. data() derives the shown texts from the stored
 * records at each call, through formatTime() and getInitialsFromTitle(). Sorting is separate:
 * newestFirst() has to run before setChats(), which keeps the order it is given.
 */
#include "lists/chat_list_model.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>

#include "lists/keyed_diff.h"
#include "support/avatar_initials.h"
#include "support/clock.h"
#include "support/local_zone.h"
#include "support/log.h"

namespace {

// The literal text "null" counts as no picture, just like an absent or empty address.
QString shownImage(const std::optional<QString>& address) {
  if (!address || address->isEmpty() || *address == QLatin1String("null")) return {};
  return *address;
}

}  // namespace

ChatListModel::ChatListModel(QObject* parent) : QAbstractListModel(parent) {}

// A flat list: a valid parent is a row, and rows have no children.
int ChatListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_chats.size()); }

QVariant ChatListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const chatModel& chat = m_chats.at(index.row());
  switch (role) {
    case ChatIdRole: return chat.chatId.value_or(QString());
    case Qt::DisplayRole:
    case TitleRole: return chat.title.value_or(QStringLiteral("Unknown"));
    case LastMessageRole: return chat.lastMessage.value_or(QStringLiteral("No messages yet"));
    case TimeRole: return chat.lastMessageTime ? QVariant(*chat.lastMessageTime) : QVariant();
    // Worked out against the clock at each read, so the same record can give another text on a
    // later day.
    case TimeTextRole: return formatTime(chat.lastMessageTime, Clock::current().now());
    case UnreadCountRole: return chat.unreadCount.value_or(0);
    case ImageRole: return shownImage(chat.image);
    case MainImageRole: return shownImage(chat.mainImage);
    case IsGroupRole: return ChatKey::of(chat).type == ChatType::GROUP;
    case KeyRole: return ChatKey::of(chat).text();
    case InitialsRole: return getInitialsFromTitle(chat.title);
    case Qt::AccessibleDescriptionRole: return spokenDetails(index);
    default: return {};
  }
}

// What a screen reader says after the title: the last message, its time and
// the unread count, as the row shows them.
QString ChatListModel::spokenDetails(const QModelIndex& index) const {
  // Read back through data(), so the spoken fallbacks and time format cannot drift from the shown
  // ones.
  QStringList parts{index.data(LastMessageRole).toString()};
  if (const QString time = index.data(TimeTextRole).toString(); !time.isEmpty()) parts.append(time);
  if (const int unread = index.data(UnreadCountRole).toInt(); unread > 0)
    parts.append(unread == 1 ? QStringLiteral("1 unread message") : QStringLiteral("%1 unread messages").arg(unread));
  return parts.join(QStringLiteral(", "));
}

QHash<int, QByteArray> ChatListModel::roleNames() const {
  return {{ChatIdRole, "chatId"},
          {TitleRole, "title"},
          {LastMessageRole, "lastMessage"},
          {TimeRole, "lastMessageTime"},
          {TimeTextRole, "timeText"},
          {UnreadCountRole, "unreadCount"},
          {ImageRole, "image"},
          {MainImageRole, "mainImage"},
          {IsGroupRole, "isGroup"},
          {InitialsRole, "initials"},
          {KeyRole, "key"}};
}

void ChatListModel::setChats(QList<chatModel> chats) {
  QList<QString> before;
  before.reserve(m_chats.size());
  for (const chatModel& chat : std::as_const(m_chats)) before.append(ChatKey::of(chat).text());
  QList<QString> after;
  after.reserve(chats.size());
  for (const chatModel& chat : std::as_const(chats)) after.append(ChatKey::of(chat).text());
  // Only keys are compared here, so a chat with new content but the same key keeps its row and is
  // left to the last loop.
  const KeyedDiff<QString> diff = KeyedDiff<QString>::plan(before, after);

  // Removals, moves and insertions are applied in this order, and each changes m_chats between its
  // begin and end call, as views require. Positions in a later step count on the earlier steps
  // being done.
  for (const auto& range : diff.removals) {
    beginRemoveRows({}, range.first, range.first + range.count - 1);
    m_chats.remove(range.first, range.count);
    endRemoveRows();
  }
  for (const auto& move : diff.moves) {
    // Qt wants the row before which the moved one lands, counted before the move, while
    // QList::move() takes the final index. Moving 1 to 3 therefore passes 4; moving 3 to 1 passes
    // 1.
    beginMoveRows({}, move.from, move.from, {}, move.to > move.from ? move.to + 1 : move.to);
    m_chats.move(move.from, move.to);
    endMoveRows();
  }
  for (const auto& range : diff.insertions) {
    beginInsertRows({}, range.first, range.first + range.count - 1);
    // Opens the gap with empty records, then overwrites them from the same positions of the new
    // list.
    m_chats.insert(range.first, range.count, chatModel{});
    std::copy(chats.cbegin() + range.first, chats.cbegin() + range.first + range.count, m_chats.begin() + range.first);
    endInsertRows();
  }
  // Rows now stand where the new list has them; report those whose content differs.
  int changedFrom = -1;
  // Runs one step past the last row, where changed is false, so that a run of changes reaching the
  // end is still reported. If rows 2 and 3 differ and row 4 does not, row 4 triggers one
  // dataChanged for 2 to 3.
  for (int row = 0; row <= int(chats.size()); ++row) {
    const bool changed = row < int(chats.size()) && !(m_chats[row] == chats[row]);
    if (changed) {
      m_chats[row] = chats[row];
      if (changedFrom < 0) changedFrom = row;
    } else if (changedFrom >= 0) {
      emit dataChanged(index(changedFrom), index(row - 1));
      changedFrom = -1;
    }
  }
}

// A linear search by kind and id together, since a person and a group may share an id.
int ChatListModel::rowOf(const ChatKey& key) const {
  for (int row = 0; row < int(m_chats.size()); ++row)
    if (ChatKey::of(m_chats[row]) == key) return row;
  return -1;
}

QList<chatModel> ChatListModel::newestFirst(QList<chatModel> chats) {
  // Each time is read once into a key: 0 = a valid time (newest first by its
  // instant), 1 = a text that does not parse, 2 = no time at all. A comparator
  // that parsed pairwise and called unparsable times equal to everything
  // would not be an ordering, and sorting with it is undefined.
  struct Entry {
    int kind = 2;
    qint64 instant = 0;
    int index = 0;
  };
  QList<Entry> entries;
  entries.reserve(chats.size());
  for (int i = 0; i < int(chats.size()); ++i) {
    // The index ties the entry to its record, so the sort moves small entries and not whole chats.
    Entry entry{.index = i};
    if (const std::optional<QString>& time = chats[i].lastMessageTime) {
      const QDateTime parsed = QDateTime::fromString(*time, Qt::ISODateWithMs);
      if (parsed.isValid()) {
        entry.kind = 0;
        entry.instant = parsed.toMSecsSinceEpoch();
      } else {
        entry.kind = 1;
        logLine(QStringLiteral("Sorting error: Invalid date format %1").arg(*time));
      }
    }
    entries.append(entry);
  }
  // Stability keeps the incoming order for equal instants and within kinds 1 and 2, where neither
  // entry ranks before the other.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.kind == 0 && a.instant > b.instant;
  });
  QList<chatModel> ordered;
  ordered.reserve(chats.size());
  // Each index occurs once in entries, so no record is moved from twice.
  for (const Entry& entry : std::as_const(entries)) ordered.append(std::move(chats[entry.index]));
  return ordered;
}

QString ChatListModel::formatTime(const std::optional<QString>& time, const QDateTime& now) {
  if (!time || time->isEmpty()) return {};
  // "2024-01-10T09:30:00" becomes "2024-01-10T09:30:00Z"; without the suffix Qt would read it as
  // local time.
  const QString zoned = time->endsWith(QLatin1Char('Z')) ? *time : *time + QLatin1Char('Z');
  const QDateTime parsed = QDateTime::fromString(zoned, Qt::ISODateWithMs);
  if (!parsed.isValid()) return *time;
  const QDateTime local = local_zone::toLocal(parsed);
  const QDateTime localNow = local_zone::toLocal(now);
  // A fixed locale keeps day and month names in English whatever the system language.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // Both dates are local, so "today" turns at local midnight, not at UTC midnight.
  if (local.date() == localNow.date()) return english.toString(local, QStringLiteral("hh:mm AP"));
  // The limit is 168 hours back, not a calendar date. With now at Wednesday 10 January 2024,
  // 15:00, a message of 3 January, 16:00 shows "Wednesday", and one of 14:00 that day shows
  // "03/Jan/2024".
  if (local > localNow.addMSecs(-7LL * 24 * 60 * 60 * 1000)) return english.toString(local, QStringLiteral("dddd"));
  return english.toString(local, QStringLiteral("dd/MMM/yyyy"));
}

QString ChatListModel::getInitialsFromTitle(const std::optional<QString>& title) {
  // A title of blanks alone stops here, so words[0] below exists.
  if (!title || title->trimmed().isEmpty()) return QStringLiteral("?");
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = title->trimmed().split(blanks, Qt::SkipEmptyParts);
  // The list's rows show two letters where every other avatar shows one (avatar_initials.h).
  QString initials = avatar_initials::firstLetter(words[0], {});
  // Words after the second are ignored: "Anna Maria Smith" gives "AM".
  if (words.size() > 1) initials += avatar_initials::firstLetter(words[1], {});
  return initials;
}
