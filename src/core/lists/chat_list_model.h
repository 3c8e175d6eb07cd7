#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include "records/chat_model.h"

// The chat list's rows, one per conversation, identified by its kind and id. A new list
// replaces the old one by moves, insertions, removals and changes of the rows
// that differ, so a view keeps its selection and scroll position over a reload.
class ChatListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    ChatIdRole = Qt::UserRole + 1,
    TitleRole,        // the title, "Unknown" when there is none
    LastMessageRole,  // the last message, "No messages yet" when there is none
    TimeRole,         // lastMessageTime as the service gave it
    TimeTextRole,     // the time column's text
    UnreadCountRole,  // 0 when there is none
    ImageRole,        // the picture's address, "" when there is none
    MainImageRole,    // the full-size picture's address, "" when there is none
    IsGroupRole,
    InitialsRole,  // what the avatar shows without a picture
    KeyRole,       // ChatKey::text(): the chat's kind and id
  };

  explicit ChatListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Shows `chats` in their given order (order them with newestFirst first).
  void setChats(QList<chatModel> chats);
  const QList<chatModel>& chats() const { return m_chats; }
  const chatModel& chatAt(int row) const { return m_chats.at(row); }
  // The row of the chat `key`, -1 when it has none.
  int rowOf(const ChatKey& key) const;

  // Newest first by lastMessageTime, each text parsed once: valid times from
  // the latest, then the texts that do not parse, then the chats without a
  // time; chats that compare equal keep their order. An unparsable time is
  // logged ("Sorting error: ").
  static QList<chatModel> newestFirst(QList<chatModel> chats);
  // The time column: "" for no time; the clock time today, the weekday within
  // the last seven days, else the date; a time without zone counts as UTC and
  // is shown in local time; a text that does not parse is shown as it came.
  static QString formatTime(const std::optional<QString>& time, const QDateTime& now);
  // The first letters (each a whole character) of the first two words,
  // upper-cased; "?" for no title. The rows show two letters where every other
  // avatar shows one (avatar_initials.h).
  static QString getInitialsFromTitle(const std::optional<QString>& title);

 private:
  QString spokenDetails(const QModelIndex& index) const;

  QList<chatModel> m_chats;
};
