// Opening a conversation, the full load, paging back, and closing.
#include "chat_screen_fixture.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

#include "chat/chat_detail_view.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "main/route_table.h"
#include "support/async.h"

namespace {

class ChatLoading : public ChatScreenTest {
 protected:
  static void scrollToTop(ChatDetailScreen* screen) {
    QScrollBar* bar = screen->view()->list()->verticalScrollBar();
    bar->setValue(bar->minimum());
  }
  // A page is in once the list has laid it out above the rows in sight: until
  // then the bar still stands at the top, where a scroll to the top moves
  // nothing and asks for nothing.
  static bool pageIn(ChatDetailScreen* screen, qsizetype size) {
    const QScrollBar* bar = screen->view()->list()->verticalScrollBar();
    return screen->messages().size() == size && !screen->isLoadingMore() && bar->value() > bar->minimum();
  }
  int pagesSent() {
    int count = 0;
    for (const fake::RecordedRequest& request : backend().requests())
      if (!request.queryValue(QStringLiteral("beforeMessageId")).isNull()) ++count;
    return count;
  }
};

TEST_F(ChatLoading, OpensShowingPlaceholdersThenTheNewestPageFromTheHub) {
  seed(3);
  ChatDetailScreen* screen = open();
  EXPECT_TRUE(screen->isLoading());
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::Placeholders);
  // The placeholders stay for the whole 800 ms, whenever the answer comes.
  ASSERT_TRUE(waitUntil([&] { return fullLoadsSent() == 1; }));
  QTest::qWait(50);
  EXPECT_TRUE(screen->isLoading());
  finishLoad(screen);
  EXPECT_EQ(texts(screen->messages()), (QStringList{"Message 1", "Message 2", "Message 3"}));
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::List);
  EXPECT_EQ(screen->listModel()->rowCount(), 3);
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), partner);
  const fake::RecordedRequest load = sentTo("/api/chat/messages/" + partner).front();
  EXPECT_EQ(load.query, QStringLiteral("limit=200"));
  EXPECT_FALSE(screen->hasMoreMessages());
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(ChatLoading, AnEmptyChatIdSendsNothingAndSaysSo) {
  ChatDetailScreen* screen = open(false, chatModel{.chatId = QString(), .title = QStringLiteral("Nobody")});
  ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
  EXPECT_EQ(screen->errorMessage(), QStringLiteral("Invalid chat ID"));
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::Empty);
  EXPECT_EQ(screen->view()->emptyText()->text(), QStringLiteral("Invalid chat ID"));
  EXPECT_EQ(fullLoadsSent(), 0);
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(ChatLoading, AnEmptyConversationInvitesTheFirstMessage) {
  ChatDetailScreen* screen = openLoaded();
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::Empty);
  EXPECT_EQ(screen->view()->emptyText()->text(), QStringLiteral("No messages yet"));
  EXPECT_EQ(screen->view()->emptyHint()->text(), QStringLiteral("Start the conversation!"));
}

TEST_F(ChatLoading, PagesBackToTheFirstMessageAndStopsThere) {
  const QList<qint64> ids = seed(450);
  ChatDetailScreen* screen = openLoaded();
  ASSERT_EQ(screen->messages().size(), 200);
  EXPECT_TRUE(screen->hasMoreMessages());

  scrollToTop(screen);
  ASSERT_TRUE(waitUntil([&] { return pageIn(screen, 400); }));
  EXPECT_TRUE(screen->hasMoreMessages());
  EXPECT_EQ(sentTo("/api/chat/messages/" + partner).back().query,
            QStringLiteral("limit=200&beforeMessageId=") + QString::number(ids[250]));

  scrollToTop(screen);
  ASSERT_TRUE(waitUntil([&] { return pageIn(screen, 450); }));
  EXPECT_FALSE(screen->hasMoreMessages());
  EXPECT_EQ(*screen->messages().front()->messageId, ids.front());
  EXPECT_EQ(*screen->messages().back()->messageId, ids.back());

  // Nothing more is asked for once the first message is in.
  const int pages = pagesSent();
  scrollToTop(screen);
  QTest::qWait(50);
  EXPECT_EQ(pagesSent(), pages);
}

