#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/message_bubble_delegate.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "look/root_appearance.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/screenshot.h"

namespace {

void deliver() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

MessagePtr message(qint64 id, const QString& sender, const QString& text, const QString& sentTime) {
  return std::make_shared<messageModel>(messageModel{.messageId = id,
                                                     .senderId = sender,
                                                     .storedMessageText = text,
                                                     .sentTime = sentTime,
                                                     .messageType = QStringLiteral("TEXT")});
}

MessageList conversation(qint64 first, int count) {
  MessageList list;
  for (int i = 0; i < count; ++i)
    list.append(message(first + i, i % 2 ? QStringLiteral("42") : QStringLiteral("17"),
                        QStringLiteral("Message number %1").arg(first + i), QStringLiteral("2024-03-13T10:00:00")));
  return list;
}

// Texts whose heights an estimate from their length gets wrong often: words
// of every length, emoji, several lines, other scripts.
MessageList mixedConversation(qint64 first, int count) {
  static const QStringList kPieces{QStringLiteral("a"),        QStringLiteral("wonderfully"),
                                   QStringLiteral("😀🎉"),       QStringLiteral("مرحبا"),
                                   QStringLiteral("ok\nthen"), QStringLiteral("https://example.org/x")};
  MessageList list;
  for (int i = 0; i < count; ++i) {
    QStringList words;
    for (int w = 0; w < (i * 7) % 41 + 1; ++w) words << kPieces.at((i + w * 3) % kPieces.size());
    list.append(message(first + i, i % 2 ? QStringLiteral("42") : QStringLiteral("17"), words.join(QLatin1Char(' ')),
                        QStringLiteral("2024-03-13T10:00:00")));
  }
  return list;
}

class MessageListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    reset();
    model.setCurrentUserId(QStringLiteral("17"));
    view.setMessageModel(&model);
    view.resize(420, 600);
    view.show();
  }
  void TearDown() override { reset(); }
  static void reset() {
    hub.setMessages({});
    hub.setChatId(std::nullopt);
    deliver();
  }
  void load(const MessageList& list) {
    hub.setMessages(list, QStringLiteral("42"), ChatType::USER);
    deliver();
  }

  // Waits while the rows are measured ahead, a turn of the event loop at a
  // time: two thousand rows of mixed scripts and emoji take seconds, and many
  // times as long under the sanitizers on a busy machine.
  bool everyRowMeasured() {
    return waitUntil([&] { return !view.hasRowsToMeasure(); }, std::chrono::minutes(3));
  }

  int measuredHeight(int row) const {
    return static_cast<MessageBubbleDelegate*>(view.itemDelegate())
        ->measuredHeight(view.model()->index(row, 0), view.viewport()->width(), false);
  }
  // The room the layout gives each row from `first` to `last` (the last but
  // one, whose room ends where the next row starts) against its measured height.
  void expectLaidOutAsMeasured(int first, int last) const {
    for (int row = first; row < last; ++row) {
      const int room =
          view.visualRect(view.model()->index(row + 1, 0)).top() - view.visualRect(view.model()->index(row, 0)).top();
      ASSERT_EQ(room, measuredHeight(row)) << "row " << row;
    }
  }
  void expectRowsInSightLaidOutAsMeasured() const {
    const int first = view.indexAt(QPoint(0, 0)).row();
    int last = view.indexAt(QPoint(0, view.viewport()->height() - 1)).row();
    if (last < 0) last = view.model()->rowCount() - 1;
    ASSERT_GE(first, 0);
    expectLaidOutAsMeasured(first, std::min(last + 1, view.model()->rowCount() - 1));
  }

  static inline ChatStreamService& hub = ChatStreamService::instance();
  MessageListModel model{hub};
  MessageListView view;
};

}  // namespace

TEST_F(MessageListViewTest, HasAsManyWidgetsForTenThousandMessagesAsForOneThousand) {
  load(conversation(1, 1000));
  const qsizetype withThousand = view.findChildren<QWidget*>().size();
  reset();
  load(conversation(1, 10000));
  ASSERT_EQ(model.rowCount(), 10000);
  EXPECT_EQ(view.findChildren<QWidget*>().size(), withThousand);
}

