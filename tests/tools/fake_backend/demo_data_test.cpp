// The demo data of the run command and the generated chats for benchmarks:
// the shapes the chat list and the conversation rely on.
#include <set>

#include <QImage>
#include <QJsonArray>
#include <QTimeZone>
#include <QUrl>

#include "answer_shapes.h"
#include "demo_data.h"
#include "demo_writer.h"
#include "json_views.h"
#include "wire_test.h"

namespace {
// Loads generated data into the backend under test and reads it back mostly through HTTP requests,
// so the checks see the JSON a client would get. The loaders hand back the id of the user who owns
// the data, and signIn needs that id, so loading comes first. Chats are then picked from the list
// by id or title, and allMessages walks a whole conversation page by page for the tests to count
// what it holds. The determinism test goes around the server and fills two separate states
// directly. The page size below sets both the request limit and the expected number of pages.
constexpr int kPage = 200;

// One character of a strong right-to-left class is enough, so an English sentence with a single
// Hebrew (DirR) or Arabic (DirAL) word counts too.
bool isRightToLeft(const QString& text) {
  for (const QChar c : text)
    if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) return true;
  return false;
}

// The text is turned into whole code points first, because characters this high take two 16-bit
// units in a QString: U+1F600 is stored as D83D DE00, and neither half would reach the threshold.
// Older symbols below it, such as the heart U+2764, are not counted.
bool hasEmoji(const QString& text) {
  for (const char32_t c : text.toUcs4())
    if (c >= 0x1F300) return true;
  return false;
}

// The path of a full address of the backend's files, for the bare client.
QString pathOf(const QJsonValue& address) { return QUrl(address.toString()).path(); }

// A time text without a zone is parsed as local time. setTimeZone keeps the clock digits and only
// changes the zone, so 10:00 in the text becomes 10:00 UTC whatever zone the machine runs in.
QDateTime sentAt(const QJsonObject& message) {
  QDateTime time = QDateTime::fromString(message.value("sentTime").toString(), Qt::ISODateWithMs);
  time.setTimeZone(QTimeZone::utc());
  return time;
}

// Loads nothing by itself, as the tests need different data sets. The helpers read as whoever is
// signed in, so a test must load and sign in before it calls them.
class DemoData : public WireTest {
 protected:
  // Every message of a chat, paged back from the newest as the conversation
  // does; each page must be the one just before the anchor, oldest first.
  QJsonArray allMessages(const QJsonObject& chat, int* pages = nullptr) {
    // Group and direct conversations are served under different paths. The limit is already part
    // of the path, which is why the anchor can later be appended with an ampersand.
    const bool group = chat.value("chatType").toString() == QLatin1String("GROUP");
    const QString path = (group ? QStringLiteral("/api/group/messages/") : QStringLiteral("/api/chat/messages/")) +
                         chat.value("chatId").toString() + QStringLiteral("?limit=%1").arg(kPage);
    QJsonArray all;
    // Zero stands for no anchor yet, so the first request asks for the newest page.
    qint64 before = 0;
    for (int count = 0;; ++count) {
      const QJsonArray page =
          https().get(before ? path + QStringLiteral("&beforeMessageId=%1").arg(before) : path).data().toArray();
      // The checks in here are EXPECT and not ASSERT because a fatal assertion returns without a
      // value, which does not compile in a function that returns an array.
      EXPECT_LE(page.size(), kPage);
      // Strictly rising ids prove the order and also that no message comes twice within a page.
      for (qsizetype i = 1; i < page.size(); ++i) {
        EXPECT_LT(page[i - 1].toObject().value("messageId").toInteger(),
                  page[i].toObject().value("messageId").toInteger());
      }
      // The newest message of an older page must lie below the anchor. An answer that repeated the
      // anchor itself would fail here.
      if (!page.isEmpty() && before) {
        EXPECT_LT(page.last().toObject().value("messageId").toInteger(), before);
      }
      // Prepending from the back of the page keeps the order: page 3, 4 in front of 5, 6 puts in 4
      // and then 3, which gives 3, 4, 5, 6.
      for (qsizetype i = page.size() - 1; i >= 0; --i) all.prepend(page[i]);
      // Only a page that is not full ends the walk. With exactly 400 messages the third request
      // comes back empty and is counted as a page as well.
      if (page.size() < kPage) {
        if (pages) *pages = count + 1;
        return all;
      }
      // The oldest id of this page anchors the next request. An empty page has already returned
      // above, so first() has an element to read.
      before = page.first().toObject().value("messageId").toInteger();
    }
  }

