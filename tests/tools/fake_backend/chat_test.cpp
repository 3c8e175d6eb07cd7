// The chat list, message pages, and sending, editing and deleting messages.
#include <QJsonArray>

#include "answer_shapes.h"
#include "support/manual_clock.h"
#include "wire_test.h"

namespace {
using namespace std::chrono_literals;

// Tests place messages straight into the backend's store with addMessage, or send them through the
// API, and then read the result back as the client would, through page and chatEntry. SetUp signs
// in `me`, whose view the answers show; tests that need an outsider sign in as rohan, which
// replaces the token for all later requests. Reading has an effect: fetching a page marks messages
// as read, so unread counts must be checked before page is called for that chat.
class Chats : public WireTest {
 protected:
  void SetUp() override {
    WireTest::SetUp();
    // Stored as a path without a host; the chat list is expected to put the server's base URL in
    // front.
    state().users.find(priya)->profileThumbnail = QStringLiteral("/files/profile/9-priya.png");
    // rohan is left out of the group on purpose, so that he can stand for a non-member in the 403
    // checks.
    groupId = state().groups.create(QStringLiteral("Team"), me, {priya}, state().nowMs()).id;
    signIn(me);
  }

  // A `before` of 0 means no anchor and leaves the parameter out. An answer whose data is not an
  // array also comes back as an empty array, so refusals are checked by status instead.
  QJsonArray page(const QString& partner, int limit, qint64 before = 0) {
    QString path = QStringLiteral("/api/chat/messages/%1?limit=%2").arg(partner).arg(limit);
    if (before) path += QStringLiteral("&beforeMessageId=%1").arg(before);
    return https().get(path).data().toArray();
  }

  // Drops the HTTP status, which is why tests of refusals post the body themselves.
  QJsonObject sendText(const QJsonObject& body) {
    return https().post(QStringLiteral("/api/message/send-text"), body).json();
  }

  // Fetches the list anew on each call, so it shows the state after the latest change. A chat that
  // is not listed gives an empty object, whose unreadCount reads as 0 and whose lastMessage is
  // undefined, not null.
  QJsonObject chatEntry(const QString& chatId) {
    for (const QJsonValue& chat : https().get(QStringLiteral("/api/home/chats")).data().toArray())
      if (chat.toObject().value("chatId").toString() == chatId) return chat.toObject();
    return {};
  }

  QString groupId;
};

TEST_F(Chats, ChatListHoldsBothKindsNewestFirstWithUnreadCounts) {
  ManualClock clock;
  addMessage(me, rohan, QStringLiteral("old"));
  // A minute between the messages gives each chat its own latest time, which fixes the expected
  // order: group, priya, rohan.
  clock.advance(1min);
  addMessage(priya, me, QStringLiteral("one"));
  addMessage(priya, me, QStringLiteral("two"));
  clock.advance(1min);
  // A group message has an empty receiver and names the group instead.
  addMessage(priya, QString(), QStringLiteral("in the group"), groupId);

  // Both paths must give the same list.
  for (const char* path : {"/api/home/chats", "/api/home/user-chats"}) {
    const QJsonValue chats = https().get(QLatin1String(path)).data();
    ASSERT_TRUE(allHaveShape(chats, kChatShape)) << path;
    const QJsonArray list = chats.toArray();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toObject().value("chatId").toString(), groupId);
    EXPECT_EQ(list[0].toObject().value("chatType").toString(), QStringLiteral("GROUP"));
    EXPECT_EQ(list[1].toObject().value("chatId").toString(), priya);
    EXPECT_EQ(list[2].toObject().value("chatId").toString(), rohan);
  }
  const QJsonObject withPriya = chatEntry(priya);
  EXPECT_EQ(withPriya.value("chatType").toString(), QStringLiteral("USER"));
  EXPECT_EQ(withPriya.value("title").toString(), QStringLiteral("Priya Patel"));
  EXPECT_EQ(withPriya.value("lastMessage").toString(), QStringLiteral("two"));
  EXPECT_EQ(withPriya.value("unreadCount").toInt(), 2);
  EXPECT_EQ(withPriya.value("image").toString(),
            backend().httpBaseUrl() + QStringLiteral("/files/profile/9-priya.png"));
  // The only message in this chat was sent by `me`, and one's own messages do not count as unread.
  EXPECT_EQ(chatEntry(rohan).value("unreadCount").toInt(), 0);
  EXPECT_EQ(chatEntry(groupId).value("unreadCount").toInt(), 1);
}

