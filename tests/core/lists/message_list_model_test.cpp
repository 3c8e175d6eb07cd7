/*
 * Checks the list model that shows one conversation by running it against the real message hub. A
 * test changes the hub, deliver() lets the resulting lists reach the model, and the recorder holds
 * the row steps the model announced, which are compared with the smallest set that explains the
 * change. Other tests read the roles of a row: text, reply quote, date chip, file and ownership.
 * Paging runs the other way: the model signals that it wants older messages, and the test answers
 * through the hub.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "core/lists/model_signals.h"
#include "lists/message_list_model.h"
#include "support/qt_printers.h"

namespace {

// Sent to 42, so the hub takes it into the cache while user chat 42 is open. The same id and time
// give equal content in a separate record, which the tests for duplicates and reloads build on.
MessagePtr message(qint64 id, const QString& sentTime = QStringLiteral("2024-03-13T10:00:00")) {
  return std::make_shared<messageModel>(messageModel{.messageId = id,
                                                     .senderId = QStringLiteral("17"),
                                                     .receiverId = QStringLiteral("42"),
                                                     .storedMessageText = QStringLiteral("text %1").arg(id),
                                                     .sentTime = sentTime,
                                                     .messageType = QStringLiteral("TEXT")});
}

// Messages with ids first, first + 1, ..., oldest first, all sent on one day.
MessageList messages(qint64 first, int count, const QString& sentTime = QStringLiteral("2024-03-13T10:00:00")) {
  MessageList list;
  for (int i = 0; i < count; ++i) list.append(message(first + i, sentTime));
  return list;
}

// A conversation model on the hub, checked by Qt's model tester throughout.
class MessageListModelTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    // The tester goes first, so it takes no part in the clearing that follows.
    m_tester.reset();
    reset();
  }

  static void reset() {
    hub.setMessages({});
    hub.setChatId(std::nullopt);
    deliver();
  }
  // The hub may deliver in a later step of the event loop.
  static void deliver() {
    // Several passes leave room for a delivery that queues further work.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Opens chat 42 with `list` and starts recording after it has arrived.
  void open(const MessageList& list) {
    hub.setMessages(list, QStringLiteral("42"), ChatType::USER);
    deliver();
    // Thrown away after delivery: taken any earlier, the steps of this load would turn up in the
    // test's own result.
    recorded.take();
  }

  QStringList ids() const {
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
      shown.append(model.index(row).data(MessageListModel::MessageIdRole).toString());
    return shown;
  }

  static inline ChatStreamService& hub = ChatStreamService::instance();
  // The order of these members matters. The tester and the recorder watch the model, so they are
  // built after it and destroyed before it.
  MessageListModel model{hub};
  std::unique_ptr<QAbstractItemModelTester> m_tester =
      std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ModelSignals recorded{model};
};

}  // namespace

TEST_F(MessageListModelTest, FirstLoadInsertsEveryRow) {
  // The model is empty and no chat is open, and loading one is then an insertion. A change between
  // two chats is a reset, as the table further down shows.
  hub.setMessages(messages(1, 5), QStringLiteral("42"), ChatType::USER);
  deliver();
  EXPECT_EQ(recorded.take(), QStringList{"insert 0-4"});
  EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(MessageListModelTest, AnOlderPageIsInsertedAtTheTop) {
  const MessageList shown = messages(201, 200);
  open(shown);
  const QPersistentModelIndex newest(model.index(199));

  // The page is from the day before, so the row that was first keeps its date chip and no change
  // is reported for it. The persistent index shows that the old rows were kept and pushed down:
  // 199 + 200 = 399.
  hub.setMessages(messages(1, 200, QStringLiteral("2024-03-12T10:00:00")) + shown, QStringLiteral("42"),
                  ChatType::USER);
  deliver();

  EXPECT_EQ(recorded.take(), QStringList{"insert 0-199"});
  EXPECT_EQ(model.rowCount(), 400);
  EXPECT_EQ(newest.row(), 399);
}

TEST_F(MessageListModelTest, EachHubChangeBecomesTheSmallestNotification) {
  struct Case {
    const char* name;
    std::function<void()> change;
    QStringList steps;
    QStringList ids;
  };
  // An empty step list has two sources. The hub stays silent for a duplicate, but for an unknown
  // removal or an unread count it does send a list, and the model must find it equal to its rows.
  // Rows are compared by content, so an equal message in a new record is no change either.
  // setMessages({}) names no chat, so 42 stays open and its rows are removed without a reset.
  const QList<Case> cases = {
      {"AddedMessageIsOneRowAtTheEnd", [] { hub.addMessage(message(4)); }, {"insert 3-3"}, {"1", "2", "3", "4"}},
      {"DuplicateAddChangesNothing", [] { hub.addMessage(message(2)); }, {}, {"1", "2", "3"}},
      {"DeletedMessageIsAChangeOfItsRow", [] { hub.deleteMessage(2); }, {"change 1-1"}, {"1", "2", "3"}},
      {"EditedMessageIsAChangeOfItsRow",
       [] {
         MessagePtr edited = message(3);
         edited->storedMessageText = QStringLiteral("fixed");
         edited->isModified = true;
         hub.updateMessage(edited);
       },
       {"change 2-2"},
       {"1", "2", "3"}},
      {"SameContentInANewRecordChangesNothing", [] { hub.updateMessage(message(1)); }, {}, {"1", "2", "3"}},
      {"RemovedMessageIsOneRowRemoved", [] { hub.removeMessage(2); }, {"remove 1-1"}, {"1", "3"}},
      {"RemovingAnUnknownIdChangesNothing", [] { hub.removeMessage(99); }, {}, {"1", "2", "3"}},
      {"UnreadCountChangesNothing", [] { hub.setActiveChatUnreadCount(4); }, {}, {"1", "2", "3"}},
      {"ReloadOfTheSameMessagesChangesNothing",
       [] { hub.setMessages(messages(1, 3), QStringLiteral("42"), ChatType::USER); },
       {},
       {"1", "2", "3"}},
      {"AnotherChatIsAReset",
       [] { hub.setMessages(messages(500, 4), QStringLiteral("43"), ChatType::USER); },
       {"reset"},
       {"500", "501", "502", "503"}},
      {"ClosingRemovesEveryRow", [] { hub.setMessages({}); }, {"remove 0-2"}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from messages 1 to 3 of chat 42, whatever chat and rows the one
    // before left behind.
    open(messages(1, 3));
    c.change();
    deliver();
    EXPECT_EQ(recorded.take(), c.steps);
    EXPECT_EQ(ids(), c.ids);
  }
}

TEST_F(MessageListModelTest, ShowsADeletionMadeInPlaceOnTheSharedRecord) {
  open(messages(1, 3));
  EXPECT_EQ(model.index(1).data(MessageListModel::TextRole), QStringLiteral("text 2"));
  // The row stays and its text goes blank. A mark set on a shared record leaves its pointer the
  // same, so the pointer alone cannot tell the model that this row needs a change.
  hub.deleteMessage(2);
  deliver();
  EXPECT_EQ(model.index(1).data(MessageListModel::DeletedRole), true);
  EXPECT_EQ(model.index(1).data(MessageListModel::TextRole), QString());
}

TEST_F(MessageListModelTest, AReplyFilledInByAnOlderPageIsAChangeOfThatRow) {
  MessageList shown = messages(10, 3);
  shown[1]->replyToMessageId = 5;
  open(shown);
  EXPECT_EQ(model.index(1).data(MessageListModel::ReplySenderRole), QString());

  MessageList page = messages(4, 3, QStringLiteral("2024-03-12T10:00:00"));
  // Message 5 was not cached when its reply was shown, so the quote was empty. Now the hub finds
  // it and fills in the reply in row 1, which the three new rows push to row 4. The insertion is
  // reported first, so the change names row 4.
  page[1]->userFullName = QStringLiteral("Ann Lee");
  hub.setMessages(page + shown, QStringLiteral("42"), ChatType::USER);
  deliver();

  EXPECT_EQ(recorded.take(), (QStringList{"insert 0-2", "change 4-4"}));
  EXPECT_EQ(model.index(4).data(MessageListModel::ReplySenderRole), QStringLiteral("Ann Lee"));
  EXPECT_EQ(model.index(4).data(MessageListModel::ReplyTextRole), QStringLiteral("text 5"));
}

// The older page's quick path looks again only at replies awaiting their
// quote: a deletion marked in place just before must still show.
TEST_F(MessageListModelTest, ADeletionInPlaceThenAnOlderPageInOneTurnShowsBoth) {
  const MessageList shown = messages(10, 3);
  open(shown);
  hub.deleteMessage(11);
  hub.setMessages(messages(4, 2, QStringLiteral("2024-03-12T10:00:00")) + shown, QStringLiteral("42"), ChatType::USER);
  deliver();

  // The two calls queue two lists, handled in order: message 11 is still in row 1 when its change
  // is reported, and in row 3 once the page is in.
  EXPECT_EQ(recorded.take(), (QStringList{"change 1-1", "insert 0-1"}));
  EXPECT_EQ(ids(), (QStringList{"4", "5", "10", "11", "12"}));
  EXPECT_EQ(model.index(3).data(MessageListModel::DeletedRole), true);
}

TEST_F(MessageListModelTest, DateChipsMarkTheFirstMessageOfEachDay) {
  open({message(1, QStringLiteral("2024-03-12T10:00:00")), message(2, QStringLiteral("2024-03-12T11:00:00")),
        message(3, QStringLiteral("2024-03-13T09:00:00")), message(4, QStringLiteral("not a time")),
        message(5, QStringLiteral("2024-03-14T09:00:00"))});
  // An invalid variant means that the row has no chip. The expected days go through
  // readMessageTime because the service's times are UTC and the day shown is the local one.
  const auto day = [this](int row) { return model.index(row).data(MessageListModel::DateSeparatorDayRole); };
  EXPECT_EQ(day(0), MessageListModel::readMessageTime(QStringLiteral("2024-03-12T10:00:00")).date());
  EXPECT_FALSE(day(1).isValid());
  EXPECT_EQ(day(2), MessageListModel::readMessageTime(QStringLiteral("2024-03-13T09:00:00")).date());
  EXPECT_FALSE(day(3).isValid());  // a time that does not read has no chip, nor has the one after it
  EXPECT_FALSE(day(4).isValid());
}

// The oldest message always has its chip; without a time that reads, the chip has no day.
TEST_F(MessageListModelTest, TheOldestMessageHasAChipAlsoWithoutATimeThatReads) {
  qint64 id = 0;
  for (const std::optional<QString>& time : {std::optional<QString>(), std::optional(QStringLiteral("not a time"))}) {
    const MessagePtr oldest = message(++id);
    oldest->sentTime = time;
    open({oldest, message(++id, QStringLiteral("2024-03-12T11:00:00"))});
    // Two kinds of validity meet here: a valid variant says that there is a chip, and the invalid
    // date inside it that the chip has no day. The second row has a readable time but no chip,
    // since the time before it does not read.
    const QVariant day = model.index(0).data(MessageListModel::DateSeparatorDayRole);
    EXPECT_TRUE(day.isValid()) << time.value_or("absent").toStdString();
    EXPECT_FALSE(day.toDate().isValid());
    EXPECT_FALSE(model.index(1).data(MessageListModel::DateSeparatorDayRole).isValid());
  }
}

TEST_F(MessageListModelTest, AnOlderPageOfTheSameDayTakesTheChipFromTheFormerFirstRow) {
  open({message(10, QStringLiteral("2024-03-12T10:00:00")), message(11, QStringLiteral("2024-03-12T11:00:00"))});
  ASSERT_TRUE(model.index(0).data(MessageListModel::DateSeparatorDayRole).isValid());

  // The new message is from the same day and takes over the chip. The former first row, now row 1,
  // loses its own and is reported as changed although its message is the same.
  hub.setMessages({message(9, QStringLiteral("2024-03-12T09:00:00")), model.messageAt(0), model.messageAt(1)},
                  QStringLiteral("42"), ChatType::USER);
  deliver();

  EXPECT_EQ(recorded.take(), (QStringList{"insert 0-0", "change 1-1"}));
  EXPECT_TRUE(model.index(0).data(MessageListModel::DateSeparatorDayRole).isValid());
  EXPECT_FALSE(model.index(1).data(MessageListModel::DateSeparatorDayRole).isValid());
}

TEST_F(MessageListModelTest, MessagesWithoutIdAreRowsOfTheirOwn) {
  open(messages(1, 2));
  // The sender 42 is enough to route a draft into the open chat. The two drafts are equal in
  // content and still get a row each, reported one by one because each call sends its own list.
  const auto local = [] {
    return std::make_shared<messageModel>(
        messageModel{.senderId = QStringLiteral("42"), .storedMessageText = QStringLiteral("draft")});
  };
  hub.addMessage(local());
  hub.addMessage(local());
  deliver();
  EXPECT_EQ(recorded.take(), (QStringList{"insert 2-2", "insert 3-3"}));
  EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(MessageListModelTest, FetchMoreAsksForThePageBeforeTheOldestMessageWithAnId) {
  m_tester.reset();  // the tester asks for more itself, which would leave a page pending
  QSignalSpy wanted(&model, &MessageListModel::olderPageWanted);
  EXPECT_FALSE(model.canFetchMore({}));  // nothing shown, nothing to anchor on

  MessageList shown = messages(300, 3);
  // The oldest row has no id and cannot serve as an anchor, so the request must name 300, the
  // first id below it.
  shown.prepend(std::make_shared<messageModel>(messageModel{.storedMessageText = QStringLiteral("no id")}));
  open(shown);
  ASSERT_TRUE(model.canFetchMore({}));
  model.fetchMore({});
  ASSERT_EQ(wanted.size(), 1);
  EXPECT_EQ(wanted.takeFirst().at(0).toLongLong(), 300);

  // One page at a time: a view asking again meanwhile is not answered.
  EXPECT_TRUE(model.isFetchingMore());
  EXPECT_FALSE(model.canFetchMore({}));
  model.fetchMore({});
  EXPECT_EQ(wanted.size(), 0);

  hub.setMessages(messages(100, 200) + shown, QStringLiteral("42"), ChatType::USER);
  deliver();
  // Ends the pending request, and true says that more may follow. The next request then starts
  // from the new oldest id, 100.
  model.finishFetchMore(true);
  ASSERT_TRUE(model.canFetchMore({}));
  model.fetchMore({});
  ASSERT_EQ(wanted.size(), 1);
  EXPECT_EQ(wanted.takeFirst().at(0).toLongLong(), 100);

  model.finishFetchMore(false);  // a short page: the start of the conversation
  EXPECT_FALSE(model.canFetchMore({}));
  model.setHasMoreMessages(true);  // a new full load found a full page again
  EXPECT_TRUE(model.canFetchMore({}));
}

TEST_F(MessageListModelTest, MineFollowsTheSignedInUser) {
  MessageList list = messages(1, 2);
  list[1]->senderId = QStringLiteral("42");
  open(list);
  EXPECT_EQ(model.index(1).data(MessageListModel::MineRole), false);

  model.setCurrentUserId(QStringLiteral("42"));

  // The call reports at once, without a deliver(), and as one range over all rows, row 0 included
  // although its answer stays false.
  EXPECT_EQ(recorded.take(), QStringList{"change 0-1"});
  EXPECT_EQ(model.index(0).data(MessageListModel::MineRole), false);
  EXPECT_EQ(model.index(1).data(MessageListModel::MineRole), true);
}

TEST_F(MessageListModelTest, ShowsWhatABubbleNeeds) {
  model.setCurrentUserId(QStringLiteral("17"));
  auto m = std::make_shared<messageModel>(messageModel{.messageId = 7,
                                                       .senderId = QStringLiteral("17"),
                                                       .storedMessageText = QStringLiteral("a\\r\\nb"),
                                                       .sentTime = QStringLiteral("2024-03-13T21:07:00"),
                                                       .fileName = QStringLiteral("report.pdf"),
                                                       .filePath = QStringLiteral("https://files.example/r.pdf"),
                                                       .fileSize = 2048,
                                                       .userFullName = QStringLiteral("Bo Chan"),
                                                       .replyToMessageId = 3,
                                                       .replyToSenderName = QStringLiteral("Ann"),
                                                       .replyToMessageText = QStringLiteral("hi"),
                                                       .replyToMessageType = QStringLiteral("TEXT")});
  m->isModified = true;
  open({m});
  const QModelIndex row = model.index(0);
  EXPECT_EQ(row.data(MessageListModel::MessageIdRole), 7);
  EXPECT_EQ(row.data(MessageListModel::TextRole), QStringLiteral("a\nb"));
  EXPECT_EQ(row.data(MessageListModel::SenderNameRole), QStringLiteral("Bo Chan"));
  EXPECT_EQ(row.data(MessageListModel::MineRole), true);
  EXPECT_EQ(row.data(MessageListModel::TimeTextRole),
            MessageListModel::formatMessageTime(QStringLiteral("2024-03-13T21:07:00")));
  EXPECT_EQ(row.data(MessageListModel::ReplyToIdRole), 3);
  EXPECT_EQ(row.data(MessageListModel::ReplySenderRole), QStringLiteral("Ann"));
  EXPECT_EQ(row.data(MessageListModel::ReplyTextRole), QStringLiteral("hi"));
  EXPECT_EQ(row.data(MessageListModel::HasFileRole), true);
  EXPECT_EQ(row.data(MessageListModel::IsPdfRole), true);
  EXPECT_EQ(row.data(MessageListModel::FileNameRole), QStringLiteral("report.pdf"));
  EXPECT_EQ(row.data(MessageListModel::FileUrlRole), QStringLiteral("https://files.example/r.pdf"));
  EXPECT_EQ(row.data(MessageListModel::FileSizeRole), 2048);
  EXPECT_EQ(row.data(MessageListModel::EditedRole), true);
  EXPECT_EQ(row.data(MessageListModel::DeletedRole), false);
}

// A time without zone is read as UTC, just like one ending in Z, and comes back in local time. One
// with an offset such as +02:00 is rejected here, whereas the chat list sorts by it.
TEST(MessageTime, FollowsTheMessageTimeRule) {
  const QDateTime utc = QDateTime::fromString(QStringLiteral("2024-03-13T21:07:00Z"), Qt::ISODate);
  EXPECT_EQ(MessageListModel::readMessageTime(QStringLiteral("2024-03-13T21:07:00")), utc.toLocalTime());
  EXPECT_EQ(MessageListModel::readMessageTime(QStringLiteral("2024-03-13T21:07:00Z")), utc.toLocalTime());
  EXPECT_FALSE(MessageListModel::readMessageTime(QStringLiteral("2024-03-13T21:07:00+02:00")).isValid());
  EXPECT_FALSE(MessageListModel::readMessageTime(std::nullopt).isValid());

  // Turns a local clock time into the service's UTC text, so that the expected texts below hold in
  // whatever zone the tests run.
  const auto localText = [](int hour, int minute) {
    return QDateTime(QDate(2024, 3, 13), QTime(hour, minute)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  };
  // The hour has no leading zero, unlike in the chat list: "9:07 PM". The hour after midnight is
  // 12 AM. Text that does not read is shown unchanged, and an absent time gives an empty text.
  const QList<std::pair<std::optional<QString>, QString>> cases = {{localText(0, 5), QStringLiteral("12:05 AM")},
                                                                   {localText(12, 30), QStringLiteral("12:30 PM")},
                                                                   {localText(21, 7), QStringLiteral("9:07 PM")},
                                                                   {localText(9, 0), QStringLiteral("9:00 AM")},
                                                                   {QString(), QString()},
                                                                   {std::nullopt, QString()},
                                                                   {QStringLiteral("soon"), QStringLiteral("soon")}};
  for (const auto& [time, expected] : cases)
    EXPECT_EQ(MessageListModel::formatMessageTime(time), expected)
        << time.value_or(QStringLiteral("<none>")).toStdString();
}

// Guards against a long conversation being rebuilt for one message: the addition is a single row
// at the end, and deleting id 5000 touches row 4999 alone, as ids start at 1 and rows at 0.
TEST_F(MessageListModelTest, TenThousandMessagesThenOneMoreIsOneInsertion) {
  open(messages(1, 10000));
  hub.addMessage(message(10001));
  deliver();
  EXPECT_EQ(recorded.take(), QStringList{"insert 10000-10000"});
  hub.deleteMessage(5000);
  deliver();
  EXPECT_EQ(recorded.take(), QStringList{"change 4999-4999"});
}