  QJsonArray chats() { return https().get(QStringLiteral("/api/home/chats")).data().toArray(); }

  // Gives an empty object when no chat matches. A test further down relies on that to show that a
  // user has no chat yet.
  static QJsonObject chatWithId(const QJsonArray& list, const QString& chatId) {
    for (const QJsonValue& chat : list)
      if (chat.toObject().value("chatId").toString() == chatId) return chat.toObject();
    return {};
  }
  // The first chat with the title wins, so this suits only titles that are unique in the loaded
  // data.
  static QJsonObject chatTitled(const QJsonArray& list, const QString& title) {
    for (const QJsonValue& chat : list)
      if (chat.toObject().value("title").toString() == title) return chat.toObject();
    return {};
  }
};

TEST_F(DemoData, ChatListHoldsAboutThirtyChatsOfEveryLook) {
  signIn(backend().loadDemoData());
  const QJsonArray list = chats();
  ASSERT_TRUE(allHaveShape(list, kChatShape));
  EXPECT_EQ(list.size(), 30);

  int groups = 0;
  int withoutTime = 0;
  int unparsable = 0;
  int withPicture = 0;
  // A multiset keeps equal counts apart, so two chats with three unread messages each are still
  // two entries.
  std::multiset<int> unread;
  for (const QJsonValue& value : list) {
    const QJsonObject chat = value.toObject();
    // The comparison adds 0 or 1, as do the other counters of this loop.
    groups += chat.value("chatType").toString() == QLatin1String("GROUP");
    const QJsonValue time = chat.value("lastMessageTime");
    withoutTime += time.isNull();
    // Only texts are tried, so a chat without a time is counted above and not a second time here.
    unparsable += time.isString() && !QDateTime::fromString(time.toString(), Qt::ISODateWithMs).isValid();
    unread.insert(chat.value("unreadCount").toInt());
    withPicture += chat.value("image").isString();
  }
  EXPECT_EQ(groups, 8);
  EXPECT_EQ(withoutTime, 3) << "two chats never written in and a new group";
  EXPECT_EQ(unparsable, 1);
  EXPECT_EQ(unread.count(250), 1u);
  // upper_bound(0) steps over the chats with nothing unread: counts of 0, 0, 3 and 250 would leave
  // a distance of 2.
  EXPECT_GE(std::distance(unread.upper_bound(0), unread.end()), 8);
  EXPECT_GE(withPicture, 20);
  EXPECT_LE(withPicture, 26) << "some chats show initials";

  // A direct chat carries the id of the other user as its own, so the user's id finds the chat.
  const QJsonObject priya = chatWithId(list, state().users.findByMobile(fake::kLongChatMobile)->id);
  EXPECT_EQ(priya.value("unreadCount").toInt(), 3);
  EXPECT_EQ(http().get(pathOf(priya.value("image"))).body.left(4), QByteArrayLiteral("\x89PNG"));
  EXPECT_EQ(http().get(pathOf(priya.value("mainImage"))).contentType, QByteArrayLiteral("image/png"));
  // The list still gives an address for this picture and only the request for it fails, which is a
  // different case from a chat without one.
  EXPECT_EQ(http().get(pathOf(chatTitled(list, QStringLiteral("Omar Siddiqui")).value("image"))).status, 404)
      << "a picture that fails to load";
  EXPECT_EQ(chatTitled(list, QStringLiteral("Sneha Iyer")).value("lastMessage").toString(),
            QStringLiteral("This message was deleted"));
}

