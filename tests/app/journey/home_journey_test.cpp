// From the sign-in to the chat list and into a conversation, through the real
// start-up and route table, as a person does it.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QTextDocument>

#include "chat/chat_detail_screen.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "journey_fixture.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "support/async.h"
#include "support/seeded_chat.h"

using namespace std::chrono_literals;

namespace {

// Seeds two users who have written to a registered number, signs that number in, and follows the
// chat list through opening a chat, answering another and narrowing the window. Application time
// stands still unless it is moved here, so the waits for loads step the clock and then let real
// events run. The parts build on each other: sending to the lower chat swaps the two rows, and the
// narrow part then clicks the row that was first.
class HomeJourneyTest : public SignInJourney {
 protected:
  // A user who wrote to `userId` `minutesAgo`.
  void messageFrom(const QString& firstName, const QString& userId, const QString& text, int minutesAgo) {
    // The counter is raised first, so the users are numbered 1, 2 and so on within a test. The age
    // is widened to 64 bits before the multiplication: 1440 minutes become 86,400 seconds before
    // the clock's present.
    SeededChat{.firstName = firstName,
               .lastName = QStringLiteral("Demo"),
               .mobileNo = SeededChat::mobileNumber(QStringLiteral("91"), ++m_users),
               .text = text,
               .sentAt = clock.now().addSecs(-qint64(minutesAgo) * 60)}
        .addTo(state(), userId);
  }
  ResponsiveChatLayout* home() const { return shown<ResponsiveChatLayout>(); }
  // Lets the chat list's load under way end (each lasts at least half a second).
  bool listLoaded() {
    // Forty rounds of 500 ms allow 20 seconds of application time, with up to 100 ms of real
    // waiting in each. The clock moves before the first look, and home() is tested first because
    // it is null while another page is on top.
    for (int round = 0; round < 40; ++round) {
      clock.advance(500ms);
      if (waitUntil([this] { return home() && !home()->chatList()->isLoading(); }, 100ms)) return true;
    }
    return false;
  }

 private:
  int m_users = 0;
};

}  // namespace

TEST_F(HomeJourneyTest, SigningInLeadsToTheChatsNewestFirstAndARowOpensItsConversation) {
  // The id must exist before the messages that name it, and the messages before the list loads, so
  // the sign-in is written out here instead of through signInAs, which registers the user itself.
  const QString userId = registerUser(kNumber);
  messageFrom(QStringLiteral("Older"), userId, QStringLiteral("from yesterday"), 60 * 24);
  messageFrom(QStringLiteral("Newer"), userId, QStringLiteral("just now"), 1);
  ASSERT_TRUE(startOn(QStringLiteral("/login")));
  askForACode(kNumber, QStringLiteral("🇮🇳 India"));
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));
  enterTheSentCode(userId);

  ASSERT_NE(home(), nullptr);
  ASSERT_TRUE(listLoaded());
  const ChatListModel* rows = home()->chatList()->chatListModel();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->index(0).data(ChatListModel::TitleRole).toString(), QStringLiteral("Newer Demo"));
  EXPECT_EQ(rows->index(0).data(ChatListModel::UnreadCountRole).toInt(), 1);
  EXPECT_EQ(rows->index(1).data(ChatListModel::TitleRole).toString(), QStringLiteral("Older Demo"));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/home/chats"))[0].hasHeader("Authorization"));

  // The window is 1280 × 720: the conversation opens beside the list, its badge cleared.
  EXPECT_TRUE(home()->isTwoPane());
  ChatListView* view = home()->chatList()->listView();
  const QRect first = view->visualRect(rows->index(0));
  // visualRect gives viewport coordinates, so the click goes to the viewport and not to the view.
  // Nothing waits afterwards: the badge must be cleared by the time the click returns.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(first.right() - 40, first.center().y()));
  EXPECT_EQ(rows->index(0).data(ChatListModel::UnreadCountRole).toInt(), 0);
  auto* conversation = qobject_cast<ChatDetailScreen*>(home()->conversation());
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->chat().title, QStringLiteral("Newer Demo"));
  EXPECT_EQ(home()->selectedChat()->title, QStringLiteral("Newer Demo"));
  // In two panes the conversation belongs to the home page, so the navigator still holds a single
  // route.
  EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")});

  // Choosing the other chat replaces the conversation; a message sent there
  // moves its row to the top with its text.
  const QRect older = view->visualRect(rows->index(1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(older.right() - 40, older.center().y()));
  conversation = qobject_cast<ChatDetailScreen*>(home()->conversation());
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->chat().title, QStringLiteral("Older Demo"));
  for (int round = 0; round < 20 && conversation->isLoading(); ++round) {
    clock.advance(500ms);
    waitUntil([&] { return !conversation->isLoading(); }, 100ms);
  }
  conversation->messageText()->setPlainText(QStringLiteral("Hello from the journey"));
  // Not awaited, so that the test can keep moving the clock while the message and the list's
  // update finish.
  startDetached(conversation->sendMessage(), QStringLiteral("send"));
  ASSERT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/message/send-text")).empty(); }));
  bool moved = false;
  for (int round = 0; round < 40 && !moved; ++round) {
    clock.advance(500ms);
    moved = waitUntil(
        [&] {
          return rows->rowCount() == 2 &&
                 rows->index(0).data(ChatListModel::TitleRole).toString() == QStringLiteral("Older Demo") &&
                 rows->index(0).data(ChatListModel::LastMessageRole).toString() ==
                     QStringLiteral("Hello from the journey");
        },
        100ms);
  }
  EXPECT_TRUE(moved);

  // In a narrow window the list stands alone and pushes the conversation.
  view->window()->resize(600, 720);
  // The resize has to be delivered before the layout can answer for the new width.
  QCoreApplication::processEvents();
  EXPECT_FALSE(home()->isTwoPane());
  ASSERT_TRUE(listLoaded());
  const QRect second = view->visualRect(rows->index(1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(second.right() - 40, second.center().y()));
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 2; }));
  EXPECT_NE(qobject_cast<ChatDetailScreen*>(appNavigator()->topPage()), nullptr);
  appNavigator()->pop();
  ASSERT_TRUE(waitUntil([this] { return home() != nullptr; }));
  ASSERT_TRUE(listLoaded());
}
