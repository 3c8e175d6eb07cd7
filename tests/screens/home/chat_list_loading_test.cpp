// The chat list's loads against the fake backend: the placeholder rows and
// the minimum duration, the order of the rows, answers that fail or cannot be
// read, and the hub's notices.
#include "home/chat_list_empty_state.h"
#include "home/chat_list_placeholder.h"
#include "home_fixture.h"
#include "look/notice_kind.h"
#include "records/message_model.h"

namespace {

using fake::Fault;

// Builds one chat as the server sends it. An Undefined time leaves the key out altogether, while
// Null sends the key with a null value, so a test can tell a missing time from an empty one.
QJsonObject chatJson(const QString& id, const QString& title, const QJsonValue& time, int unread = 0) {
  QJsonObject chat{{"chatId", id}, {"title", title}, {"lastMessage", title + " says hi"}, {"unreadCount", unread}};
  if (!time.isUndefined()) chat.insert("lastMessageTime", time);
  return chat;
}

}  // namespace

TEST_F(HomeTest, TheFirstLoadShowsPlaceholdersForAtLeastHalfASecondThenTheChatsNewestFirst) {
  chatWith(QStringLiteral("Old"), QStringLiteral("a while ago"), 120);
  chatWith(QStringLiteral("New"), QStringLiteral("just now"), 1);
  chatWith(QStringLiteral("Mid"), QStringLiteral("earlier"), 30);
  // The last argument leaves the first load running, so the placeholder can be looked at before
  // the answer is shown.
  open({420, 800}, {}, false);
  EXPECT_TRUE(log.contains(QStringLiteral("Initializing ChatListScreen...")));
  ASSERT_TRUE(waitUntil([this] { return chatRequests() == 1; }));
  EXPECT_TRUE(list()->isLoading());
  EXPECT_EQ(list()->body(), list()->placeholder());
  EXPECT_TRUE(list()->placeholder()->isAnimating());

  // The answer is in, but half a second has not passed.
  ASSERT_TRUE(waitUntil([this] { return log.anyContains(QStringLiteral("home/chats")); }));
  // Real waiting lets queued work run while the test clock stands still. With 499 ms and then 1 ms
  // on that clock, the boundary is met exactly: still loading at 499, done at 500.
  QTest::qWait(50);
  clock.advance(499ms);
  QTest::qWait(50);
  EXPECT_TRUE(list()->isLoading());
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([this] { return !list()->isLoading(); }));
  EXPECT_EQ(list()->body(), list()->listView());
  EXPECT_FALSE(list()->placeholder()->isAnimating());
  // The chats were added as 120, 1 and 30, so the order shown comes from sorting and not from the
  // order of adding.
  EXPECT_EQ(titles(), (QStringList{"New Test", "Mid Test", "Old Test"}));
  EXPECT_TRUE(log.containsInOrder({QString(), QStringLiteral("🔍 ===== LOADING CHATS =====")}));
  EXPECT_TRUE(log.anyContains(QStringLiteral("💾 Cached 3 sender names in FirebaseMessagingHandler: [")));
  // The saved accounts are fetched with every full load.
  EXPECT_TRUE(waitUntil([this] { return sentTo(QStringLiteral("/api/account/getsavedaccounts")).size() == 1; }));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/home/chats"))[0].hasHeader("Authorization"));
}

TEST_F(HomeTest, ChatsAreOrderedByTimeWithUnparsableTimesAfterValidOnesAndMissingTimesLast) {
  // The chats are shuffled on purpose, and the valid times come with a Z, without one, and with
  // milliseconds. "31/02/2024" looks like a date but cannot be read as one.
  answerChats({chatJson("a", "No time", QJsonValue::Undefined), chatJson("b", "Garbage", "yesterday-ish"),
               chatJson("c", "Older", "2024-03-10T08:00:00"), chatJson("d", "Null time", QJsonValue::Null),
               chatJson("e", "Newer", "2024-03-12T08:00:00Z"), chatJson("f", "Garbage too", "31/02/2024"),
               chatJson("g", "Oldest", "2023-01-01T00:00:00.000")});
  open();
  // Three groups follow one another: readable times newest first, then unreadable ones, then
  // absent or null ones. Inside the last two groups the order of the answer is kept: b before f, a
  // before d.
  EXPECT_EQ(titles(), (QStringList{"Newer", "Older", "Oldest", "Garbage", "Garbage too", "No time", "Null time"}));
  EXPECT_TRUE(log.contains(QStringLiteral("Sorting error: Invalid date format yesterday-ish")));
}

