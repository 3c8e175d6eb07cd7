/*
 * Drives the process-wide hub that caches the open chat's messages, and checks what it keeps, what
 * it sends out and when. A Listener subscribes to the hub's three signals, a test calls the hub,
 * and deliver() runs the event loop so that the queued signals arrive and can be compared. The hub
 * outlives each test, so the fixture clears it before and after. Its state can be read back at
 * once, while its signals need a deliver() first.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include <QCoreApplication>
#include <QObject>

#include "hub/chat_stream_service.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"

namespace {

MessagePtr message(messageModel fields) { return std::make_shared<messageModel>(std::move(fields)); }

// Follows the hub on a context object with direct connections: whatever a
// listener gets, it gets only because the hub itself emitted later.
class Listener {
 public:
  // The lambdas write into this object, so the connections hang on m_context and end with it. A
  // list still queued at construction would be received too, hence the deliver() calls before a
  // Listener is made.
  explicit Listener(ChatStreamService& hub) {
    QObject::connect(
        &hub, &ChatStreamService::stream, &m_context, [this](const MessageList& list) { lists.append(list); },
        Qt::DirectConnection);
    QObject::connect(
        &hub, &ChatStreamService::backgroundStream, &m_context, [this](const MessagePtr& m) { background.append(m); },
        Qt::DirectConnection);
    QObject::connect(
        &hub, &ChatStreamService::metadataStream, &m_context,
        [this](const ChatMetadataEvent& event) { notices.append(event); }, Qt::DirectConnection);
  }

  QList<MessageList> lists;
  MessageList background;
  QList<ChatMetadataEvent> notices;

 private:
  // Declared last and so destroyed first: the connections are cut while the lists they append to
  // still exist.
  QObject m_context;
};

QList<qint64> idsOf(const MessageList& list) {
  QList<qint64> ids;
  // -1 stands for a message without id, which keeps such records visible in a comparison.
  for (const MessagePtr& m : list) ids.append(m->messageId.value_or(-1));
  return ids;
}

class ChatStreamServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  // Both setters are needed: setMessages({}) empties the cache but leaves the open chat as it was,
  // and setChatId(std::nullopt) closes it. The queue is drained last, since the setters may add to
  // it.
  static void reset() {
    hub.setMessages({});
    hub.setChatId(std::nullopt);
    QCoreApplication::processEvents();  // delivers what earlier cases left queued
  }
  static void deliver() { QCoreApplication::processEvents(); }

  static inline ChatStreamService& hub = ChatStreamService::instance();
};

}  // namespace

TEST_F(ChatStreamServiceTest, IsOneInstanceForTheWholeProcess) {
  static_assert(!std::is_constructible_v<ChatStreamService>, "nothing else can make a second hub");
  // What one screen sets through the reference it kept, another finds later.
  hub.setChatId(QStringLiteral("42"), ChatType::USER);
  hub.setActiveChatUnreadCount(3);
  // The unread count queues a list of its own. Drained here, it cannot reach the Listener below
  // and spoil its count.
  deliver();
  ChatStreamService& later = ChatStreamService::instance();
  EXPECT_EQ(later.activeChatId(), QStringLiteral("42"));
  EXPECT_EQ(later.activeChatUnreadCount(), 3);
  Listener listener(later);
  hub.addMessage(message({.messageId = 9, .senderId = "42", .receiverId = "me"}));
  deliver();
  ASSERT_EQ(listener.lists.size(), 1);
  EXPECT_EQ(idsOf(listener.lists[0]), QList<qint64>{9});
}

TEST_F(ChatStreamServiceTest, RoutesMessagesByTheOpenChatsKindAndId) {
  struct Case {
    const char* name;
    ChatType open;  // the kind of the open chat "5"
    messageModel message;
    bool cached;
  };
  // A non-empty groupId decides alone: it must be the id of an open GROUP chat, and the users are
  // not looked at. Otherwise the sender or the receiver must be the open USER chat. So sender 5,
  // receiver 5, group 6 goes to the background while user 5 is open, although both user ids match.
  const Case cases[] = {
      {"from the open user", ChatType::USER, {.senderId = "5", .receiverId = "me"}, true},
      {"to the open user", ChatType::USER, {.senderId = "me", .receiverId = "5"}, true},
      {"between two others", ChatType::USER, {.senderId = "7", .receiverId = "8"}, false},
      {"in the open group", ChatType::GROUP, {.senderId = "7", .groupId = "5"}, true},
      {"in another group", ChatType::GROUP, {.senderId = "7", .groupId = "6"}, false},
      {"another group, sent by the open user",
       ChatType::USER,
       {.senderId = "5", .receiverId = "5", .groupId = "6"},
       false},
      {"empty group id routes by the users", ChatType::USER, {.senderId = "5", .groupId = ""}, true},
      // A person and a group may share an id: neither takes the other's messages.
      {"the group with the open user's id", ChatType::USER, {.senderId = "7", .groupId = "5"}, false},
      {"from the user with the open group's id", ChatType::GROUP, {.senderId = "5", .receiverId = "me"}, false},
      {"to the user with the open group's id", ChatType::GROUP, {.senderId = "me", .receiverId = "5"}, false},
  };
  for (const Case& c : cases) {
    // Starts each case with an empty cache, so the expected list is exactly the one message added
    // below.
    hub.setMessages({}, QStringLiteral("5"), c.open);
    deliver();
    EXPECT_EQ(hub.activeChatType(), c.open) << c.name;
    Listener listener(hub);
    const MessagePtr m = message(c.message);
    hub.addMessage(m);
    deliver();
    if (c.cached) {
      ASSERT_EQ(listener.lists.size(), 1) << c.name;
      EXPECT_EQ(listener.lists[0], MessageList{m}) << c.name;
      EXPECT_TRUE(listener.background.isEmpty()) << c.name;
    } else {
      EXPECT_TRUE(listener.lists.isEmpty()) << c.name;
      EXPECT_EQ(listener.background, MessageList{m}) << c.name;
    }
  }
}

// reset() has closed the chat, so there is nothing to route by: a message between two users and
// one for a group both enter the cache.
TEST_F(ChatStreamServiceTest, WithNoOpenChatEveryMessageIsTaken) {
  Listener listener(hub);
  hub.addMessage(message({.messageId = 1, .senderId = "7", .receiverId = "8"}));
  hub.addMessage(message({.messageId = 2, .groupId = "9"}));
  deliver();
  ASSERT_EQ(listener.lists.size(), 2);
  EXPECT_EQ(idsOf(listener.lists[1]), (QList<qint64>{1, 2}));
  EXPECT_TRUE(listener.background.isEmpty());
}

TEST_F(ChatStreamServiceTest, IgnoresACachedIdButKeepsEveryCopyWithoutId) {
  hub.setMessages({message({.messageId = 1, .storedMessageText = "first"})});
  deliver();
  Listener listener(hub);
  // Id 1 is cached already, so this copy neither replaces the first text nor queues a list.
  hub.addMessage(message({.messageId = 1, .storedMessageText = "again"}));
  deliver();
  EXPECT_TRUE(listener.lists.isEmpty());

  // Two absent ids do not count as equal. Each local message is appended with a list of its own,
  // of sizes 2 and 3.
  hub.addMessage(message({.storedMessageText = "local a"}));
  hub.addMessage(message({.storedMessageText = "local b"}));
  deliver();
  ASSERT_EQ(listener.lists.size(), 2);
  EXPECT_EQ(listener.lists[1].size(), 3);
  EXPECT_EQ(listener.lists[1][0]->storedMessageText, "first");
}

TEST_F(ChatStreamServiceTest, AddMessageFillsInAReplyFromTheCacheAndLogsIt) {
  // The text holds a backslash and an n as two characters, and the quote made from it has a real
  // line break. Of the file name and the path, the reply gets the name.
  const MessagePtr withName = message({.messageId = 1,
                                       .storedMessageText = "a\\nb",
                                       .messageType = "FILE",
                                       .fileName = "doc.pdf",
                                       .filePath = "/f/doc.pdf",
                                       .userFullName = "Ann"});
  const MessagePtr withoutName = message({.messageId = 2, .messageType = "IMAGE", .filePath = "/f/p.png"});
  hub.setMessages({withName, withoutName});

  LogCapture log;
  const MessagePtr replyToFile = message({.messageId = 10, .replyToMessageId = 1});
  // An empty sender name counts as not filled in, so this reply is completed too. Its original has
  // no name, which leaves the field absent.
  const MessagePtr replyToPath = message({.messageId = 11, .replyToMessageId = 2, .replyToSenderName = ""});
  // A sender name already present stops the filling in: text, type and path stay absent although
  // message 1 is cached.
  const MessagePtr named = message({.messageId = 12, .replyToMessageId = 1, .replyToSenderName = "Given"});
  const MessagePtr missing = message({.messageId = 13, .replyToMessageId = 99});
  for (const MessagePtr& m : {replyToFile, replyToPath, named, missing}) hub.addMessage(m);

  EXPECT_EQ(replyToFile->replyToSenderName, "Ann");
  EXPECT_EQ(replyToFile->replyToMessageText, "a\nb");
  EXPECT_EQ(replyToFile->replyToMessageType, "FILE");
  EXPECT_EQ(replyToFile->replyToFilePath, "doc.pdf");
  EXPECT_EQ(replyToPath->replyToSenderName, std::nullopt);
  EXPECT_EQ(replyToPath->replyToMessageText, std::nullopt);
  EXPECT_EQ(replyToPath->replyToMessageType, "IMAGE");
  EXPECT_EQ(replyToPath->replyToFilePath, "/f/p.png");
  EXPECT_EQ(*named, (messageModel{.messageId = 12, .replyToMessageId = 1, .replyToSenderName = "Given"}));
  EXPECT_EQ(missing->replyToSenderName, std::nullopt);

  // The first line for each message is written before the reply is completed, hence
  // replySender=null for message 10, which ends up with Ann. For message 12 nothing more is
  // logged.
  EXPECT_EQ(log.lines(), (QStringList{
                             "🔹 ChatStreamService.addMessage: msgId=10, replyToId=1, replySender=null",
                             "✅ Enriched reply bubble for message 10 using local cache",
                             "🔹 ChatStreamService.addMessage: msgId=11, replyToId=2, replySender=",
                             "✅ Enriched reply bubble for message 11 using local cache",
                             "🔹 ChatStreamService.addMessage: msgId=12, replyToId=1, replySender=Given",
                             "🔹 ChatStreamService.addMessage: msgId=13, replyToId=99, replySender=null",
                             "⚠️ Could not find original message 99 in local stream to enrich bubble",
                         }));
}

// Originals are looked up in the whole new list, so a reply at the front finds one further back.
// Two records share id 1 and the first supplies the quote. Unlike addMessage, setMessages keeps
// both, and it drops the null entry.
TEST_F(ChatStreamServiceTest, SetMessagesFillsInRepliesThatComeBeforeTheirOriginal) {
  const MessagePtr reply = message({.messageId = 3, .replyToMessageId = 1});
  const MessagePtr original = message({.messageId = 1, .storedMessageText = "first", .userFullName = "Ann"});
  const MessagePtr sameId = message({.messageId = 1, .storedMessageText = "second", .userFullName = "Bo"});
  Listener listener(hub);
  hub.setMessages({reply, nullptr, original, sameId}, QStringLiteral("5"), ChatType::USER);

  EXPECT_EQ(reply->replyToSenderName, "Ann");
  EXPECT_EQ(reply->replyToMessageText, "first");
  EXPECT_EQ(hub.activeChatId(), "5");
  deliver();
  ASSERT_EQ(listener.lists.size(), 1);
  EXPECT_EQ(listener.lists[0], (MessageList{reply, original, sameId}));
}

TEST_F(ChatStreamServiceTest, DeliversInALaterStepInOrderAndReplaysNothing) {
  Listener early(hub);
  hub.setChatId(QStringLiteral("u1"), ChatType::USER);
  hub.addMessage(message({.messageId = 1, .senderId = "u1"}));
  hub.emitChatEvent({.chatId = "g1", .newName = "New", .event = ChatEvent::updated});
  hub.addMessage(message({.messageId = 5, .senderId = "u9"}));
  hub.addMessage(message({.messageId = 2, .receiverId = "u1"}));
  // Nothing reaches even a direct listener inside the calls.
  EXPECT_TRUE(early.lists.isEmpty());
  EXPECT_TRUE(early.notices.isEmpty());
  EXPECT_TRUE(early.background.isEmpty());

  deliver();
  // Each list is the cache as its call left it, in the order of the calls.
  ASSERT_EQ(early.lists.size(), 2);
  // The cache holds 1 and 2 by now, yet this list shows 1 alone: its content was fixed by the
  // call, not on delivery.
  EXPECT_EQ(idsOf(early.lists[0]), (QList<qint64>{1}));
  EXPECT_EQ(idsOf(early.lists[1]), (QList<qint64>{1, 2}));
  EXPECT_EQ(idsOf(early.background), (QList<qint64>{5}));
  EXPECT_EQ(early.notices, (QList<ChatMetadataEvent>{{.chatId = "g1", .newName = "New", .event = ChatEvent::updated}}));

  Listener late(hub);
  deliver();
  EXPECT_TRUE(late.lists.isEmpty());
  EXPECT_TRUE(late.notices.isEmpty());

  hub.emitChatEvent({.chatId = "", .event = ChatEvent::accountUpdated});
  EXPECT_TRUE(late.notices.isEmpty());
  deliver();
  EXPECT_EQ(late.notices.size(), 1);
  EXPECT_EQ(early.notices.size(), 2);
}

// Removing message 1 leaves the earlier lists alone, but their records are shared. A change to a
// record shows in lists already delivered, so whoever needs the old content must copy it.
TEST_F(ChatStreamServiceTest, EmittedListsAreNewListsOfTheSameRecords) {
  Listener listener(hub);
  const MessagePtr first = message({.messageId = 1});
  hub.addMessage(first);
  hub.addMessage(message({.messageId = 2}));
  hub.removeMessage(1);
  deliver();
  ASSERT_EQ(listener.lists.size(), 3);
  EXPECT_EQ(idsOf(listener.lists[0]), (QList<qint64>{1}));
  EXPECT_EQ(idsOf(listener.lists[1]), (QList<qint64>{1, 2}));
  EXPECT_EQ(idsOf(listener.lists[2]), (QList<qint64>{2}));

  first->storedMessageText = QStringLiteral("changed");
  EXPECT_EQ(listener.lists[0][0]->storedMessageText, "changed");
  EXPECT_EQ(listener.lists[1][0].get(), first.get());
}

TEST_F(ChatStreamServiceTest, UpdateDeleteAndRemoveWorkOnCachedIds) {
  const MessagePtr one = message({.messageId = 1, .storedMessageText = "one"});
  hub.setMessages({one, message({.messageId = 2}), message({.messageId = 2}), message({})});
  deliver();
  Listener listener(hub);

  const MessagePtr edited = message({.messageId = 1, .storedMessageText = "edited"});
  hub.updateMessage(edited);
  hub.updateMessage(message({.messageId = 42}));
  hub.updateMessage(message({.storedMessageText = "no id matches nothing"}));
  deliver();
  // Three updates, one list: an update with an id that is not cached, or with none, queues
  // nothing.
  ASSERT_EQ(listener.lists.size(), 1);
  EXPECT_EQ(listener.lists[0][0], edited);
  EXPECT_EQ(listener.lists[0][3]->storedMessageText, std::nullopt);

  hub.deleteMessage(1);
  hub.deleteMessage(42);
  deliver();
  ASSERT_EQ(listener.lists.size(), 2);
  EXPECT_EQ(listener.lists[1][0]->isDeleted, true);
  EXPECT_EQ(listener.lists[1][0]->storedMessageText, "edited");
  // The update put the edited record in place of this one, so the deletion marked the new record
  // and not the old.
  EXPECT_EQ(one->isDeleted, std::nullopt);

  hub.removeMessage(2);
  hub.removeMessage(42);
  deliver();
  // Unlike an update or a deletion, a removal that matches nothing still queues a list, equal to
  // the one before. removeMessage(2) took both records with that id.
  ASSERT_EQ(listener.lists.size(), 4);
  EXPECT_EQ(idsOf(listener.lists[2]), (QList<qint64>{1, -1}));
  EXPECT_EQ(listener.lists[3], listener.lists[2]);
}

TEST_F(ChatStreamServiceTest, TracksTheOpenChatAndItsUnreadCount) {
  Listener listener(hub);
  hub.setChatId(QStringLiteral("5"), ChatType::USER);
  hub.setActiveChatUnreadCount(3);
  EXPECT_EQ(hub.activeChatId(), "5");
  EXPECT_EQ(hub.activeChatUnreadCount(), 3);
  deliver();
  EXPECT_EQ(listener.lists.size(), 1);

  hub.setChatId(QStringLiteral("6"), ChatType::USER);
  // Moving to another chat, by setChatId or by setMessages with an id, puts the count back to 0.
  // setMessages without an id, further down, keeps chat 7 and its count of 4.
  EXPECT_EQ(hub.activeChatUnreadCount(), 0);
  hub.setActiveChatUnreadCount(2);
  hub.setMessages({}, QStringLiteral("7"), ChatType::USER);
  EXPECT_EQ(hub.activeChatId(), "7");
  EXPECT_EQ(hub.activeChatUnreadCount(), 0);
  hub.setActiveChatUnreadCount(4);
  hub.setMessages({});
  EXPECT_EQ(hub.activeChatId(), "7");
  EXPECT_EQ(hub.activeChatUnreadCount(), 4);
  hub.setChatId(std::nullopt);
  EXPECT_EQ(hub.activeChatId(), std::nullopt);
}

TEST(ChatEvent, TextForms) {
  EXPECT_EQ(toString(ChatEvent::updated), "ChatEvent.updated");
  EXPECT_EQ(toString(ChatEvent::deleted), "ChatEvent.deleted");
  EXPECT_EQ(toString(ChatEvent::accountUpdated), "ChatEvent.accountUpdated");
}