TEST_F(ChatLoading, APageThatFailsIsLoggedAndTriedAgainOnTheNextScroll) {
  seed(250);
  ChatDetailScreen* screen = openLoaded();
  backend().injectFault("/api/chat/messages/*", fake::Fault::answer(500));
  scrollToTop(screen);
  ASSERT_TRUE(waitUntil([&] { return pagesSent() == 1 && !screen->isLoadingMore(); }));
  EXPECT_EQ(screen->messages().size(), 200);
  EXPECT_TRUE(screen->hasMoreMessages());
  EXPECT_TRUE(notices.isEmpty());
  QScrollBar* bar = screen->view()->list()->verticalScrollBar();
  bar->setValue(bar->minimum() + 150);
  scrollToTop(screen);
  ASSERT_TRUE(waitUntil([&] { return screen->messages().size() == 250; }));
}

// The first load failed, then a text went out and its reload failed too: the
// only row is the local copy, whose temporary id the service never gave, so
// no older page is asked for.
TEST_F(ChatLoading, OnlyLocalCopiesAskForNoOlderPage) {
  seed(3);
  backend().injectFault("/api/chat/messages/*", fake::Fault::answer(500).always());
  ChatDetailScreen* screen = openLoaded();
  ASSERT_TRUE(screen->messages().isEmpty());
  ASSERT_TRUE(screen->hasMoreMessages());
  typeText(screen, "Anyone there?");
  pressEnter(screen);
  finishLoad(screen);
  ASSERT_EQ(sentTo("/api/message/send-text").size(), 1u);
  ASSERT_EQ(texts(screen->messages()), QStringList{"Anyone there?"});
  ASSERT_GT(*screen->messages().front()->messageId, 1'000'000'000);

  const int loadsBefore = int(sentTo("/api/chat/messages/" + partner).size());
  scrollToTop(screen);
  bool paged = false;
  startDetached(
      [](ChatDetailScreen* shown, bool* done) -> QCoro::Task<> {
        co_await shown->loadMoreMessages();
        *done = true;
      }(screen, &paged),
      "page");
  ASSERT_TRUE(waitUntil([&] { return paged; }));
  deliver();
  EXPECT_EQ(pagesSent(), 0);
  EXPECT_EQ(int(sentTo("/api/chat/messages/" + partner).size()), loadsBefore);
  EXPECT_FALSE(screen->isLoadingMore());
  EXPECT_EQ(texts(screen->messages()), QStringList{"Anyone there?"});
}

TEST_F(ChatLoading, AFailedReloadKeepsTheMessagesShownAndSaysSo) {
  seed(5);
  ChatDetailScreen* screen = openLoaded();
  backend().injectFault("/api/chat/messages/*", fake::Fault::answer(500));
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  EXPECT_EQ(notices, (QList<Notice>{failure("Error loading messages")}));
  EXPECT_EQ(screen->messages().size(), 5);
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::List);
}

TEST_F(ChatLoading, ClosingEmptiesTheHubForEveryListener) {
  seed(2);
  ChatDetailScreen* screen = openLoaded();
  (void)screen;
  QList<int> sizes;
  QObject::connect(&ChatStreamService::instance(), &ChatStreamService::stream, navigator,
                   [&](const MessageList& list) { sizes.append(static_cast<int>(list.size())); });
  navigator->pop();
  deliver();
  EXPECT_EQ(sizes, QList<int>{0});
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), std::nullopt);
}

}  // namespace

namespace {

TEST_F(ChatLoading, TheNamedRouteOpensTheChatOfItsArgumentByItsType) {
  Navigator routes;
  addRoutes(routes);
  routes.resize(800, 900);
  routes.show();
  chatModel group{
      .chatId = QStringLiteral("g-1"), .title = QStringLiteral("Trip"), .chatType = QStringLiteral("GROUP")};
  routes.pushNamed(QStringLiteral("/user_chat"), {{QStringLiteral("chat"), QVariant::fromValue(group)}});
  auto* screen = qobject_cast<ChatDetailScreen*>(routes.topPage());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->chat(), group);
  EXPECT_EQ(screen->chatType(), ChatType::GROUP);
  ASSERT_TRUE(waitUntil([this] { return !sentTo("/api/group/messages/g-1").empty(); }));
  routes.pop();
  clock.advance(std::chrono::milliseconds(800));
  finishRequestsUnderWay();
}

}  // namespace

