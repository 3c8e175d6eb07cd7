// The demo data of the run command and the generated chats for benchmarks.
#include <QJsonArray>

#include "answer_shapes.h"
#include "demo_data.h"
#include "wire_test.h"

namespace {
class DemoData : public WireTest {
 protected:
  QJsonArray allMessages(const QString& chatPath) {
    QJsonArray all;
    qint64 before = 0;
    while (true) {
      QString path = chatPath + QStringLiteral("?limit=200");
      if (before) path += QStringLiteral("&beforeMessageId=%1").arg(before);
      const QJsonArray page = https().get(path).data().toArray();
      if (page.isEmpty()) return all;
      for (qsizetype i = page.size() - 1; i >= 0; --i) all.prepend(page[i]);
      before = page.first().toObject().value("messageId").toInteger();
    }
  }
};

TEST_F(DemoData, DemoUserHasChatsWithRepliesEditsDeletionsAndRealFiles) {
  const QString demo = backend().loadDemoData();
  EXPECT_EQ(state().users.findByMobile(QStringLiteral("+91 9876543210"))->id, demo);
  signIn(demo);
  const QJsonValue chats = https().get(QStringLiteral("/api/home/chats")).data();
  ASSERT_TRUE(allHaveShape(chats, kChatShape));
  EXPECT_GE(chats.toArray().size(), 7);

  int total = 0;
  int replies = 0;
  int edited = 0;
  int deleted = 0;
  QStringList fileSignatures;
  for (const QJsonValue& chat : chats.toArray()) {
    const QJsonObject entry = chat.toObject();
    const bool group = entry.value("chatType").toString() == QLatin1String("GROUP");
    const QJsonArray messages =
        allMessages((group ? QStringLiteral("/api/group/messages/") : QStringLiteral("/api/chat/messages/")) +
                    entry.value("chatId").toString());
    ASSERT_TRUE(allHaveShape(messages, kMessageShape)) << entry.value("title").toString().toStdString();
    total += messages.size();
    for (const QJsonValue& value : messages) {
      const QJsonObject message = value.toObject();
      replies += message.value("replyToMessageId").isDouble();
      edited += message.value("isModified").toBool();
      deleted += message.value("isDeleted").toBool();
      if (message.value("filePath").isString())
        fileSignatures.append(QString::fromLatin1(http().get(message.value("filePath").toString()).body.left(4)));
    }
  }
  EXPECT_GE(total, 300);
  EXPECT_GT(replies, 10);
  EXPECT_GT(edited, 3);
  EXPECT_GT(deleted, 3);
  EXPECT_TRUE(fileSignatures.contains(QStringLiteral("\x89PNG")));
  EXPECT_TRUE(fileSignatures.contains(QStringLiteral("%PDF")));
  EXPECT_TRUE(fileSignatures.contains(QStringLiteral("Meet")));

  EXPECT_EQ(https().get(QStringLiteral("/api/account/getapplications")).data().toArray().size(), 3);
  EXPECT_EQ(https().get(QStringLiteral("/api/account/getsavedaccounts")).data().toArray().size(), 2);
  EXPECT_EQ(https().get(QStringLiteral("/api/device/list")).data().toArray().size(), 3);
  const QString avatar =
      https().get(QStringLiteral("/api/user/getprofile")).data().toObject().value("profileImage").toString();
  EXPECT_EQ(http().get(avatar).contentType, QByteArrayLiteral("image/png"));
}

TEST_F(DemoData, ScaleDataServesTenThousandChatsOfAHundredThousandMessages) {
  const QString owner = backend().loadScaleData(10000, 100000);
  signIn(owner);
  const QJsonArray chats = https().get(QStringLiteral("/api/home/chats")).data().toArray();
  ASSERT_EQ(chats.size(), 10000);
  EXPECT_TRUE(hasShape(chats[0].toObject(), kChatShape));
  EXPECT_EQ(chats[0].toObject().value("unreadCount").toInt(), 0);
  EXPECT_EQ(chats[1].toObject().value("unreadCount").toInt(), 1);

  const QString path = QStringLiteral("/api/chat/messages/") + chats[0].toObject().value("chatId").toString();
  const QJsonArray newest = https().get(path + QStringLiteral("?limit=200")).data().toArray();
  ASSERT_TRUE(allHaveShape(newest, kMessageShape));
  ASSERT_EQ(newest.size(), 200);
  const qint64 last = newest.last().toObject().value("messageId").toInteger();
  const qint64 first = newest.first().toObject().value("messageId").toInteger();
  EXPECT_EQ(last - first, 199);
  const QJsonArray deep =
      https().get(path + QStringLiteral("?limit=200&beforeMessageId=%1").arg(last - 99990)).data().toArray();
  EXPECT_EQ(deep.size(), 9);  // the first nine messages of the chat

  EXPECT_EQ(
      https().post(QStringLiteral("/api/message/update-groupmessage/%1").arg(last), QByteArrayLiteral("\"x\"")).status,
      newest.last().toObject().value("senderId").toString() == owner ? 200 : 403);
  const qint64 mine = newest.last().toObject().value("senderId").toString() == owner ? last : last - 1;
  EXPECT_EQ(
      https().post(QStringLiteral("/api/message/deleteusermessage?messageid=%1").arg(mine)).json().value("status"),
      QJsonValue(true));
  const QJsonArray again = https().get(path + QStringLiteral("?limit=2")).data().toArray();
  EXPECT_TRUE((again[0].toObject().value("messageId").toInteger() == mine ? again[0] : again[1])
                  .toObject()
                  .value("isDeleted")
                  .toBool());
}
}  // namespace