TEST_F(HomeTest, ALoadThatFailsKeepsTheListShownAndSaysSo) {
  chatWith(QStringLiteral("Kept"), QStringLiteral("hello"), 5);
  open();
  ASSERT_EQ(titles(), QStringList{"Kept Test"});
  const QString plain = QStringLiteral("Could not load your chats. Please try again.");
  // Each row is one way for a load to fail, with what the log and the notice must then show. The
  // server's own words appear only for a 200 answer with success false: "Try later" is shown, but
  // the "down" of the 500 gives way to the plain text.
  const struct {
    const char* name;
    std::optional<Fault> fault;  // none: the fake backend's certificate is refused
    bool logged;
    QString notice;
  } cases[] = {
      {"500", Fault::answer(500, R"({"success":false,"message":"down"})"), true, plain},
      {"success false", Fault::answer(200, R"({"success":false,"message":"Try later"})"), false, "Try later"},
      {"success false without a message", Fault::answer(200, R"({"success":false})"), false, plain},
      {"data not a list", Fault::answer(200, R"({"success":true,"data":{"chatId":"x"}})"), true, plain},
      {"element not an object", Fault::answer(200, R"({"success":true,"data":[1,2]})"), true, plain},
      {"not an object", Fault::answer(200, R"([1,2,3])"), false, plain},
      {"malformed", Fault::malformedJson(), false, plain},
      {"truncated", Fault::truncatedJson(), false, plain},
      {"dropped", Fault::dropConnection().always(), true,
       "Could not load your chats. Check your connection and try again."},
      {"certificate refused", std::nullopt, true, "Could not connect securely to the server. Please try again later."},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Faults left from the previous row would otherwise reach this one; the certificate row, for
    // instance, injects none and must not meet the dropped connection before it.
    backend().clearFaults();
    if (row.fault) backend().injectFault(QStringLiteral("/api/home/chats"), *row.fault);
    // Held in an optional so that the refusal lasts until the end of this pass, and only for the
    // row that has no fault.
    std::optional<DistrustedTestAuthority> distrusted;
    if (!row.fault) distrusted.emplace();
    // The notice and the log are emptied first, so what is read after the load belongs to this row
    // and not to the one before.
    SnackBarMessenger::install(list())->clear();
    log.clear();
    // A silent reload, as after a send, fails as visibly as a full one.
    awaitTaskWithClock(list()->loadChats(true, true));
    EXPECT_FALSE(list()->isLoading());
    // The rows of the earlier successful load must survive each failure, and the list must stay
    // the visible body.
    EXPECT_EQ(titles(), QStringList{"Kept Test"});
    EXPECT_EQ(list()->body(), list()->listView());
    EXPECT_EQ(log.anyContains(QStringLiteral("❌ Load chats error: ")), row.logged);
    EXPECT_EQ(listNotice(), row.notice);
    ASSERT_NE(listNoticeShown(), nullptr);
    EXPECT_EQ(listNoticeShown()->background, noticeColour(NoticeKind::Failure));
  }
  backend().clearFaults();
}

TEST_F(HomeTest, AFirstLoadThatFailsIsNotShownAsAnEmptyList) {
  chatWith(QStringLiteral("Kept"), QStringLiteral("hello"), 5);
  {
    // The certificate is refused only within this block. The load has to finish inside it; if it
    // ended later, it could succeed.
    DistrustedTestAuthority distrusted;
    open({420, 800}, {}, false);
    finishLoads(1);
  }
  // The cast gives null if the body is another widget, so this also proves that the empty state is
  // what is shown.
  auto* empty = qobject_cast<ChatListEmptyState*>(list()->body());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->heading()->text(),
            QStringLiteral("Could not connect securely to the server. Please try again later."));
  EXPECT_NE(listNotice(), QString());
  // Once a load goes through, the list shows.
  awaitTaskWithClock(list()->loadChats());
  EXPECT_EQ(titles(), QStringList{"Kept Test"});
  // Now the answer really is empty, and the same widget must drop the failure text for the usual
  // heading.
  answerChats({});
  awaitTaskWithClock(list()->loadChats());
  EXPECT_EQ(empty->heading()->text(), QStringLiteral("No conversations yet"));
}

TEST_F(HomeTest, ASuccessWithoutDataGivesTheEmptyState) {
  for (const char* body : {R"({"success":true})", R"({"success":true,"data":null})", R"({"success":true,"data":[]})"}) {
    SCOPED_TRACE(body);
    backend().injectFault(QStringLiteral("/api/home/chats"), Fault::answer(200, body));
    // The first pass opens the screen; later passes reload on the one already open, so each body
    // is also met by a list that is already empty.
    if (!layout)
      open();
    else
      awaitTaskWithClock(list()->loadChats());
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_EQ(list()->body(), list()->emptyState());
  }
}