TEST_F(MessageListViewTest, OpensAtTheNewestMessageAndStaysThereWhenOneArrives) {
  load(conversation(1, 200));
  QScrollBar* bar = view.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(view.model()->index(199, 0))));

  hub.addMessage(message(201, QStringLiteral("42"), QStringLiteral("new"), QStringLiteral("2024-03-13T11:00:00")));
  deliver();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(view.model()->index(200, 0))));
}

TEST_F(MessageListViewTest, AsksForTheOlderPageOnlyNearTheTopAndKeepsTheMessagesInSight) {
  QSignalSpy wanted(&model, &MessageListModel::olderPageWanted);
  const MessageList shown = conversation(201, 200);
  load(shown);
  EXPECT_EQ(wanted.size(), 0);  // the newest message in sight asks for nothing

  QScrollBar* bar = view.verticalScrollBar();
  bar->setValue(bar->minimum() + MessageListView::kFetchDistance + 50);
  deliver();
  EXPECT_EQ(wanted.size(), 0);
  bar->setValue(bar->minimum() + 20);
  deliver();
  ASSERT_EQ(wanted.size(), 1);
  EXPECT_EQ(wanted.first().at(0).toLongLong(), 201);

  const QModelIndex topBefore = view.indexAt(QPoint(0, 0));
  const qint64 topId = topBefore.data(MessageListModel::MessageIdRole).toLongLong();
  const int topOffset = view.visualRect(topBefore).top();
  load(conversation(1, 200) + shown);
  model.finishFetchMore(true);

  const QModelIndex topAfter = view.indexAt(QPoint(0, 0));
  EXPECT_EQ(topAfter.data(MessageListModel::MessageIdRole).toLongLong(), topId);
  EXPECT_EQ(view.visualRect(topAfter).top(), topOffset);
  EXPECT_GT(bar->value() - bar->minimum(), MessageListView::kFetchDistance);
  EXPECT_EQ(wanted.size(), 1);
}

