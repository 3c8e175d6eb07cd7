/*
 * Checks how a chat entry is read from loosely shaped JSON, written back and copied with changes.
 * Reading tries a primary key, then alternative ones, then a default, and turns values of other
 * kinds into text where it can, so odd input gives a usable chat instead of an exception. Message
 * text is tidied both on reading and in copyWith, and times given as epoch milliseconds become UTC
 * text.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>

#include "support/qt_printers.h"
#include "records/chat_model.h"
#include "records/chat_type.h"

namespace {

// Text that does not parse gives an empty object, so a typo in a test's JSON shows up as a chat
// full of defaults, not as a parse error.
chatModel readChat(const QByteArray& json) { return chatModel::fromJson(QJsonDocument::fromJson(json).object()); }

}  // namespace

// The input lists its members in another order than the output, which shows that writing follows
// the record and not the source.
TEST(ChatModel, ReadsThePrimaryKeysAndWritesThemInMemberOrder) {
  const chatModel chat = readChat(R"({"mainImage": "/m.png", "image": "/i.png", "chatType": "GROUP", "unreadCount": 4,
                                  "lastMessageTime": "2024-05-01T10:00:00", "lastMessage": "hi", "title": "Team",
                                  "chatId": "g1"})");
  EXPECT_EQ(chat, (chatModel{.chatId = "g1",
                             .title = "Team",
                             .lastMessage = "hi",
                             .lastMessageTime = "2024-05-01T10:00:00",
                             .unreadCount = 4,
                             .chatType = "GROUP",
                             .image = "/i.png",
                             .mainImage = "/m.png"}));
  EXPECT_EQ(chat.toJson().toJsonBytes(),
            R"({"chatId":"g1","title":"Team","lastMessage":"hi","lastMessageTime":"2024-05-01T10:00:00",)"
            R"("unreadCount":4,"chatType":"GROUP","image":"/i.png","mainImage":"/m.png"})");
  // A chat built in code has no defaults: its members are written as null. The defaults belong to
  // fromJson.
  EXPECT_EQ(chatModel{}.toJson().toJsonBytes(),
            R"({"chatId":null,"title":null,"lastMessage":null,"lastMessageTime":null,"unreadCount":null,)"
            R"("chatType":null,"image":null,"mainImage":null})");
}

TEST(ChatModel, FallsBackToAlternativeKeysAndDefaults) {
  const chatModel empty = readChat("{}");
  // Four members get a default; the id, the time and both images stay empty.
  EXPECT_EQ(empty,
            (chatModel{.title = "Unknown", .lastMessage = "No messages yet", .unreadCount = 0, .chatType = "USER"}));

  // A null primary key counts as missing, so title falls back to name and lastMessage to
  // lastMessageText, which wins over message. In the raw string the doubled backslashes decode to
  // a literal backslash and letter, not to line breaks; the sequence \r\n becomes one space and \n
  // another, giving "a b c".
  const chatModel other = readChat(R"({"name": "Ann", "lastMessageText": "a\\r\\nb\\nc", "message": "unused",
                                   "lastMessageAt": "t", "profileImage": "/p", "groupImage": "/g", "type": "GROUP",
                                   "title": null, "lastMessage": null})");
  EXPECT_EQ(other, (chatModel{.title = "Ann",
                              .lastMessage = "a b c",
                              .lastMessageTime = "t",
                              .unreadCount = 0,
                              .chatType = "GROUP",
                              .image = "/p",
                              .mainImage = "/g"}));

  // Here the JSON escape decodes to a real line break, and that one is kept.
  EXPECT_EQ(readChat(R"({"message": "real\nbreak"})").lastMessage, "real\nbreak");
}

TEST(ChatModel, TakesAnyKindOfValueByItsTextForm) {
  // Whole numbers keep plain digits, with no exponent for 1000000, and arrays and objects become
  // compact JSON text.
  const chatModel chat = readChat(R"({"chatId": 1000000, "title": 12.5, "lastMessage": true, "image": [1, "a"],
                                  "chatType": {"k": null}})");
  EXPECT_EQ(chat.chatId, "1000000");
  EXPECT_EQ(chat.title, "12.5");
  EXPECT_EQ(chat.lastMessage, "true");
  EXPECT_EQ(chat.image, R"([1,"a"])");
  EXPECT_EQ(chat.chatType, R"({"k":null})");
  // 2^53 + 1 again: the last digit survives only if the number never passes through a double.
  EXPECT_EQ(readChat(R"({"chatId": 9007199254740993})").chatId, "9007199254740993");
}

// Text that is no number gives no count at all, while a fraction, a bool, null or a missing member
// gives 0.
TEST(ChatModel, ReadsUnreadCountsFromIntegersAndDecimalText) {
  struct Case {
    const char* json;
    std::optional<qint64> count;
  };
  for (const Case& c : {Case{R"({"unreadCount": 2})", 2}, Case{R"({"unreadCount": "3"})", 3},
                        Case{R"({"unreadCount": 2.5})", 0}, Case{R"({"unreadCount": "many"})", std::nullopt},
                        Case{R"({"unreadCount": true})", 0}, Case{R"({"unreadCount": null})", 0}, Case{"{}", 0}})
    EXPECT_EQ(readChat(c.json).unreadCount, c.count) << c.json;
}

TEST(ChatModel, WritesEpochMillisecondsAsUtcWithZone) {
  struct Case {
    const char* json;
    std::optional<QString> time;
  };
  // Zero is a real time, the epoch, and not a missing value. An object gives its date member in
  // text form, or nothing without one; a fraction or a bool gives no time, and other text passes
  // through unchanged.
  for (const Case& c :
       {Case{R"({"lastMessageTime": 1700000000123})", "2023-11-14T22:13:20.123Z"},
        Case{R"({"lastMessageTime": null, "lastMessageAt": 0})", "1970-01-01T00:00:00.000Z"},
        Case{R"({"lastMessageTime": "as sent"})", "as sent"},
        Case{R"({"lastMessageTime": {"date": "2024-01-02 03:04:05.000000"}})", "2024-01-02 03:04:05.000000"},
        Case{R"({"lastMessageTime": {"date": 5}})", "5"},
        Case{R"({"lastMessageTime": {"timezone": "UTC"}})", std::nullopt},
        Case{R"({"lastMessageTime": 1.5})", std::nullopt}, Case{R"({"lastMessageTime": false})", std::nullopt},
        Case{"{}", std::nullopt}})
    EXPECT_EQ(readChat(c.json).lastMessageTime, c.time) << c.json;

  // Whatever the local zone, the text names the same instant for every reader.
  const QString text = *readChat(R"({"lastMessageTime": 1700000000123})").lastMessageTime;
  // The trailing Z makes this hold: without it Qt would parse the text as local time, and the
  // result would shift with the machine's zone.
  EXPECT_EQ(QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch(), 1700000000123);
}

TEST(ChatModel, CopyWithChangesOnlyWhatIsGiven) {
  const chatModel chat{.chatId = "5",
                       .title = "Ann",
                       .lastMessage = "old",
                       .lastMessageTime = "t0",
                       .unreadCount = 1,
                       .chatType = "USER",
                       .image = "/i",
                       .mainImage = "/m"};

  chatModel expected = chat;
  expected.unreadCount = 0;
  // An unread count of 0 is a given value, so it must replace the 1 rather than be taken for "not
  // given".
  EXPECT_EQ(chat.copyWith({.unreadCount = 0}), expected);

  // The escaped line break written as text becomes a single space, as it does when reading from
  // JSON.
  const chatModel changed = chat.copyWith({.lastMessage = "a\\r\\nb", .lastMessageTime = "t1", .title = "Bo"});
  EXPECT_EQ(changed, (chatModel{.chatId = "5",
                                .title = "Bo",
                                .lastMessage = "a b",
                                .lastMessageTime = "t1",
                                .unreadCount = 1,
                                .chatType = "USER",
                                .image = "/i",
                                .mainImage = "/m"}));
}

// These forms carry the type's name, so they differ from the bare "USER" and "GROUP" found in a
// chat's chatType.
TEST(ChatType, TextForms) {
  EXPECT_EQ(toString(ChatType::USER), "ChatType.USER");
  EXPECT_EQ(toString(ChatType::GROUP), "ChatType.GROUP");
}
