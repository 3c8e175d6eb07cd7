// The two-pane layout of "/home": when it shows two panes, the divider and
// its limits, choosing and switching chats, the conversation's back and
// notices, renamed and deleted groups, and the "chat" argument.
#include <QSplitter>
#include <QSplitterHandle>

#include "backend_state.h"
#include "home_fixture.h"

namespace {

class TwoPaneTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    ann = chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
    bob = chatWith(QStringLiteral("Bob"), QStringLiteral("two"), 2);
  }
  // Null when no conversation is open and also when the open one is not the fake, so tests assert
  // on it before they use what it points to.
  FakeConversation* shownConversation() const { return qobject_cast<FakeConversation*>(layout->conversation()); }
  // Chat ids as the backend made them, for comparing with the chatId of an opened conversation.
  QString ann, bob;
};

}  // namespace

// Both limits count on their own: 899 by 800 fails on width alone and 1200 by 499 on height alone.
TEST_F(TwoPaneTest, TwoPanesNeedAWindowOfAtLeast900By500) {
  const struct {
    QSize size;
    bool twoPanes;
  } cases[] = {
      {{900, 500}, true}, {{899, 800}, false}, {{1200, 499}, false}, {{1600, 1000}, true}, {{375, 812}, false}};
  // The page is opened once and then resized, so the rows test switching back and forth in a
  // living layout and not only the choice made at opening.
  open(cases[0].size);
  for (const auto& row : cases) {
    // Puts the size into one number for the failure text: 1200 by 499 reads 12000499.
    SCOPED_TRACE(row.size.width() * 10000 + row.size.height());
    navigator->resize(row.size);
    QCoreApplication::processEvents();
    // The list's embedded look and the placeholder have to follow the layout together. With no
    // chat chosen, two panes mean a visible placeholder.
    EXPECT_EQ(layout->isTwoPane(), row.twoPanes);
    EXPECT_EQ(list()->isEmbedded(), row.twoPanes);
    EXPECT_EQ(layout->welcomePlaceholder()->isVisible(), row.twoPanes);
  }
}

TEST_F(TwoPaneTest, TheLeftPaneStartsAt35PercentAndTheDividerKeepsItWithin20To55) {
  open({1000, 700});
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.35);
  // The fraction is taken of the whole window width: 0.35 of 1000 is 350.
  EXPECT_EQ(list()->width(), 350);
  EXPECT_EQ(layout->splitter()->handleWidth(), 3);
  EXPECT_EQ(layout->splitter()->handle(1)->cursor().shape(), Qt::SplitHCursor);
  // The argument is a distance in pixels, added to the present width: 350 + 100 gives 450, or
  // 0.45.
  layout->dragDivider(100);
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.45);
  EXPECT_EQ(list()->width(), 450);
  // 450 + 500 would be 950, so the upper limit holds it at 550.
  layout->dragDivider(500);
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.55);
  // 550 - 900 would be below zero, so the lower limit holds it at 200. The mouse drag below starts
  // from there.
  layout->dragDivider(-900);
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.2);
  EXPECT_EQ(list()->width(), 200);

  // A drag of the handle itself, with the mouse.
  QSplitterHandle* handle = layout->splitter()->handle(1);
  const QPoint grip(1, handle->height() / 2);
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  // The move is built by hand so that it names the left button as held, because a splitter handle
  // follows the mouse only while that button is down.
  QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(150, 0)),
                   handle->mapToGlobal(QPointF(grip + QPoint(150, 0))), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(150, 0));
  // 200 + 150 gives 350, the same sum as with dragDivider, so the point where the handle was
  // gripped must not add to the distance.
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.35);
  EXPECT_EQ(list()->width(), 350);
  // Grabbing the divider and letting go, wherever on its grip, moves nothing.
  for (const int x : {0, 1, 2, 3, 4}) {
    // The points run to 4, past the handle width of 3 checked above. If the press point were taken
    // for the divider's own position, the list would shift by a pixel or more here.
    SCOPED_TRACE(x);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(x, handle->height() / 2));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(x, handle->height() / 2));
    EXPECT_EQ(list()->width(), 350);
  }
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.35);
  // A new layout starts over at 35 %.
  navigator->pop();
  // The earlier page was popped first, and from here layout stands for the new one.
  open({1000, 700});
  EXPECT_DOUBLE_EQ(layout->leftPaneFraction(), 0.35);
}