TEST_F(MessageListViewTest, ALongConversationOpensAtItsNewestMessageWithTheRowsInSightMeasured) {
  load(mixedConversation(1, 2000));
  QScrollBar* bar = view.verticalScrollBar();
  const QModelIndex newest = view.model()->index(1999, 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  expectRowsInSightLaidOutAsMeasured();
  EXPECT_EQ(view.visualRect(newest).height(), measuredHeight(1999));
  EXPECT_EQ(view.visualRect(newest).bottom(), view.viewport()->height() - 1);

  // Measured while idle, every row ends up laid out as measured, the newest
  // message still at the bottom.
  ASSERT_TRUE(everyRowMeasured());
  deliver();
  expectLaidOutAsMeasured(0, 1999);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(view.visualRect(newest).bottom(), view.viewport()->height() - 1);
}

TEST_F(MessageListViewTest, AJumpShowsMeasuredRowsThatStayInPlaceWhileTheOthersAreMeasured) {
  load(mixedConversation(1, 2000));
  QScrollBar* bar = view.verticalScrollBar();
  bar->setValue(bar->maximum() / 3);
  expectRowsInSightLaidOutAsMeasured();
  const QPersistentModelIndex top = view.indexAt(QPoint(0, 0));
  const int topY = view.visualRect(top).top();

  ASSERT_TRUE(everyRowMeasured());
  deliver();
  EXPECT_EQ(view.indexAt(QPoint(0, 0)), QModelIndex(top));
  EXPECT_EQ(view.visualRect(top).top(), topY);
  expectRowsInSightLaidOutAsMeasured();
}

TEST_F(MessageListViewTest, ALongTextMakesATallerRowThanAShortOne) {
  load({message(1, QStringLiteral("42"), QStringLiteral("short"), QStringLiteral("2024-03-13T10:00:00")),
        message(2, QStringLiteral("42"), QStringLiteral("long ").repeated(80), QStringLiteral("2024-03-13T10:01:00")),
        message(3, QStringLiteral("42"), QStringLiteral("short"), QStringLiteral("2024-03-13T10:02:00"))});
  const int shortRow = view.visualRect(view.model()->index(2, 0)).height();
  const int longRow = view.visualRect(view.model()->index(1, 0)).height();
  EXPECT_GT(longRow, 3 * shortRow);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(view.visualRect(view.model()->index(row, 0)).width(), view.viewport()->width());
}

TEST_F(MessageListViewTest, AnotherChatsListOpensAtItsNewestMessageWhereverTheLastOneWasRead) {
  load(mixedConversation(1, 300));
  QScrollBar* bar = view.verticalScrollBar();
  ASSERT_TRUE(everyRowMeasured());
  bar->setValue(bar->maximum() / 2);
  deliver();
  load(mixedConversation(5000, 300));
  ASSERT_TRUE(everyRowMeasured());
  deliver();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(view.visualRect(view.model()->index(299, 0)).bottom(), view.viewport()->height() - 1);
}

TEST_F(MessageListViewTest, TheReplyLineIsLoggedForBubblesShownNotForRowsMeasuredAhead) {
  MessageList replies = conversation(1, 300);
  for (const MessagePtr& reply : replies) {
    if (*reply->messageId > 1) reply->replyToMessageId = *reply->messageId - 1;
    reply->replyToSenderName = QStringLiteral("Asha");
  }
  LogCapture log;
  load(replies);
  ASSERT_TRUE(everyRowMeasured());
  deliver();
  const auto lineOf = [](qint64 id) {
    return QStringLiteral("🔍 DEBUG BUBBLE [Message number %1]: ID=%1, replyToId=%2, replySender=Asha")
        .arg(id)
        .arg(id > 1 ? QString::number(id - 1) : QStringLiteral("null"));
  };
  EXPECT_TRUE(log.contains(lineOf(300)));
  // Every row has been measured by now; only those in sight were shown.
  for (qint64 id = 1; id <= 250; ++id) ASSERT_FALSE(log.contains(lineOf(id))) << "logged before shown: " << id;
  view.scrollToTop();
  deliver();
  EXPECT_TRUE(log.contains(lineOf(1)));
}

// Rows keep their heights from layout to layout; whatever changes what a row
// shows, in sight or not, lays it out at its new height once it is measured.
TEST_F(MessageListViewTest, KeptRowHeightsFollowWhatEachRowShows) {
  const MessageList shown = mixedConversation(101, 60);
  load(shown);
  view.scrollToTop();
  const auto settled = [this] {
    ASSERT_TRUE(everyRowMeasured());
    deliver();
    expectLaidOutAsMeasured(0, model.rowCount() - 1);
  };
  settled();
  const auto withText = [](const MessagePtr& from, const QString& text) {
    auto edited = std::make_shared<messageModel>(*from);
    edited->storedMessageText = text;
    edited->isModified = true;
    return edited;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  const Step steps[] = {
      // The oldest row loses its date chip to the older page of the same day.
      {"an older page put in front", [&] { load(mixedConversation(1, 20) + shown); }},
      {"a row in sight edited to a long text",
       [&] { hub.updateMessage(withText(model.messageAt(20), QStringLiteral("longer ").repeated(40))); }},
      {"a row out of sight edited to a short text", [&] { hub.updateMessage(withText(model.messageAt(70), "ok")); }},
      {"a row out of sight deleted", [&] { hub.deleteMessage(*model.messageAt(60)->messageId); }},
      {"the chat a group", [&] { view.setChatType(ChatType::GROUP); }},
      {"a narrower list", [&] { view.resize(300, 600); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    deliver();
    settled();
  }
}

// A bubble's text is painted again at every paint of the list; shaping it
// anew each time would also have the colour emoji font decode its pictures.
TEST_F(MessageListViewTest, APaintedTextKeepsItsShapedGlyphsForTheNextPaint) {
  const MessagePtr gone =
      message(2, QStringLiteral("17"), QStringLiteral("gone"), QStringLiteral("2024-03-13T10:01:00"));
  gone->isDeleted = true;
  load({message(1, QStringLiteral("42"), QStringLiteral("two 😀 lines\nand *bold* 🎉"),
                QStringLiteral("2024-03-13T10:00:00")),
        gone});
  view.grab();
  const auto* bubbles = static_cast<MessageBubbleDelegate*>(view.itemDelegate());
  for (int row = 0; row < 2; ++row) {
    const std::shared_ptr<const QTextDocument> document =
        bubbles->textDocument(view.model()->index(row, 0), view.viewport()->width());
    ASSERT_TRUE(document) << "row " << row;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      EXPECT_TRUE(block.layout()->cacheEnabled()) << "row " << row << ", block " << block.blockNumber();
  }
}

TEST(MessageBubbleDelegate, LabelsTheDateChip) {
  const QDate today(2024, 3, 13);
  EXPECT_EQ(MessageBubbleDelegate::formatDateForSeparator(today, today), QStringLiteral("TODAY"));
  EXPECT_EQ(MessageBubbleDelegate::formatDateForSeparator(today.addDays(-1), today), QStringLiteral("YESTERDAY"));
  EXPECT_EQ(MessageBubbleDelegate::formatDateForSeparator(QDate(2024, 3, 5), today), QStringLiteral("5/Mar/2024"));
  EXPECT_EQ(MessageBubbleDelegate::formatDateForSeparator(today.addDays(1), today), QStringLiteral("14/Mar/2024"));
  // The oldest message's chip when its time is absent or does not read.
  EXPECT_EQ(MessageBubbleDelegate::formatDateForSeparator(QDate(), today), QString());
}

TEST_F(MessageListViewTest, TheOldestChipShowsItsDayOrTheTimeAsItCame) {
  const QDate today(2024, 3, 13);
  const MessagePtr newer =
      message(3, QStringLiteral("17"), QStringLiteral("newer"), QStringLiteral("2024-03-13T10:00:00"));
  load({message(2, QStringLiteral("42"), QStringLiteral("older"), QStringLiteral("2024-03-12T09:00:00")), newer});
  EXPECT_EQ(MessageBubbleDelegate::chipLabelOf(model.index(0), today), QStringLiteral("YESTERDAY"));
  EXPECT_EQ(MessageBubbleDelegate::chipLabelOf(model.index(1), today), QStringLiteral("TODAY"));

  load({message(1, QStringLiteral("42"), QStringLiteral("older"), QStringLiteral("not a time")), newer});
  EXPECT_EQ(MessageBubbleDelegate::chipLabelOf(model.index(0), today), QStringLiteral("not a time"));

  const MessagePtr untimed = message(1, QStringLiteral("42"), QStringLiteral("older"), QString());
  untimed->sentTime.reset();
  load({untimed, newer});
  EXPECT_EQ(MessageBubbleDelegate::chipLabelOf(model.index(0), today), QString());
}

TEST(ChatListView, RowsShareOneHeightAndAClickReportsTheChat) {
  RootAppearance::instance().apply(false, 1.0);
  ChatListModel model;
  QList<chatModel> chats;
  for (int i = 0; i < 50; ++i) {
    // A named record: gcc 12 at -O3 takes the temporary's unset members for uninitialised.
    chatModel chat;
    chat.chatId = QString::number(i);
    chat.title = QStringLiteral("Chat %1").arg(i);
    chat.unreadCount = i;
    chats.append(chat);
  }
  model.setChats(chats);
  ChatListView view;
  view.setChatModel(&model);
  view.resize(400, 500);
  view.show();
  deliver();

  const int height = view.visualRect(model.index(0)).height();
  EXPECT_GE(height, 45);
  EXPECT_EQ(view.visualRect(model.index(3)).height(), height);
  EXPECT_EQ(view.visualRect(model.index(3)).top(), 3 * height);

  QSignalSpy activated(&view, &ChatListView::chatActivated);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2)).center());
  ASSERT_EQ(activated.size(), 1);
  EXPECT_EQ(activated.first().at(0).toInt(), 2);

  view.setSelectedChat(ChatKey{ChatType::USER, QStringLiteral("4")});
  model.setChats(QList<chatModel>{chats[4]} + chats.mid(0, 4) + chats.mid(5));
  EXPECT_EQ(view.currentIndex().row(), 0);
  EXPECT_TRUE(view.selectionModel()->isSelected(model.index(0)));
}

namespace {

class ListScreenshots : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override {
    RootAppearance::instance().apply(false, 1.0);
    ChatStreamService::instance().setMessages({});
    deliver();
  }
  QString name(const char* what) const {
    return QString::fromLatin1(what) + (GetParam() ? QStringLiteral("_dark") : QStringLiteral("_light"));
  }
};

}  // namespace