TEST_F(Chats, PagesAreTheNewestMessagesBeforeTheAnchorOldestFirst) {
  std::vector<qint64> ids;
  // Senders alternate, with priya on the even numbers, and each text is its own index, so ids[n]
  // belongs to the message with text n.
  for (int i = 0; i < 450; ++i) ids.push_back(addMessage(i % 2 ? me : priya, i % 2 ? priya : me, QString::number(i)));
  const QJsonArray newest = page(priya, 200);
  ASSERT_TRUE(allHaveShape(newest, kMessageShape));
  ASSERT_EQ(newest.size(), 200);
  // Of 450 messages the newest 200 are indexes 250 to 449, the next page holds 50 to 249, and the
  // last has only 50 left, 0 to 49.
  EXPECT_EQ(newest.first().toObject().value("messageId").toInteger(), ids[250]);
  EXPECT_EQ(newest.last().toObject().value("messageId").toInteger(), ids[449]);
  // The anchor itself is excluded: asking before ids[250] ends at ids[249], so the first id of one
  // page can serve as the anchor of the next without repeats.
  const QJsonArray older = page(priya, 200, ids[250]);
  EXPECT_EQ(older.first().toObject().value("messageId").toInteger(), ids[50]);
  EXPECT_EQ(older.last().toObject().value("messageId").toInteger(), ids[249]);
  const QJsonArray oldest = page(priya, 200, ids[50]);
  EXPECT_EQ(oldest.size(), 50);
  EXPECT_EQ(oldest.first().toObject().value("messageText").toString(), QStringLiteral("0"));
  EXPECT_TRUE(page(priya, 200, ids[0]).isEmpty());
  // A known user without messages gives an empty page, while an unknown one gives 404.
  EXPECT_TRUE(page(rohan, 200).isEmpty());
  EXPECT_EQ(https().get(QStringLiteral("/api/chat/messages/999?limit=1")).status, 404);
}

TEST_F(Chats, ReadingAConversationMarksTheOthersMessagesRead) {
  const qint64 theirs = addMessage(priya, me, QStringLiteral("hello"));
  const qint64 mine = addMessage(me, priya, QStringLiteral("hi"));
  EXPECT_EQ(chatEntry(priya).value("unreadCount").toInt(), 1);
  // The one message returned is the newest, sent by `me`; priya's older message still becomes
  // read, although it was not on the page.
  EXPECT_EQ(page(priya, 1).size(), 1);
  EXPECT_EQ(chatEntry(priya).value("unreadCount").toInt(), 0);
  const QJsonArray both = page(priya, 2);
  EXPECT_EQ(both[0].toObject().value("messageId").toInteger(), theirs);
  EXPECT_TRUE(both[0].toObject().value("readTime").isString());
  EXPECT_EQ(both[1].toObject().value("messageId").toInteger(), mine);
  // Only the receiver's reading sets the time, and priya has read nothing.
  EXPECT_TRUE(both[1].toObject().value("readTime").isNull());
}