TEST_F(DemoData, LongChatPagesBackToItsFirstMessageThroughEveryKindOfMessage) {
  signIn(backend().loadDemoData());
  const fake::User& priya = *state().users.findByMobile(fake::kLongChatMobile);
  int pages = 0;
  const QJsonArray messages = allMessages(chatWithId(chats(), priya.id), &pages);
  ASSERT_TRUE(allHaveShape(messages, kMessageShape));
  ASSERT_GE(messages.size(), 1000);
  // With 1250 messages, six full pages and one of 50 make 7, and 1250 / 200 + 1 is 7. The formula
  // also holds for exact multiples, because the walk then ends on an empty page.
  EXPECT_EQ(pages, int(messages.size() / kPage + 1));

  int replies = 0, edited = 0, deleted = 0, links = 0, longTexts = 0, rightToLeft = 0, emoji = 0;
  // A later message with the same extension replaces the earlier one, so the newest file of each
  // kind is the one downloaded below.
  std::map<QString, QJsonObject> files;  // by extension
  std::set<QDate> days;
  for (const QJsonValue& value : messages) {
    const QJsonObject message = value.toObject();
    const QString text = message.value("messageText").toString();
    // The member holds a number only in replies, so its kind tells them apart without looking at
    // the id.
    replies += message.value("replyToMessageId").isDouble();
    edited += message.value("isModified").toBool();
    deleted += message.value("isDeleted").toBool();
    links += text.contains(QLatin1String("https://"));
    // Long means tall or wide: at least ten line breaks, or more than 500 UTF-16 units.
    longTexts += text.count(QLatin1Char('\n')) >= 10 || text.size() > 500;
    rightToLeft += isRightToLeft(text);
    emoji += hasEmoji(text);
    // The extension is what follows the last dot of the file name.
    if (message.value("filePath").isString())
      files[message.value("fileName").toString().section(QLatin1Char('.'), -1)] = message;
    // Days are counted in the machine's own zone, so a message near midnight may fall on a
    // different day elsewhere.
    days.insert(sentAt(message).toLocalTime().date());
  }
  EXPECT_GE(replies, 100);
  EXPECT_GE(edited, 10);
  EXPECT_GE(deleted, 10);
  EXPECT_GE(links, 20);
  EXPECT_GE(longTexts, 20);
  EXPECT_GE(rightToLeft, 20);
  EXPECT_GE(emoji, 50);
  EXPECT_GE(days.size(), 30u);

  // Real bytes at every file's address, of the size the message gives.
  const std::map<QString, QByteArray> signatures{{"png", "\x89PNG"},    {"jpg", "\xFF\xD8\xFF"}, {"pdf", "%PDF"},
                                                 {"zip", "PK\x03\x04"}, {"docx", "PK\x03\x04"},  {"xlsx", "PK\x03\x04"},
                                                 {"wav", "RIFF"},       {"txt", "Meeting"},      {"csv", "name,team"}};
  // The loop runs over the expected kinds, not over the files found, so a kind missing from the
  // chat fails. The docx and xlsx formats are zip containers and therefore share the signature of
  // zip.
  for (const auto& [extension, signature] : signatures) {
    // Has to stop the test here, since files[extension] would otherwise insert an empty message
    // and the checks below would report misleading failures.
    ASSERT_TRUE(files.contains(extension)) << extension.toStdString();
    const QJsonObject& message = files[extension];
    const WireReply file = http().get(message.value("filePath").toString());
    EXPECT_TRUE(file.body.startsWith(signature)) << extension.toStdString();
    EXPECT_EQ(file.body.size(), message.value("fileSize").toInteger()) << extension.toStdString();
    EXPECT_EQ(file.contentType, message.value("fileMimeType").toString().toLatin1());
  }

  // The day the clocks go forward in Central Europe has messages on both sides of the jump.
  const QTimeZone berlin("Europe/Berlin");
  const QDate change = fake::demoDaylightSavingDay(QDateTime::currentDateTimeUtc());
  int winterTime = 0;
  int summerTime = 0;
  for (const QJsonValue& value : messages) {
    // Berlin changes at 01:00 UTC: 00:59 UTC is 01:59 local at an offset of 3600 seconds, and one
    // minute later it is 03:00 local at 7200.
    const QDateTime local = sentAt(value.toObject()).toTimeZone(berlin);
    // The date is compared after the conversion, because a message of 23:30 UTC already belongs to
    // the next day in Berlin.
    if (local.date() != change) continue;
    winterTime += local.offsetFromUtc() == 3600;
    summerTime += local.offsetFromUtc() == 7200;
  }
  EXPECT_GE(winterTime, 3);
  EXPECT_GE(summerTime, 3);
}

