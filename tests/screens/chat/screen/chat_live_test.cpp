// What the conversation does with each list the hub hands it: the jump
// button and its badge, the read-status sync, the notice rule, a page that
// arrives too late, and a conversation opened on top of another.
#include "chat_screen_fixture.h"

#include <QScrollBar>

#include "lists/message_list_view.h"
#include "support/async.h"

namespace {

// Opens conversations against a fake backend, then changes what the screen sees through the
// ChatStreamService singleton, the scroll bar or the window size, and checks the screen, the hub
// and the requests sent. Messages are seeded before a screen opens, so that its first load finds
// them. After a change to the hub the tests call deliver() before they look at the screen, and
// they use waitUntil() for what ends later, such as a request or a scroll. The hub is shared by
// every open conversation and holds one active chat at a time, which is why its id and kind are
// checked along with the screen's own list.
class ChatLive : public ChatScreenTest {
 protected:
  // Only builds the object: nothing is added to the fake backend's state, so a screen can get the
  // message only once a test hands it to the hub.
  MessagePtr fromPartner(qint64 id, const QString& text) {
    return std::make_shared<messageModel>(messageModel{.messageId = id,
                                                       .senderId = partner,
                                                       .receiverId = me,
                                                       .storedMessageText = text,
                                                       .sentTime = QStringLiteral("2026-01-01T10:00:00Z"),
                                                       .messageType = QStringLiteral("TEXT")});
  }
  static QScrollBar* scrollBar(ChatDetailScreen* screen) { return screen->view()->list()->verticalScrollBar(); }
  // Loading the conversation asks the same address, so a read sync is told apart by its limit of
  // 1. The count covers every such request recorded so far.
  int readSyncsSent() {
    int count = 0;
    for (const fake::RecordedRequest& request : sentTo("/api/chat/messages/" + partner))
      if (request.queryValue("limit") == QLatin1String("1")) ++count;
    return count;
  }
};

TEST_F(ChatLive, ANewMessageWhileAwayCountsOnTheJumpButtonUntilTheNewestIsInSight) {
  seed(60);
  ChatDetailScreen* screen = openLoaded();
  // Without enough range to scroll, value 0 would still be near the newest message and the button
  // would have no reason to show.
  ASSERT_GT(scrollBar(screen)->maximum(), 300);
  scrollBar(screen)->setValue(0);
  EXPECT_TRUE(screen->showScrollToBottom());
  EXPECT_TRUE(screen->view()->jumpButton()->isVisible());
  ChatStreamService::instance().addMessage(fromPartner(900'001, "one"));
  deliver();
  ChatStreamService::instance().addMessage(fromPartner(900'002, "two"));
  deliver();
  EXPECT_EQ(screen->newMessageCount(), 2);
  EXPECT_EQ(screen->view()->badge()->text(), QStringLiteral("2"));
  EXPECT_EQ(ChatStreamService::instance().activeChatUnreadCount(), 2);
  // The counterpart of the test where the list stands at the newest message: there the same kind
  // of arrival does send a sync.
  EXPECT_EQ(readSyncsSent(), 0);
  // No deliver() follows, so the button, the screen's count and the hub's count must all be reset
  // by the time setValue() returns.
  scrollBar(screen)->setValue(scrollBar(screen)->maximum());
  EXPECT_FALSE(screen->showScrollToBottom());
  EXPECT_EQ(screen->newMessageCount(), 0);
  EXPECT_EQ(ChatStreamService::instance().activeChatUnreadCount(), 0);
}

TEST_F(ChatLive, TheJumpButtonCoversNoMessageAndTheMessageAtTheTopStaysPut) {
  seed(60, QStringLiteral("Message %1 with a text long enough to reach under the jump button at the right edge"));
  for (const QSize size : {QSize(800, 900), QSize(375, 812), QSize(1280, 720)}) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    navigator->resize(size);
    ChatDetailScreen* screen = openLoaded();
    MessageListView* list = screen->view()->list();
    QScrollBar* bar = scrollBar(screen);
    ASSERT_GT(bar->maximum(), 300);
    // 50 pixels from the end is still near enough to keep the button hidden; the further 100 below
    // make it 150 and bring the button up.
    bar->setValue(bar->maximum() - 50);
    deliver();
    ASSERT_FALSE(screen->view()->jumpButton()->isVisible());
    const QModelIndex top = list->indexAt(QPoint(10, 1));
    const int topY = list->visualRect(top).top();
    bar->setValue(bar->value() - 100);
    deliver();
    ASSERT_TRUE(screen->view()->jumpButton()->isVisible());
    // The messages end above the button: the lowest in sight shows all of its text.
    const QWidget* jump = screen->view()->jumpButton();
    // The button and the viewport are both brought into the list's coordinates, as rectangles of
    // different widgets can't be compared directly.
    const QRect button(list->mapFromGlobal(jump->mapToGlobal(QPoint(0, 0))), jump->size());
    const QRect sight(list->viewport()->mapTo(list, QPoint(0, 0)), list->viewport()->size());
    EXPECT_LT(sight.bottom(), button.top());
    // Scrolling up by 100 moves a row down by 100: one at -20 must now be at 80. Any other value
    // means that making room for the button shifted the messages.
    EXPECT_EQ(list->visualRect(top).top(), topY + 100);
    // Back at the newest, the button goes and the messages take the whole area again.
    bar->setValue(bar->maximum());
    deliver();
    EXPECT_FALSE(screen->view()->jumpButton()->isVisible());
    EXPECT_EQ(list->viewport()->height(), list->height());
    // Each size gets a newly opened conversation, so this one is closed before the next round.
    navigator->pop();
    deliver();
  }
}

TEST_F(ChatLive, ATapOnAQuoteBringsTheQuotedMessageToTheMiddleAndFlashesIt) {
  seed(60);
  ChatDetailScreen* screen = openLoaded();
  MessageListView* list = screen->view()->list();
  // Rows measured on the way move the quoted one; it still ends in the middle.
  for (const int position : {30, 5}) {
    SCOPED_TRACE(position);
    const qint64 target = *screen->messages()[position]->messageId;
    emit list->quoteClicked(target);
    EXPECT_EQ(screen->highlightedMessageId(), target);
    const QModelIndex index = list->model()->index(screen->listModel()->rowOf(target), 0);
    // Measured afresh at each poll, because the row may still move. In a viewport 600 high, a row
    // centred at 310 is off by 10, so the wait goes on; at 303 it is off by 3 and passes.
    const auto offMiddle = [&] { return list->visualRect(index).center().y() - list->viewport()->height() / 2; };
    ASSERT_TRUE(waitUntil([&] { return std::abs(offMiddle()) < 4; })) << "off the middle by " << offMiddle();
  }
}

TEST_F(ChatLive, ANewMessageAtTheNewestAsksTheServiceToMarkItRead) {
  seed(3);
  ChatDetailScreen* screen = openLoaded();
  ChatStreamService::instance().addMessage(fromPartner(900'001, "hello"));
  deliver();
  ASSERT_TRUE(waitUntil([this] { return readSyncsSent() == 1; }));
  EXPECT_EQ(screen->newMessageCount(), 0);
}

TEST_F(ChatLive, NoticesGoToTheOpenersPaneOnlyAboveTheDesktopWidth) {
  ChatDetailScreen* screen = openLoaded();
  // 769 and 768 are the two sides of the limit: the opener's pane gets the notice at 769, the
  // conversation itself at 768.
  navigator->resize(769, 900);
  // Nothing was seeded, so there is no message 42 to scroll to and the call ends in the warning.
  screen->scrollToMessage(42);
  EXPECT_EQ(notices, (QList<Notice>{warning("Message not found")}));
  EXPECT_TRUE(ownNotice().isEmpty());
  navigator->resize(768, 900);
  screen->scrollToMessage(42);
  // Still the one notice from the wide window: the second went to the conversation only.
  EXPECT_EQ(notices.size(), 1);
  EXPECT_EQ(ownNotice(), QStringLiteral("Message not found"));
  auto* view = qobject_cast<SnackBarView*>(SnackBarMessenger::of(screen)->current());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->notice().margins, QMargins(16, 0, 16, 80));
  EXPECT_EQ(view->notice().duration, std::chrono::milliseconds(2000));
  EXPECT_EQ(view->notice().background, noticeColour(NoticeKind::Warning));
}

TEST_F(ChatLive, APageThatNoLongerFitsTheListIsDropped) {
  seed(250);
  ChatDetailScreen* screen = openLoaded();
  const qint64 oldestBefore = *screen->messages().front()->messageId;
  // Set after the first load, so that the delay holds back the older page that scrolling to the
  // top asks for.
  backend().injectFault("/api/chat/messages/*", fake::Fault::delayed(std::chrono::milliseconds(1500)));
  scrollBar(screen)->setValue(0);
  ASSERT_TRUE(screen->isLoadingMore());
  // Meanwhile five messages arrive on the service and a full load shows them.
  const QList<qint64> newer = seed(5, QStringLiteral("Later %1"));
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  // With 250 messages the newest 200 begin at the 51st; with 255 they begin at the 56th. The page
  // under way ends before the 51st, so putting it in front now would leave out the 51st to the
  // 55th.
  ASSERT_NE(*screen->messages().front()->messageId, oldestBefore);
  ASSERT_TRUE(waitUntil([&] { return !screen->isLoadingMore(); }, std::chrono::seconds(15)));
  deliver();
  EXPECT_EQ(screen->messages().size(), 200);
  EXPECT_EQ(*screen->messages().back()->messageId, newer.back());
  QSet<qint64> unique;
  for (const MessagePtr& message : screen->messages()) unique.insert(*message->messageId);
  EXPECT_EQ(unique.size(), 200);
}

TEST_F(ChatLive, AConversationOpenedOnTopLeavesTheOneBeneathAsItWas) {
  seed(4);
  ChatDetailScreen* first = openLoaded();
  const QStringList firstTexts = texts(first->messages());

  fake::User ravi;
  ravi.firstName = QStringLiteral("Ravi");
  ravi.lastName = QStringLiteral("Kumar");
  ravi.mobileNo = QStringLiteral("9000000001");
  const QString raviId = state().users.add(ravi).id;
  fake::Message hello;
  hello.senderId = raviId;
  hello.receiverId = me;
  hello.text = QStringLiteral("Hi from Ravi");
  hello.sentMs = QDateTime::currentMSecsSinceEpoch() - 1000;
  state().messages.append(hello);

  auto* second =
      new ChatDetailScreen(chatModel{.chatId = raviId, .title = QStringLiteral("Ravi Kumar")}, ChatType::USER);
  navigator->push(second, QStringLiteral("/user_chat"));
  // The request has to be out before the test clock is moved on by hand.
  ASSERT_TRUE(waitUntil([&] { return !sentTo("/api/chat/messages/" + raviId).empty(); }));
  clock.advance(std::chrono::milliseconds(800));
  ASSERT_TRUE(waitUntil([&] { return !second->isLoading(); }));
  deliver();
  EXPECT_EQ(texts(second->messages()), QStringList{"Hi from Ravi"});
  EXPECT_EQ(texts(first->messages()), firstTexts);

  // The one beneath finishes a reload of its own meanwhile: it stays its own.
  startDetached(first->loadMessages(), "reload beneath");
  finishLoad(first);
  EXPECT_EQ(texts(second->messages()), QStringList{"Hi from Ravi"});
  // The reload beneath must not take the hub back from the conversation on top.
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), raviId);

  navigator->pop();
  deliver();
  EXPECT_EQ(texts(first->messages()), firstTexts);
  EXPECT_EQ(first->listModel()->rowCount(), 4);
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), partner);

  // And it goes on working with the hub.
  typeText(first, "Back again");
  pressEnter(first);
  deliver();
  // Shown after deliver() alone; finishLoad() comes only afterwards.
  EXPECT_EQ(texts(first->messages()).back(), QStringLiteral("Back again"));
  finishLoad(first);
}

TEST_F(ChatLive, AGroupOpenedHoldsTheHubUnderTheGroupsKindAndId) {
  fake::Group& group = state().groups.create("Trip", me, {partner}, QDateTime::currentMSecsSinceEpoch());
  const chatModel chat{.chatId = group.id, .title = QStringLiteral("Trip"), .chatType = QStringLiteral("GROUP")};
  ChatDetailScreen* screen = open(false, chat, ChatType::GROUP);
  ASSERT_TRUE(waitUntil([&] { return !sentTo("/api/group/messages/" + group.id).empty(); }));
  ChatStreamService& hub = ChatStreamService::instance();
  // Opened, then loaded: each time as the group, never as a person of the same id.
  EXPECT_EQ(hub.activeChatId(), group.id);
  EXPECT_EQ(hub.activeChatType(), ChatType::GROUP);
  ASSERT_TRUE(conversation_setup::endLoad(screen, clock));
  deliver();
  EXPECT_EQ(hub.activeChatId(), group.id);
  EXPECT_EQ(hub.activeChatType(), ChatType::GROUP);

  MessageList elsewhere;
  QObject::connect(&hub, &ChatStreamService::backgroundStream, screen,
                   [&elsewhere](const MessagePtr& message) { elsewhere.append(message); });
  MessagePtr inGroup = fromPartner(91, QStringLiteral("In the group"));
  inGroup->receiverId.reset();
  inGroup->groupId = group.id;
  // A personal message whose sender has the group's id. Matching by id alone would put it in the
  // open group; only the chat's kind sends it to backgroundStream instead.
  MessagePtr fromNamesake = fromPartner(92, QStringLiteral("From the person with the group's id"));
  fromNamesake->senderId = group.id;
  hub.addMessage(inGroup);
  hub.addMessage(fromNamesake);
  deliver();
  EXPECT_EQ(texts(screen->messages()), QStringList{"In the group"});
  EXPECT_EQ(texts(elsewhere), QStringList{"From the person with the group's id"});
}

}  // namespace