TEST_F(Chats, TextMessagesGoToAUserOrAGroupOfTheSender) {
  // Belongs to the conversation with priya, which makes it a valid quote there and an invalid one
  // in the chat with rohan below.
  const qint64 quoted = addMessage(priya, me, QStringLiteral("Lunch?"));
  const QJsonObject answer = sendText({{"messageText", "Yes"},
                                       {"chatType", "USER"},
                                       {"receiverId", priya},
                                       {"groupId", ""},
                                       {"replyToMessageId", quoted}});
  ASSERT_TRUE(answer.value("success").toBool());
  const QJsonObject sent = answer.value("data").toObject();
  EXPECT_TRUE(hasShape(sent, kMessageShape));
  EXPECT_EQ(sent.value("senderId").toString(), me);
  EXPECT_EQ(sent.value("userFullName").toString(), QStringLiteral("Asha Rao"));
  EXPECT_EQ(sent.value("replyToMessageId").toInteger(), quoted);
  // The request carries only the quoted id; the sender's name and the text are looked up by the
  // backend.
  EXPECT_EQ(sent.value("replyToSenderName").toString(), QStringLiteral("Priya Patel"));
  EXPECT_EQ(sent.value("replyToMessageText").toString(), QStringLiteral("Lunch?"));
  EXPECT_EQ(page(priya, 1)[0].toObject().value("messageText").toString(), QStringLiteral("Yes"));

  EXPECT_TRUE(sendText({{"messageText", "All"}, {"chatType", "GROUP"}, {"receiverId", ""}, {"groupId", groupId}})
                  .value("success")
                  .toBool());
  EXPECT_EQ(https().get(QStringLiteral("/api/group/messages/%1?limit=5").arg(groupId)).data().toArray().size(), 1);

  const auto status = [&](const QJsonObject& body) {
    return https().post(QStringLiteral("/api/message/send-text"), body).status;
  };
  EXPECT_EQ(status({{"messageText", "x"},
                    {"chatType", "USER"},
                    {"receiverId", rohan},
                    {"groupId", ""},
                    {"replyToMessageId", quoted}}),
            400);
  // A receiverId does not make up for the missing groupId when the chat type is GROUP.
  EXPECT_EQ(status({{"messageText", "x"}, {"chatType", "GROUP"}, {"receiverId", priya}, {"groupId", ""}}), 400);
  EXPECT_EQ(status({{"messageText", "x"}, {"chatType", "USER"}, {"receiverId", "999"}, {"groupId", ""}}), 404);
  // Has to follow the checks above, which need `me` as the sender.
  signIn(rohan);
  EXPECT_EQ(status({{"messageText", "x"}, {"chatType", "GROUP"}, {"receiverId", ""}, {"groupId", groupId}}), 403);
  EXPECT_EQ(https().get(QStringLiteral("/api/group/messages/%1?limit=5").arg(groupId)).status, 403);
}

TEST_F(Chats, FileMessagesAreStoredAndServedOverPlainHttp) {
  const QByteArray pdf = QByteArrayLiteral("%PDF-1.4 tiny");
  const WireReply answer = https().postForm(QStringLiteral("/api/message/send-file"),
                                            {{"SenderId", me},
                                             {"MessageText", "The brief"},
                                             {"MessageType", "DOCUMENT"},
                                             {"ReceiverId", priya},
                                             {"GroupId", ""}},
                                            {{QStringLiteral("File"), QStringLiteral("brief.pdf"), pdf}});
  ASSERT_EQ(answer.status, 200);
  const QJsonObject sent = answer.data().toObject();
  EXPECT_TRUE(hasShape(sent, kMessageShape));
  EXPECT_EQ(sent.value("fileName").toString(), QStringLiteral("brief.pdf"));
  // The size is the number of bytes sent, 13 for this content.
  EXPECT_EQ(sent.value("fileSize").toInteger(), pdf.size());
  EXPECT_EQ(sent.value("fileMimeType").toString(), QStringLiteral("application/pdf"));
  EXPECT_EQ(sent.value("messageType").toString(), QStringLiteral("DOCUMENT"));
  const QString filePath = sent.value("filePath").toString();
  // The path starts at the server's root, so it can be passed to http() as it is.
  ASSERT_TRUE(filePath.startsWith(QLatin1Char('/')));
  EXPECT_EQ(http().get(filePath).body, pdf);

  const auto upload = [&](const QString& sender) {
    return https().postForm(QStringLiteral("/api/message/send-file"),
                            {{"SenderId", sender},
                             {"MessageText", ""},
                             {"MessageType", "IMAGE"},
                             {"ReceiverId", ""},
                             {"GroupId", groupId},
                             {"ReplyToMessageId", QString::number(sent.value("messageId").toInteger())}},
                            {{QStringLiteral("File"), QStringLiteral("a.png"), "png"}});
  };
  // The sender named in the form must be the user signed in. The quote is wrong in both uploads,
  // so the 403 here also shows that the sender is checked first.
  EXPECT_EQ(upload(priya).status, 403);
  EXPECT_EQ(upload(me).status, 400);  // the message replied to is in another conversation
}