TEST_F(HomeTest, AnExpiredTokenIsRenewedOnceAndTheLoadGoesThrough) {
  chatWith(QStringLiteral("Renewed"), QStringLiteral("hi"), 2);
  // The fault is used up by one request, so the repeat gets the real chats. That makes two chat
  // requests, the refused one and its repeat, with a single renewal between them.
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::answer(401, R"({"message":"Token expired"})"));
  open();
  EXPECT_EQ(titles(), QStringList{"Renewed Test"});
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/refresh-token")).size(), 1u);
  EXPECT_EQ(chatRequests(), 2);
}

TEST_F(HomeTest, ADelayedAnswerIsWaitedForAndTheLastLoadToFinishWins) {
  chatWith(QStringLiteral("First"), QStringLiteral("one"), 3);
  open();
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::delayed(300ms));
  // finishLoads takes a total, not an increase, so the count is read before either load starts and
  // both are awaited as before + 2.
  const int before = loads->count();
  // Started without waiting, so that the second load overlaps this one while its answer is held
  // back.
  startDetached(list()->loadChats(true, true), QStringLiteral("slow load"));
  chatWith(QStringLiteral("Second"), QStringLiteral("two"), 1);
  startDetached(list()->loadChats(true, true), QStringLiteral("quick load"));
  finishLoads(before + 2);
  EXPECT_EQ(titles(), (QStringList{"Second Test", "First Test"}));
}

TEST_F(HomeTest, TheOpenChatShowsTheHubsUnreadCountAndATapClearsABadgeBeforeOpening) {
  const QString ann = chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  chatWith(QStringLiteral("Bob"), QStringLiteral("two"), 2);
  for (int i = 0; i < 4; ++i) chatWith(QStringLiteral("Bob"), QStringLiteral("x"), 1);
  ChatStreamService::instance().setChatId(ann, ChatType::USER);
  // Ann has one unread message on the backend, so a badge of 7 can only come from the hub's count
  // for the open chat.
  ChatStreamService::instance().setActiveChatUnreadCount(7);
  open();
  EXPECT_EQ(unreadOf(QStringLiteral("Ann Test")), 7);
  ChatStreamService::instance().setChatId(std::nullopt);
  // Without unread messages to begin with, the zero after the tap would prove nothing.
  ASSERT_GT(unreadOf(QStringLiteral("Bob Test")), 0);
  tapRow(QStringLiteral("Bob Test"));
  EXPECT_EQ(unreadOf(QStringLiteral("Bob Test")), 0);
  ASSERT_EQ(FakeConversation::made().size(), 1);
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, QStringLiteral("Bob Test"));
  // The conversation is handed the chat with its count already at zero, so the badge was cleared
  // before opening.
  EXPECT_EQ(FakeConversation::made()[0]->chat.unreadCount, 0);
  EXPECT_EQ(navigator->topPage(), FakeConversation::made()[0].data());
}

TEST_F(HomeTest, BackgroundMessagesMoveTheirChatUpWithTheTextAndOneMoreUnread) {
  const QString ann = chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  chatWith(QStringLiteral("Bob"), QStringLiteral("two"), 2);
  open();
  ASSERT_EQ(titles(), (QStringList{"Bob Test", "Ann Test"}));
  const int requests = chatRequests();
  // Messages of chats other than the open one reach the list as background messages.
  ChatStreamService::instance().setChatId(QStringLiteral("open-elsewhere"), ChatType::USER);
  // Exactly one of sender and group is set in a real case; here the group stays empty, so the
  // sender decides which chat is meant.
  const auto deliver = [](std::optional<QString> sender, std::optional<QString> group, const QString& text) {
    auto message = std::make_shared<messageModel>();
    message->senderId = sender;
    message->groupId = group;
    message->storedMessageText = text;
    message->sentTime = QStringLiteral("2024-03-13T10:00:00");
    ChatStreamService::instance().addMessage(message);
    QCoreApplication::processEvents();
    // The second turn of the event loop runs work that was queued during the first.
    QCoreApplication::processEvents();
  };
  // A message by the user, or from someone with no row, must change neither the order nor the
  // rows.
  deliver(userId, std::nullopt, QStringLiteral("my own"));
  deliver(QStringLiteral("nobody-listed"), std::nullopt, QStringLiteral("stranger"));
  EXPECT_EQ(titles(), (QStringList{"Bob Test", "Ann Test"}));
  deliver(ann, std::nullopt, QStringLiteral("new text"));
  EXPECT_EQ(titles(), (QStringList{"Ann Test", "Bob Test"}));
  // Ann had one unread message, and the delivered one makes two.
  EXPECT_EQ(unreadOf(QStringLiteral("Ann Test")), 2);
  const ChatListModel* model = list()->chatListModel();
  EXPECT_EQ(model->index(0).data(ChatListModel::LastMessageRole).toString(), QStringLiteral("new text"));
  EXPECT_EQ(model->index(0).data(ChatListModel::TimeRole).toString(), QStringLiteral("2024-03-13T10:00:00"));
  // The row was changed in place from the message alone, without asking the server again.
  EXPECT_EQ(chatRequests(), requests);
}