TEST_F(TwoPaneTest, ChoosingAChatOpensItOnTheRightAndHighlightsItsRow) {
  open({1200, 800});
  // Nothing is chosen on opening: the right side stays empty until a row is tapped.
  EXPECT_EQ(layout->conversation(), nullptr);
  tapRow(QStringLiteral("Ann Test"));
  ASSERT_NE(shownConversation(), nullptr);
  EXPECT_EQ(shownConversation()->chat.chatId, ann);
  EXPECT_EQ(shownConversation()->type, ChatType::USER);
  // Beside the list a conversation gets the back and notice callbacks but none for sent messages.
  // One pushed as its own page does get that callback, as the test of the "chat" argument shows.
  EXPECT_TRUE(shownConversation()->callbacks.onBack);
  EXPECT_TRUE(shownConversation()->callbacks.onShowSnackbar);
  EXPECT_FALSE(shownConversation()->callbacks.onMessageSent);
  EXPECT_EQ(list()->listView()->selectedChat(), (ChatKey{ChatType::USER, ann}));
  // The conversation sits inside the layout, so no page was pushed over it.
  EXPECT_EQ(navigator->topPage(), layout.data());

  // The conversation's back shows the placeholder again, the list unchanged.
  const QStringList rows = titles();
  shownConversation()->callbacks.onBack();
  QCoreApplication::processEvents();
  EXPECT_EQ(layout->conversation(), nullptr);
  EXPECT_TRUE(layout->welcomePlaceholder()->isVisible());
  // The highlight has to go together with the conversation, or the list would mark a chat that is
  // no longer open.
  EXPECT_EQ(list()->listView()->selectedChat(), std::nullopt);
  EXPECT_EQ(titles(), rows);
}

TEST_F(TwoPaneTest, SwitchingChatsQuicklyNeverLetsTheClosingOneEmptyTheOpenChat) {
  open({1200, 800});
  // The order holds a second tap on the chat already open (bob, bob) and ends with ann, whom the
  // final checks expect.
  const QString order[] = {ann, bob, ann, bob, bob, ann, bob, ann};
  for (const QString& chatId : order) {
    tapRow(chatId == ann ? QStringLiteral("Ann Test") : QStringLiteral("Bob Test"));
    ASSERT_NE(shownConversation(), nullptr);
    EXPECT_EQ(shownConversation()->chat.chatId, chatId);
    // The hub must name the new chat at once, even while the conversation before it is still
    // waiting to be deleted.
    EXPECT_EQ(ChatStreamService::instance().activeChatId(), chatId);
  }
  QCoreApplication::processEvents();
  // processEvents leaves deferred deletions alone, so they are sent explicitly. Without this the
  // closing conversations might still exist, and their clean-up could not show whether it resets
  // the open chat.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), ann);
  int alive = 0;
  // The entries of made() turn null when their conversation is deleted, so this counts the living
  // ones. More than one would mean that a replaced conversation was kept.
  for (const auto& made : FakeConversation::made()) alive += made ? 1 : 0;
  EXPECT_EQ(alive, 1);
}

TEST_F(TwoPaneTest, TheConversationsNoticesShowOverTheListReplacingTheOneShown) {
  open({1200, 800});
  tapRow(QStringLiteral("Ann Test"));
  // Two notices in a row with no events between them: the second has to take the place of the
  // first.
  shownConversation()->callbacks.onShowSnackbar(QStringLiteral("first"), Qt::red);
  shownConversation()->callbacks.onShowSnackbar(QStringLiteral("Message sent"), Qt::green);
  ASSERT_NE(listNoticeShown(), nullptr);
  EXPECT_EQ(listNotice(), QStringLiteral("Message sent"));
  EXPECT_EQ(listNoticeShown()->width, 320);
  EXPECT_EQ(listNoticeShown()->duration, 2s);
  EXPECT_EQ(listNoticeShown()->background, QColor(Qt::green));
  // Nothing may be waiting either. A queued "first" would otherwise come up once the shown notice
  // ends.
  EXPECT_EQ(SnackBarMessenger::install(list())->waiting(), 0);
}