TEST_P(ListScreenshots, ChatList) {
  RootAppearance::instance().apply(GetParam(), 1.0);
  ManualClock clock(QDateTime(QDate(2024, 3, 13), QTime(15, 0)));
  ChatListModel model;
  model.setChats({chatModel{.chatId = QStringLiteral("u1"),
                            .title = QStringLiteral("Ann Lee"),
                            .lastMessage = QStringLiteral("See you tomorrow at the station"),
                            .lastMessageTime = QDateTime(QDate(2024, 3, 13), QTime(9, 5)).toUTC().toString(Qt::ISODate),
                            .unreadCount = 3},
                  chatModel{.chatId = QStringLiteral("g1"),
                            .title = QStringLiteral("Book club"),
                            .lastMessage = QStringLiteral("A very long last message that does not fit on one line and "
                                                          "has to end in an ellipsis"),
                            .lastMessageTime = QStringLiteral("2024-03-10T08:00:00"),
                            .unreadCount = 250,
                            .chatType = QStringLiteral("GROUP")},
                  chatModel{.chatId = QStringLiteral("u2"),
                            .title = QStringLiteral("bo"),
                            .lastMessageTime = QStringLiteral("2023-12-25T18:30:00")},
                  chatModel{.chatId = QStringLiteral("u3")}});
  ChatListView view;
  view.setChatModel(&model);
  view.resize(420, 320);
  view.show();
  view.setSelectedChat(ChatKey{ChatType::USER, QStringLiteral("u2")});
  deliver();
  EXPECT_TRUE(isAPicture(saveScreenshot(&view, name("chat_list"))));
}