TEST_F(HomeTest, HubNoticesReloadSilentlyOrFetchTheSavedAccountsOnly) {
  chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  open();
  const int requests = chatRequests();
  const size_t accountFetches = sentTo(QStringLiteral("/api/account/getsavedaccounts")).size();
  ChatStreamService::instance().emitChatEvent({QStringLiteral("g1"), QStringLiteral("New"), ChatEvent::updated});
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 1; }));
  EXPECT_FALSE(list()->isLoading());  // silent: the rows stay
  // Each load is finished before the next notice is sent, so the request counts rise by one at a
  // time.
  finishLoads(loads->count() + 1);
  ChatStreamService::instance().emitChatEvent({QStringLiteral("g1"), std::nullopt, ChatEvent::deleted});
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 2; }));
  finishLoads(loads->count() + 1);
  ChatStreamService::instance().emitChatEvent({QString(), std::nullopt, ChatEvent::accountUpdated});
  ASSERT_TRUE(
      waitUntil([&] { return sentTo(QStringLiteral("/api/account/getsavedaccounts")).size() == accountFetches + 1; }));
  EXPECT_TRUE(waitUntil(
      [this] { return log.contains(QStringLiteral("🔄 Account update event received, refreshing accounts...")); }));
  // Any message list of the open conversation reloads silently too.
  ChatStreamService::instance().setMessages({});
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 3; }));
  finishLoads(loads->count() + 1);
  // The silent reloads fetched no accounts: the one extra fetch is that of the account notice.
  EXPECT_EQ(sentTo(QStringLiteral("/api/account/getsavedaccounts")).size(), accountFetches + 1);
}

TEST_F(HomeTest, ClosingAPushedConversationReloadsTwiceAndItsSendsReloadSilently) {
  chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  open();
  tapRow(QStringLiteral("Ann Test"));
  ASSERT_EQ(FakeConversation::made().size(), 1);
  const int requests = chatRequests();
  ASSERT_TRUE(FakeConversation::made()[0]->callbacks.onMessageSent);
  FakeConversation::made()[0]->callbacks.onMessageSent();
  // One request for the send; closing the page then adds two more, which is why the count below is
  // requests + 3.
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 1; }));
  finishLoads(loads->count() + 1);
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 3; }));
  finishLoads(loads->count() + 2);
  EXPECT_EQ(navigator->topPage(), layout.data());
}

TEST_F(HomeTest, AWindowDragReloadsOnceWhenTheSizeHasSettled) {
  chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  open({420, 800});
  const int requests = chatRequests();
  // Thirteen widths, 430 to 550, with 100 ms after each. That is 1.3 s in all without a reload, so
  // each resize has to restart the wait.
  for (int width = 430; width < 560; width += 10) {
    navigator->resize(width, 800);
    QCoreApplication::processEvents();
    clock.advance(100ms);
  }
  EXPECT_EQ(chatRequests(), requests);
  EXPECT_FALSE(list()->isLoading());
  // Together with the 100 ms after the last resize, 400 ms have now passed in quiet, which must be
  // enough to start the reload.
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 1; }));
  // This reload is a full one, unlike the silent reloads after a send or a notice.
  EXPECT_TRUE(list()->isLoading());
  finishLoads(loads->count() + 1);
  EXPECT_EQ(chatRequests(), requests + 1);
}

TEST_F(HomeTest, APullPastTheTopOfTheListOrTheEmptyStateIsAFullLoad) {
  chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  open();
  const auto pull = [](QWidget* target, int notches) {
    for (int notch = 0; notch < notches; ++notch) {
      // An angle of 120 is one wheel notch, and a positive value turns upwards, past the top of a
      // list that is already there.
      QWheelEvent wheel(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton, {},
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(target, &wheel);
    }
  };
  const int requests = chatRequests();
  pull(list()->listView()->viewport(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(chatRequests(), requests);
  // Set before the third notch, because that notch starts the load, and its empty answer is what
  // brings up the empty state.
  answerChats({});
  // Notches add up over separate calls: two did nothing, and this third one triggers the load.
  pull(list()->listView()->viewport(), 1);
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 1; }));
  EXPECT_TRUE(list()->isLoading());
  finishLoads(int(loads->count()) + 1);
  EXPECT_EQ(chatRequests(), requests + 1);
  ASSERT_EQ(list()->body(), list()->emptyState());
  pull(list()->emptyState(), 3);
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 2; }));
  finishLoads(int(loads->count()) + 1);
}