TEST_F(DemoData, GroupChatHasSeveralSendersReplyingToEachOther) {
  signIn(backend().loadDemoData());
  const QJsonArray messages = allMessages(chatTitled(chats(), QStringLiteral("Project Falcon")));
  ASSERT_TRUE(allHaveShape(messages, kMessageShape));
  std::set<QString> senders;
  // Filled while the loop runs. This works because allMessages returns the oldest first, so the
  // message a reply points to has been recorded before the reply is reached.
  std::map<qint64, QString> senderOf;
  int crossReplies = 0;
  int files = 0;
  for (const QJsonValue& value : messages) {
    const QJsonObject message = value.toObject();
    const QString sender = message.value("senderId").toString();
    senders.insert(sender);
    senderOf[message.value("messageId").toInteger()] = sender;
    // Counts only replies to somebody else; answering one's own message does not show that the
    // members talk to each other.
    if (message.value("replyToMessageId").isDouble())
      crossReplies += senderOf[message.value("replyToMessageId").toInteger()] != sender;
    files += message.value("filePath").isString();
    EXPECT_FALSE(message.value("userFullName").toString().isEmpty());
  }
  EXPECT_GE(messages.size(), kPage + 1) << "more than one page";
  EXPECT_EQ(senders.size(), 6u);
  EXPECT_GE(crossReplies, 10);
  EXPECT_GE(files, 10);
}

TEST_F(DemoData, UsersAreFoundByNameAndByNumberAndAccountsAreSaved) {
  signIn(backend().loadDemoData());
  // None of the first names expected below contains the query, so the search has to match another
  // part of the name. Further hits are allowed.
  const QJsonArray byName =
      https().get(QStringLiteral("/api/user/search-advanced?query=rao&limit=20")).data().toArray();
  ASSERT_TRUE(allHaveShape(byName, kSearchHitShape));
  QStringList names;
  for (const QJsonValue& hit : byName) names.append(hit.toObject().value("firstName").toString());
  for (const char* name : {"Nikhil", "Neha", "Rahul", "Suresh"})
    EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
  const QJsonArray byNumber =
      https().get(QStringLiteral("/api/user/search-advanced?query=9812345604&limit=1")).data().toArray();
  ASSERT_EQ(byNumber.size(), 1);
  EXPECT_EQ(byNumber[0].toObject().value("firstName").toString(), QStringLiteral("Karan"));
  // The lookup comes back empty when the user found has no conversation with the signed-in one.
  EXPECT_TRUE(chatWithId(chats(), byNumber[0].toObject().value("userId").toString()).isEmpty())
      << "a user to start a new chat with";

  EXPECT_EQ(https().get(QStringLiteral("/api/account/getapplications")).data().toArray().size(), 3);
  const QJsonArray accounts = https().get(QStringLiteral("/api/account/getsavedaccounts")).data().toArray();
  ASSERT_TRUE(allHaveShape(accounts, kSavedAccountShape));
  EXPECT_EQ(accounts.size(), 2);
  // This computer, the phone twice (one device, two sessions), the browser, and two idle devices.
  const QJsonArray devices = https().get(QStringLiteral("/api/device/list")).data().toArray();
  EXPECT_EQ(devices.size(), 6);
  QStringList deviceIds;
  int inactive = 0;
  // A device without the isActive member would count as inactive too, since toBool() falls back to
  // false.
  for (const QJsonValue& device : devices) {
    deviceIds.append(device.toObject().value("deviceId").toString());
    if (!device.toObject().value("isActive").toBool()) ++inactive;
  }
  // The same device id appears once for each session, so the list must not merge entries by
  // device.
  EXPECT_EQ(deviceIds.count(QStringLiteral("pixel-8-a91f")), 2);
  EXPECT_EQ(inactive, 2);
}