// A page the conversation opened (a preview) hides the list: its notice then
// shows over the window, above that page, rather than nowhere.
TEST_F(TwoPaneTest, TheConversationsNoticesShowOverAPageThatCoversTheList) {
  open({1600, 900});
  tapRow(QStringLiteral("Ann Test"));
  ASSERT_NE(shownConversation(), nullptr);
  // Any plain page will do as a cover. What matters is that the list is no longer visible, which
  // is asserted before the notice is sent.
  auto* preview = new QWidget;
  navigator->push(preview);
  QCoreApplication::processEvents();
  ASSERT_FALSE(list()->isVisible());
  shownConversation()->callbacks.onShowSnackbar(QStringLiteral("Server error: 500"), Qt::red);
  // The notice is looked up at the navigator's messenger, not at the list's, since that is where
  // it has to go while the list is covered.
  auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(navigator)->current());
  ASSERT_NE(shown, nullptr) << "the notice was dropped";
  EXPECT_EQ(shown->notice().message, QStringLiteral("Server error: 500"));
  EXPECT_EQ(shown->notice().width, 320);
  EXPECT_EQ(shown->notice().duration, 2s);
  EXPECT_TRUE(shown->isVisible());
  // The notice's own coordinates are mapped to the navigator's, so that it can be checked to lie
  // wholly inside the window.
  const QRect onScreen(shown->mapTo(navigator, QPoint(0, 0)), shown->size());
  EXPECT_TRUE(navigator->rect().contains(onScreen));
  // childAt returns the topmost visible child at a point. That may be the notice or a widget
  // inside it, hence the two conditions. If the page lay above, the page would be found here.
  QWidget* atCentre = navigator->childAt(onScreen.center());
  EXPECT_TRUE(atCentre == shown || shown->isAncestorOf(atCentre)) << "above the page on top";
  // The hidden list must not show the notice as well, or it would be seen a second time on
  // returning.
  EXPECT_EQ(listNotice(), QString());
  navigator->pop();
}

TEST_F(TwoPaneTest, ARenamedOrDeletedGroupChangesOnlyTheOpenConversation) {
  // "7" is a group and a person: notices about the group never touch the person's chat.
  answerChats({QJsonObject{{"chatId", "g1"}, {"title", "Book club"}, {"chatType", "GROUP"}},
               QJsonObject{{"chatId", "7"}, {"title", "Seven club"}, {"chatType", "GROUP"}},
               QJsonObject{{"chatId", "7"}, {"title", "Sam Seven"}, {"chatType", "USER"}}});
  open({1200, 800});
  tapRow(QStringLiteral("Sam Seven"));
  // The pointer is kept so that the check below can tell the same conversation from one opened
  // again for the same chat.
  FakeConversation* person = shownConversation();
  ChatStreamService& hub = ChatStreamService::instance();
  // The event carries an id, a title and a kind of change but no chat type. The layout has to take
  // it as a group event and leave the person with id 7 alone.
  hub.emitChatEvent({QStringLiteral("7"), QStringLiteral("Renamed"), ChatEvent::updated});
  hub.emitChatEvent({QStringLiteral("7"), std::nullopt, ChatEvent::deleted});
  QCoreApplication::processEvents();
  EXPECT_EQ(layout->selectedChat()->title, QStringLiteral("Sam Seven"));
  EXPECT_EQ(shownConversation(), person);

  tapRow(QStringLiteral("Book club"));
  FakeConversation* opened = shownConversation();
  // Now a group is open, but the event is about another group, so the id has to be compared too.
  hub.emitChatEvent({QStringLiteral("7"), QStringLiteral("Elsewhere"), ChatEvent::updated});
  QCoreApplication::processEvents();
  EXPECT_EQ(layout->selectedChat()->title, QStringLiteral("Book club"));
  hub.emitChatEvent({QStringLiteral("g1"), QStringLiteral("Renamed"), ChatEvent::updated});
  QCoreApplication::processEvents();
  EXPECT_EQ(layout->selectedChat()->title, QStringLiteral("Renamed"));
  EXPECT_EQ(shownConversation(), opened);  // not opened again
  // An update without a title keeps the title already known and does not blank it.
  hub.emitChatEvent({QStringLiteral("g1"), std::nullopt, ChatEvent::updated});
  QCoreApplication::processEvents();
  EXPECT_EQ(layout->selectedChat()->title, QStringLiteral("Renamed"));
  hub.emitChatEvent({QStringLiteral("7"), std::nullopt, ChatEvent::deleted});
  QCoreApplication::processEvents();
  EXPECT_EQ(shownConversation(), opened);
  // Deleting the open group closes its conversation, clears the choice and brings the placeholder
  // back.
  hub.emitChatEvent({QStringLiteral("g1"), std::nullopt, ChatEvent::deleted});
  QCoreApplication::processEvents();
  EXPECT_EQ(layout->conversation(), nullptr);
  EXPECT_FALSE(layout->selectedChat());
  EXPECT_TRUE(layout->welcomePlaceholder()->isVisible());
  // Waits until one more load has ended, so that it does not run on into the teardown.
  finishLoads(int(loads->count()) + 1);
}

