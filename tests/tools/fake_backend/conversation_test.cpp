// A conversation made of a generated run and stored messages after it.
#include <gtest/gtest.h>

#include "message_store.h"

namespace {
using fake::Message;

// Works on the message store directly, without a server. SetUp builds one conversation between a
// and b: ids 1 to 10 are generated, with b sending the odd ones and a the even ones, and ids 11 to
// 13 are appended by b. The tests then page, mark, edit and clear across the border between 10 and
// 11, where both kinds must behave alike. `conversation` points to what `store` handed out.
class ConversationStore : public ::testing::Test {
 protected:
  void SetUp() override {
    conversation = &store.direct(QStringLiteral("a"), QStringLiteral("b"));
    // Ten messages, the last at 10'000 and 1'000 apart, so message n is sent at n times 1'000.
    store.generate(*conversation, QStringLiteral("b"), QStringLiteral("a"), 10, 10'000, 1'000,
                   std::make_shared<const QStringList>(QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    for (int i = 0; i < 3; ++i) {
      Message message;
      message.senderId = QStringLiteral("b");
      message.receiverId = QStringLiteral("a");
      message.text = QStringLiteral("stored %1").arg(i);
      // The pair counts in either order: b to a lands in the conversation opened as a and b.
      stored.push_back(store.append(message).id);
    }
  }

  std::vector<qint64> idsOf(const std::vector<Message>& messages) {
    std::vector<qint64> ids;
    for (const Message& message : messages) ids.push_back(message.id);
    return ids;
  }

  fake::MessageStore store;
  fake::Conversation* conversation = nullptr;
  std::vector<qint64> stored;
};

TEST_F(ConversationStore, PagesRunAcrossStoredAndGeneratedMessages) {
  // An anchor of 0 means the newest messages.
  EXPECT_EQ(idsOf(conversation->page(4, 0)), (std::vector<qint64>{10, 11, 12, 13}));
  EXPECT_EQ(idsOf(conversation->page(4, 11)), (std::vector<qint64>{7, 8, 9, 10}));
  EXPECT_EQ(idsOf(conversation->page(100, 3)), (std::vector<qint64>{1, 2}));
  EXPECT_TRUE(conversation->page(5, 1).empty());
  const Message first = *conversation->message(1);
  EXPECT_EQ(first.senderId, QStringLiteral("b"));
  EXPECT_EQ(first.receiverId, QStringLiteral("a"));
  EXPECT_EQ(first.text, QStringLiteral("x"));
  EXPECT_EQ(first.sentMs, 1'000);
  EXPECT_EQ(conversation->message(10)->sentMs, 10'000);
  EXPECT_EQ(conversation->message(2)->senderId, QStringLiteral("a"));
  EXPECT_EQ(store.conversationOf(5), conversation);
  EXPECT_EQ(store.conversationOf(12), conversation);
  EXPECT_EQ(store.conversationOf(99), nullptr);
}

TEST_F(ConversationStore, UnreadCountsOnlyTheOthersMessagesAfterTheReadMark) {
  EXPECT_EQ(conversation->unreadFor(QStringLiteral("a")), 8);  // b sent 1, 3, 5, 7, 9 and the three stored
  // a sent 2, 4, 6, 8 and 10.
  EXPECT_EQ(conversation->unreadFor(QStringLiteral("b")), 5);
  store.markRead(*conversation, QStringLiteral("a"), 6, 50'000);
  // The mark at 6 covers b's 1, 3 and 5, so 8 becomes 5.
  EXPECT_EQ(conversation->unreadFor(QStringLiteral("a")), 5);
  // A generated message shows a read time 30'000 after its sending, not the 50'000 passed to
  // markRead.
  EXPECT_EQ(conversation->message(5)->readMs, 5'000 + 30'000);
  EXPECT_EQ(conversation->message(7)->readMs, 0);
  store.editable(9)->deleted = true;
  // Without the deleted 9, the messages 7, 11, 12 and 13 remain.
  EXPECT_EQ(conversation->unreadFor(QStringLiteral("a")), 4);
  store.markRead(*conversation, QStringLiteral("a"), 13, 60'000);
  EXPECT_EQ(conversation->unreadFor(QStringLiteral("a")), 0);
  // A stored message takes the time given to markRead.
  EXPECT_EQ(conversation->message(12)->readMs, 60'000);
}

TEST_F(ConversationStore, ChangedGeneratedMessagesStayChangedAndClearingEmptiesAll) {
  store.editable(4)->text = QStringLiteral("edited");
  EXPECT_EQ(conversation->message(4)->text, QStringLiteral("edited"));
  // The page must show the edit too, not the generated text.
  EXPECT_EQ(conversation->page(1, 5).front().text, QStringLiteral("edited"));
  store.clear(*conversation);
  EXPECT_TRUE(conversation->isEmpty());
  EXPECT_EQ(store.conversationOf(4), nullptr);
  EXPECT_EQ(store.conversationOf(stored[0]), nullptr);
  Message next;
  next.senderId = QStringLiteral("a");
  next.receiverId = QStringLiteral("b");
  // Ids go on after 13 and are not reused once the conversation is cleared.
  EXPECT_EQ(store.append(next).id, 14);
}
}  // namespace