// Nobody is signed in by this test before the picture is requested.
TEST_F(DemoData, TheConversationWallpaperIsAPictureAtItsFixedAddress) {
  backend().loadDemoData();
  const WireReply wallpaper = https().get(QString::fromLatin1(fake::kWallpaperPath));
  EXPECT_EQ(wallpaper.status, 200);
  const QImage picture = QImage::fromData(wallpaper.body);
  // An undecodable body gives a null image, and there would be no pixels to read below.
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 400);
  bool strokes = false;
  bool ground = false;
  // Every second pixel in both directions is enough to find the pattern and costs a quarter of the
  // reads.
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) {
      // Greys from 128 to 200 count as neither stroke nor ground, so a picture of one flat colour,
      // or one with weak contrast, cannot pass.
      const int grey = qGray(picture.pixel(x, y));
      strokes = strokes || grey < 128;
      ground = ground || grey > 200;
    }
  EXPECT_TRUE(strokes && ground) << "a pattern on a light ground";
}

TEST_F(DemoData, SameClockGivesTheSameData) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Fills a state and flattens its direct chats into one array: each chat's JSON followed by its
  // messages. Group chats are not part of the comparison.
  const auto conversationsOf = [&](fake::BackendState& other) {
    // The clock is fixed before the data is loaded. With a running clock, times would differ
    // between the two loads.
    other.timeSource = [now] { return now; };
    const QString demo = fake::loadDemoData(other);
    QJsonArray all;
    for (const fake::Conversation* conversation : other.messages.directsOf(demo)) {
      all.append(fake::directChatJson(*conversation, demo, other));
      for (const fake::Message& message : conversation->page(5000, 0))
        all.append(fake::messageJson(message, *conversation, other));
    }
    return all;
  };
  fake::BackendState first;
  fake::BackendState second;
  const QJsonArray a = conversationsOf(first);
  // Without a lower bound, two empty arrays would be equal and the test would pass with no data at
  // all.
  EXPECT_GT(a.size(), 1500);
  // Array equality covers order and every value, so ids and times must repeat as well as texts.
  EXPECT_EQ(a, conversationsOf(second));
}