TEST_F(TwoPaneTest, APersonAndAGroupWithTheSameIdAreTwoChatsEverywhere) {
  answerChats({QJsonObject{{"chatId", "7"}, {"title", "Seven club"}, {"chatType", "GROUP"}, {"unreadCount", 3}},
               QJsonObject{{"chatId", "7"}, {"title", "Sam Seven"}, {"chatType", "USER"}, {"unreadCount", 2}}});
  open({1200, 800});
  // The order is asserted first because the row number checked below depends on it.
  ASSERT_EQ(titles(), (QStringList{"Seven club", "Sam Seven"}));
  // Each tap opens its own row's chat, clears only its own badge and selects only its own row.
  tapRow(QStringLiteral("Sam Seven"));
  ASSERT_NE(shownConversation(), nullptr);
  EXPECT_EQ(shownConversation()->chat.title, QStringLiteral("Sam Seven"));
  EXPECT_EQ(shownConversation()->type, ChatType::USER);
  // The opened chat's badge goes from 2 to 0 and the group's stays at 3. Clearing by id alone
  // would empty both.
  EXPECT_EQ(unreadOf(QStringLiteral("Sam Seven")), 0);
  EXPECT_EQ(unreadOf(QStringLiteral("Seven club")), 3);
  EXPECT_EQ(list()->listView()->selectedChat(), (ChatKey{ChatType::USER, QStringLiteral("7")}));
  // Looking for the row by id alone would stop at row 0, the group.
  EXPECT_EQ(list()->listView()->currentIndex().row(), 1);
  tapRow(QStringLiteral("Seven club"));
  ASSERT_NE(shownConversation(), nullptr);
  EXPECT_EQ(shownConversation()->chat.title, QStringLiteral("Seven club"));
  EXPECT_EQ(shownConversation()->type, ChatType::GROUP);
  EXPECT_EQ(FakeConversation::made().size(), 2) << "the other chat of the same id is a conversation of its own";
  EXPECT_EQ(unreadOf(QStringLiteral("Seven club")), 0);
  EXPECT_EQ(list()->listView()->selectedChat(), (ChatKey{ChatType::GROUP, QStringLiteral("7")}));

  // A message from the person counts in the person's chat only.
  ChatStreamService::instance().setChatId(QStringLiteral("open-elsewhere"), ChatType::USER);
  // The hub has just been pointed at another chat, so neither chat with id 7 is the open one and
  // the new message has to count as unread.
  auto fromSam = std::make_shared<messageModel>();
  fromSam->senderId = QStringLiteral("7");
  fromSam->storedMessageText = QStringLiteral("hello from Sam");
  fromSam->sentTime = QStringLiteral("2024-03-13T10:00:00");
  ChatStreamService::instance().addMessage(fromSam);
  // The message reaches the list through the hub with some delay, so the badge is waited for.
  ASSERT_TRUE(waitUntil([this] { return unreadOf(QStringLiteral("Sam Seven")) == 1; }));
  // The new message moves Sam's row above the group's, which keeps its cleared badge.
  EXPECT_EQ(titles(), (QStringList{"Sam Seven", "Seven club"}));
  EXPECT_EQ(unreadOf(QStringLiteral("Seven club")), 0);
}