TEST_F(Chats, OnlyTheSenderEditsOrDeletesAMessage) {
  ManualClock clock;
  const qint64 mine = addMessage(me, priya, QStringLiteral("Helo"));
  const qint64 theirs = addMessage(priya, me, QStringLiteral("Hi"));
  const QString edit = QStringLiteral("/api/message/update-groupmessage/%1");
  // The body is a bare JSON string, quotes included, not an object.
  const WireReply edited = https().post(edit.arg(mine), QByteArrayLiteral("\"Hello\""));
  ASSERT_TRUE(edited.json().value("success").toBool());
  EXPECT_TRUE(edited.data().toObject().value("isModified").toBool());
  EXPECT_EQ(edited.data().toObject().value("messageText").toString(), QStringLiteral("Hello"));
  EXPECT_EQ(https().post(edit.arg(theirs), QByteArrayLiteral("\"No\"")).status, 403);
  EXPECT_EQ(https().post(edit.arg(12345), QByteArrayLiteral("\"No\"")).status, 404);

  const QString remove = QStringLiteral("/api/message/deleteusermessage?messageid=%1");
  const QJsonObject deleted = https().post(remove.arg(mine)).json();
  // Deleting reports its outcome in `status`, unlike the other answers, which use `success`; the
  // client reads that name.
  EXPECT_TRUE(deleted.value("status").toBool());
  EXPECT_FALSE(deleted.contains("success"));
  // Deleting twice fails without an HTTP error; the default of true makes a missing `status` fail
  // the check as well.
  EXPECT_FALSE(https().post(remove.arg(mine)).json().value("status").toBool(true));
  EXPECT_EQ(https().post(remove.arg(theirs)).status, 403);
  // A deleted message can no longer be edited, not even by its sender.
  EXPECT_EQ(https().post(edit.arg(mine), QByteArrayLiteral("\"Again\"")).status, 400);
  // Deletion only flags the message: it keeps its place on the page, here first because it is the
  // older of the two.
  const QJsonObject shown = page(priya, 2)[0].toObject();
  EXPECT_TRUE(shown.value("isDeleted").toBool());
  EXPECT_TRUE(shown.value("deletedTime").isString());
  EXPECT_EQ(chatEntry(priya).value("lastMessage").toString(), QStringLiteral("Hi"));
}

TEST_F(Chats, DeleteAllEmptiesOneConversation) {
  // One message in each of three conversations, so that clearing one shows whether the others are
  // left alone.
  addMessage(me, priya, QStringLiteral("a"));
  addMessage(me, rohan, QStringLiteral("b"));
  addMessage(priya, QString(), QStringLiteral("c"), groupId);
  EXPECT_TRUE(https()
                  .post(QStringLiteral("/api/message/deleteallusermessage?userIdReceiver=") + priya)
                  .json()
                  .value("status")
                  .toBool());
  EXPECT_TRUE(page(priya, 10).isEmpty());
  EXPECT_EQ(page(rohan, 10).size(), 1);
  // isNull() is false for a missing member, so this also proves that the emptied chat stays in the
  // list.
  EXPECT_TRUE(chatEntry(priya).value("lastMessage").isNull());
  EXPECT_TRUE(https()
                  .post(QStringLiteral("/api/message/deleteallgroupmessage?groupId=") + groupId)
                  .json()
                  .value("status")
                  .toBool());
  EXPECT_TRUE(https().get(QStringLiteral("/api/group/messages/%1?limit=5").arg(groupId)).data().toArray().isEmpty());
  signIn(rohan);
  // Clearing a group is refused to someone who is not a member.
  EXPECT_EQ(https().post(QStringLiteral("/api/message/deleteallgroupmessage?groupId=") + groupId).status, 403);
}
}  // namespace