TEST_F(DemoData, ScaleSetHasAThousandChatsAndOneOfTenThousandMessages) {
  const fake::ScaleSet set = backend().loadScaleSet();
  signIn(set.ownerId);
  const QJsonArray list = chats();
  ASSERT_TRUE(allHaveShape(list, kChatShape));
  ASSERT_EQ(list.size(), fake::kScaleSetChats);
  EXPECT_EQ(list[0].toObject().value("chatId").toString(), set.longChatId) << "the long chat is the newest";
  EXPECT_EQ(http().get(pathOf(list[1].toObject().value("image"))).body.left(4), QByteArrayLiteral("\x89PNG"));

  // Ten thousand messages take 51 requests: 50 full pages and an empty one that ends the walk.
  const QJsonArray messages = allMessages(list[0].toObject());
  ASSERT_EQ(messages.size(), fake::kScaleSetMessages);
  int replies = 0, files = 0, links = 0, emoji = 0, rightToLeft = 0;
  for (const QJsonValue& value : messages) {
    const QJsonObject message = value.toObject();
    const QString text = message.value("messageText").toString();
    replies += message.value("replyToMessageId").isDouble();
    files += message.value("filePath").isString();
    links += text.contains(QLatin1String("http"));
    emoji += hasEmoji(text);
    rightToLeft += isRightToLeft(text);
  }
  // Multiplying first matters in whole numbers: 10000 * 3 / 10 is 3000, while 3 / 10 alone would
  // be 0. Replies and files are exact shares, the text features below are lower bounds.
  EXPECT_EQ(replies, fake::kScaleSetMessages * 3 / 10);
  EXPECT_EQ(files, fake::kScaleSetMessages / 10);
  EXPECT_GE(links, fake::kScaleSetMessages / 20);
  EXPECT_GE(emoji, fake::kScaleSetMessages / 20);
  EXPECT_GE(rightToLeft, fake::kScaleSetMessages / 20);
}

TEST_F(DemoData, ScaleDataServesTenThousandChatsOfAHundredThousandMessages) {
  const QString owner = backend().loadScaleData(10000, 100000);
  signIn(owner);
  const QJsonArray list = chats();
  ASSERT_EQ(list.size(), 10000);
  EXPECT_TRUE(hasShape(list[0].toObject(), kChatShape));
  EXPECT_EQ(list[0].toObject().value("unreadCount").toInt(), 0);
  EXPECT_EQ(list[1].toObject().value("unreadCount").toInt(), 1);

  const QString path = QStringLiteral("/api/chat/messages/") + list[0].toObject().value("chatId").toString();
  const QJsonArray newest = https().get(path + QStringLiteral("?limit=200")).data().toArray();
  ASSERT_TRUE(allHaveShape(newest, kMessageShape));
  ASSERT_EQ(newest.size(), 200);
  const qint64 last = newest.last().toObject().value("messageId").toInteger();
  const qint64 first = newest.first().toObject().value("messageId").toInteger();
  // Two hundred messages spanning 199 ids leave no gaps. The arithmetic of the next request
  // depends on that.
  EXPECT_EQ(last - first, 199);
  // If the first id is F, the last is F + 99999 and the anchor becomes F + 9, so the ids F to F +
  // 8 remain.
  const QJsonArray deep =
      https().get(path + QStringLiteral("?limit=200&beforeMessageId=%1").arg(last - 99990)).data().toArray();
  EXPECT_EQ(deep.size(), 9);  // the first nine messages of the chat

  // The expected status follows from the sender of the newest message: the owner may edit it,
  // anybody else's message is refused with 403.
  EXPECT_EQ(
      https().post(QStringLiteral("/api/message/update-groupmessage/%1").arg(last), QByteArrayLiteral("\"x\"")).status,
      newest.last().toObject().value("senderId").toString() == owner ? 200 : 403);
  // When the newest message is not the owner's, the one before it is taken, which relies on the
  // two sides not writing twice in a row at the end of the chat.
  const qint64 mine = newest.last().toObject().value("senderId").toString() == owner ? last : last - 1;
  EXPECT_EQ(
      https().post(QStringLiteral("/api/message/deleteusermessage?messageid=%1").arg(mine)).json().value("status"),
      QJsonValue(true));
  // Two messages are enough to include the deleted one, whichever of the two it was. It stays in
  // the conversation and is only marked as deleted.
  const QJsonArray again = https().get(path + QStringLiteral("?limit=2")).data().toArray();
  EXPECT_TRUE((again[0].toObject().value("messageId").toInteger() == mine ? again[0] : again[1])
                  .toObject()
                  .value("isDeleted")
                  .toBool());
}
}  // namespace