TEST_F(TwoPaneTest, OnePanePushesTheTappedRowsOwnChat) {
  answerChats({QJsonObject{{"chatId", "7"}, {"title", "Seven club"}, {"chatType", "GROUP"}},
               QJsonObject{{"chatId", "7"}, {"title", "Sam Seven"}, {"chatType", "USER"}}});
  // At 420 wide there is one pane, so the tap pushes a page. Sam stands second in the answer, so a
  // search by id alone would open the group.
  open({420, 800});
  tapRow(QStringLiteral("Sam Seven"));
  ASSERT_TRUE(waitUntil([] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, QStringLiteral("Sam Seven"));
  EXPECT_EQ(FakeConversation::made()[0]->type, ChatType::USER);
}

TEST_F(TwoPaneTest, ANarrowWindowClosesTheConversationAndWideningOpensItAfresh) {
  open({1200, 800});
  tapRow(QStringLiteral("Bob Test"));
  // A guarded pointer, so that the test can see the conversation being deleted and not merely
  // hidden.
  QPointer<FakeConversation> first = shownConversation();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), bob);
  // 700 is below the limit of 900, so the layout falls back to one pane while the chat is open.
  navigator->resize(700, 800);
  QCoreApplication::processEvents();
  EXPECT_FALSE(layout->isTwoPane());
  EXPECT_EQ(list()->listView()->selectedChat(), std::nullopt);
  // One pane holds no conversation, so the hub has no open chat...
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(layout->conversation(), nullptr);
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), std::nullopt);
  // ...and a message that comes in Bob's chat shows with its badge after the reload.
  fake::Message late;
  late.senderId = bob;
  late.receiverId = userId;
  late.text = QStringLiteral("three");
  // The time comes from the fixture's clock, which makes this newer than the message from SetUp.
  late.sentMs = clock.now().toMSecsSinceEpoch();
  state().messages.append(late);
  // The reload after a resize waits for this time on the clock, so without the advance no load
  // would come to finish.
  clock.advance(ChatListScreen::kResizeSettle);
  finishLoads(int(loads->count()) + 1);
  const int row = int(titles().indexOf(QStringLiteral("Bob Test")));
  // The message from SetUp and "three" make two. Had the hub still held Bob's chat as open, the
  // badge would not show them.
  EXPECT_EQ(unreadOf(QStringLiteral("Bob Test")), 2);
  EXPECT_EQ(list()->chatListModel()->index(row).data(ChatListModel::LastMessageRole).toString(),
            QStringLiteral("three"));

  // Widening opens the chosen chat anew: a conversation of its own, which loads afresh.
  navigator->resize(1200, 800);
  QCoreApplication::processEvents();
  ASSERT_NE(shownConversation(), nullptr);
  // The total of conversations made is now two: the first one was not brought back.
  EXPECT_EQ(FakeConversation::made().size(), 2);
  EXPECT_EQ(shownConversation()->chat.chatId, bob);
  // The choice outlived the narrow window although the highlight was gone there, so the row is
  // marked again.
  EXPECT_EQ(list()->listView()->selectedChat(), (ChatKey{ChatType::USER, bob}));
  clock.advance(ChatListScreen::kResizeSettle);
  finishLoads(int(loads->count()) + 1);
}

TEST_F(TwoPaneTest, AChatArgumentOpensTheChatBesideTheListOrAsAPageOfItsOwn) {
  // The chat comes as a plain map with the same keys as the service's answers.
  const QVariantMap group{{"chatId", "g7"}, {"title", "Book club"}, {"chatType", "GROUP"}};
  open({1200, 800}, {{"chat", group}});
  // The chat opens some time after the page does, so it is waited for.
  ASSERT_TRUE(waitUntil([this] { return shownConversation() != nullptr; }));
  EXPECT_EQ(shownConversation()->chat.title, QStringLiteral("Book club"));
  EXPECT_EQ(shownConversation()->type, ChatType::GROUP);
  navigator->pop();

  open({600, 800}, {{"chat", group}});
  // made() still counts the conversation of the first half, so the second one has index 1.
  ASSERT_TRUE(waitUntil([this] { return FakeConversation::made().size() == 2; }));
  EXPECT_EQ(navigator->topPage(), FakeConversation::made()[1].data());
  EXPECT_EQ(FakeConversation::made()[1]->type, ChatType::GROUP);
  EXPECT_TRUE(FakeConversation::made()[1]->callbacks.onMessageSent);
  // Two pops, because in one pane the conversation is a page above the home page.
  navigator->pop();
  navigator->pop();

  // Anything else under "chat" opens nothing.
  open({1200, 800}, {{"chat", 42}});
  QCoreApplication::processEvents();
  // Still the two from before: the number 42 is no chat and is passed over without an error.
  EXPECT_EQ(FakeConversation::made().size(), 2);
}