TEST_P(ListScreenshots, MessageList) {
  RootAppearance::instance().apply(GetParam(), 1.0);
  ManualClock clock(QDateTime(QDate(2024, 3, 13), QTime(15, 0)));
  ChatStreamService& hub = ChatStreamService::instance();
  MessageListModel model(hub);
  model.setCurrentUserId(QStringLiteral("17"));
  MessageListView view;
  view.setMessageModel(&model);
  view.resize(420, 560);
  view.show();
  MessageList list = {
      message(1, QStringLiteral("42"), QStringLiteral("Hello there!"), QStringLiteral("2024-03-12T08:00:00")),
      message(2, QStringLiteral("17"),
              QStringLiteral("Hi! How are you doing? This text is long enough to wrap onto "
                             "a second and perhaps a third line."),
              QStringLiteral("2024-03-12T08:02:00")),
      message(3, QStringLiteral("42"), QStringLiteral("Fine, thanks."), QStringLiteral("2024-03-13T09:00:00")),
      message(4, QStringLiteral("17"), QStringLiteral("Good to hear"), QStringLiteral("2024-03-13T09:01:00")),
      message(5, QStringLiteral("42"), QStringLiteral("gone"), QStringLiteral("2024-03-13T09:02:00"))};
  list[2]->userFullName = QStringLiteral("Ann Lee");
  list[3]->replyToMessageId = 3;
  list[3]->isModified = true;
  hub.setMessages(list, QStringLiteral("42"), ChatType::USER);
  deliver();
  hub.deleteMessage(5);
  deliver();
  EXPECT_TRUE(isAPicture(saveScreenshot(&view, name("message_list"))));
}

INSTANTIATE_TEST_SUITE_P(Themes, ListScreenshots, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Dark") : std::string("Light"); });