namespace {

TEST_F(ChatLoading, InsideAPaneOfAPageItLoadsAndClosesWithIt) {
  seed(2);
  auto* page = new QWidget;
  auto* screen = new ChatDetailScreen(partnerChat(), ChatType::USER, {}, page);
  navigator->push(page, QStringLiteral("/home"));
  finishLoad(screen);
  EXPECT_TRUE(screen->isStillShown());
  EXPECT_EQ(screen->messages().size(), 2);
  navigator->pop();
  deliver();
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), std::nullopt);
}

}  // namespace

namespace {

class ChatWheel : public ChatScreenTest {
 protected:
  // One notch of the wheel over the list: up (positive) or down.
  static void turnWheel(ChatDetailScreen* screen, int notches) {
    QWidget* viewport = screen->view()->list()->viewport();
    const QPoint at = viewport->rect().center();
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
    QCoreApplication::processEvents();
  }
  static QScrollBar* bar(ChatDetailScreen* screen) { return screen->view()->list()->verticalScrollBar(); }
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

// Reading back through three pages with the wheel, which goes on turning at
// the top while each page comes in: the list only ever grows.
TEST_F(ChatWheel, WheelingUpThroughThreePagesOnlyGrowsTheList) {
  seed(700);
  ChatDetailScreen* screen = openLoaded();
  QList<qsizetype> sizes{screen->messages().size()};
  for (int page = 1; page <= 3; ++page) {
    const qsizetype before = screen->messages().size();
    bar(screen)->setValue(bar(screen)->minimum());
    for (int notch = 0; notch < 8; ++notch) {
      turnWheel(screen, 1);
      EXPECT_FALSE(screen->isLoading()) << "page " << page;
      clock.advance(std::chrono::milliseconds(800));  // a full load, had one started, would end
      sizes.append(screen->messages().size());
    }
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoadingMore() && screen->messages().size() > before; }))
        << "page " << page;
    settle();
    for (int notch = 0; notch < 8; ++notch) {
      turnWheel(screen, 1);
      EXPECT_FALSE(screen->isLoading()) << "page " << page;
      clock.advance(std::chrono::milliseconds(800));
      sizes.append(screen->messages().size());
    }
  }
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << ::testing::PrintToString(sizes);
  EXPECT_EQ(screen->messages().size(), 700);
  EXPECT_EQ(fullLoadsSent(), 1);
}

// An older page is history put above the reader, not news: with the newest
// message the user's own (450: the seed's last message is the user's) or
// someone else's (451), the view and the counter stay.
class ChatOlderPage : public ChatWheel, public ::testing::WithParamInterface<int> {};

TEST_P(ChatOlderPage, LeavesTheReaderWhereTheyAreAndTheCounterAlone) {
  seed(GetParam());
  ChatDetailScreen* screen = openLoaded();
  settle();
  bar(screen)->setValue(bar(screen)->minimum());
  ASSERT_TRUE(waitUntil([&] { return screen->messages().size() == 400 && !screen->isLoadingMore(); }));
  settle();
  EXPECT_TRUE(bar(screen)->findChildren<QPropertyAnimation*>().isEmpty());
  // The rows read before stay in sight, a page's height above the newest message.
  EXPECT_GT(bar(screen)->maximum() - bar(screen)->value(), bar(screen)->maximum() / 3);
  EXPECT_TRUE(screen->showScrollToBottom());
  EXPECT_EQ(screen->newMessageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Newest, ChatOlderPage, ::testing::Values(450, 451),
                         [](const auto& info) { return info.param == 450 ? "mine" : "theirs"; });

}  // namespace
