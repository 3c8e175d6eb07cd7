#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "hub/chat_stream_service.h"

// The open conversation's messages, oldest first, as the hub emits them. Each
// new list is turned into the smallest notifications that make the rows match
// it: an older page put in front is an insertion at the top, a sent message
// one row inserted at the end, an edit or a deletion a change of that row, and
// a list with no message in common with the shown one (another chat) a reset.
// Rows are matched by message id, or by record when a message has none.
//
// Paging: canFetchMore holds while older messages may exist and no page is
// being fetched; fetchMore does not fetch anything itself but asks for the
// page before the oldest message with an id (olderPageWanted), and the
// conversation answers with finishFetchMore once that page has gone to the hub.
class MessageListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    MessageIdRole = Qt::UserRole + 1,  // qint64, none for a message without id
    TextRole,                          // the shown text; "" for a deleted message
    SenderIdRole,
    SenderNameRole,
    TimeRole,          // the sent time in local time (QDateTime), none when it does not read
    SentTimeTextRole,  // the sent time as the service wrote it, none when absent
    TimeTextRole,      // the bubble's time, such as "9:07 PM"
    MineRole,          // sent by the signed-in user
    ReplyToIdRole,
    ReplySenderRole,  // the quoted message's sender, "" when the message quotes none
    ReplyTextRole,
    ReplyTypeRole,
    ReplyFileRole,
    HasFileRole,
    FileNameRole,
    FileUrlRole,
    FileSizeRole,
    IsImageRole,
    IsPdfRole,
    EditedRole,
    DeletedRole,
    // The local calendar day (QDate) of the date chip above the message, none
    // when the message shows no chip: the oldest message and every first one
    // of a new day have one. The oldest message's chip has an invalid day
    // when its time is absent or does not read.
    DateSeparatorDayRole,
  };

  // Starts empty and follows every list `hub` emits from now on, whether the
  // hub delivers during the call that changed it or in a later step.
  explicit MessageListModel(ChatStreamService& hub, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The messages shown, oldest first.
  MessagePtr messageAt(int row) const { return m_rows.at(row).message; }
  // The row of the first message with `messageId`, -1 when none.
  int rowOf(qint64 messageId) const;

  // Whose messages count as "mine" (none: nobody's).
  void setCurrentUserId(std::optional<QString> userId);
  // Whether the service may hold messages older than the first row.
  void setHasMoreMessages(bool hasMore);
  bool hasMoreMessages() const { return m_hasMore; }
  bool isFetchingMore() const { return m_fetching; }
  // The page asked for by fetchMore has been handled (also when it failed, so
  // that the next scroll may try again); `hasMore` is whether pages remain.
  void finishFetchMore(bool hasMore);

  // Replaces the rows with `messages` (oldest first); what the hub's stream calls.
  void setMessages(const MessageList& messages);

  // The message-time rule: a text without "Z" counts as UTC; local time.
  static QDateTime readMessageTime(const std::optional<QString>& time);
  // "12:05 AM", "9:07 PM"; "" for no time, the text itself when it does not read.
  static QString formatMessageTime(const std::optional<QString>& time);

 signals:
  // The conversation is to fetch the page older than `beforeMessageId`.
  void olderPageWanted(qint64 beforeMessageId);

 private:
  struct Row {
    MessagePtr message;
    quint64 inPlace = 0;       // inPlaceStateOf the record when the row last showed it
    qint64 sentAt = 0;         // ms since the epoch, valid when day != 0
    qint64 day = 0;            // local Julian day of the sent time, 0 when it does not read
    bool separator = false;    // a date chip shows above the row
    bool awaitsQuote = false;  // a reply whose quote the hub has yet to fill in
  };
  struct Key {
    qint64 id = 0;
    const void* record = nullptr;  // only for a message without id
    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.id, key.record); }
  };

  static Key keyOf(const MessagePtr& message);
  // Records are shared with the hub, which changes a few members of a kept
  // record in place: the deletion mark and the reply it fills in from the
  // cache. Every other change arrives as a new record (an edit, a reload).
  // This folds those members, so an old record can be checked cheaply.
  static quint64 inPlaceStateOf(const messageModel& message);
  static Row freshRow(const MessagePtr& message);
  // How many records of `messages` come ahead of the rows' own records, all
  // of them in the rows' order: an older page. 0 when `messages` is not that.
  int olderPageAhead(const MessageList& messages) const;
  void takeInOlderPage(const MessageList& messages, int count);
  void takeIn(const QList<Row>& incoming, int first, int count);
  // Moves the rows to where `incoming` has them; false when it reset the model instead.
  bool applyDiff(QList<Row>& incoming);
  void reportChanged(const QList<Row>& incoming);
  // Looks at each row from `first` on, in order, and reports each run of rows
  // for which `changedAt(row)` holds in one notification.
  template <typename ChangedAt>
  void reportRuns(int first, ChangedAt changedAt);
  void readTime(Row& row);
  // The oldest row and each first row of a new local day carry a date chip.
  static bool chipAbove(const QList<Row>& rows, int i);
  std::optional<qint64> anchor() const;

  QList<Row> m_rows;
  std::optional<QString> m_currentUserId;
  bool m_hasMore = true;
  bool m_fetching = false;
  // Local offsets from UTC (seconds) by quarter hour, for one list: asking the
  // system for each message's zone costs a file check every time.
  QHash<qint64, int> m_offsets;
};
