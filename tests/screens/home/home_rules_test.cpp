// The home screen's rules without widgets: the width rule, reading answers,
// and which login addresses may reach the browser.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "home/home_rules.h"
#include "support/failure.h"

namespace {

// Text that holds an array gives an array value. Any other text, also one that fails to parse,
// gives an object value, because document.object() is empty when the document holds no object. A
// typing slip in one of the raw strings below therefore reaches the rule as {} and does not fail
// here.
QJsonValue json(const char* text) {
  const QJsonDocument document = QJsonDocument::fromJson(text);
  return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

}  // namespace

// From 600 up the second argument comes back unchanged. Below that the third is scaled by width /
// 375, so 375 gives exactly 13, while 599 with 22 gives 22 * 599 / 375, about 35.1. The size thus
// drops to the fixed 22 on reaching 600.
TEST(HomeRules, SizesAreFixedFrom600AndScaleWithTheWidthBelow) {
  EXPECT_DOUBLE_EQ(home_rules::sized(600, 16, 13), 16);
  EXPECT_DOUBLE_EQ(home_rules::sized(1600, 16, 13), 16);
  EXPECT_DOUBLE_EQ(home_rules::sized(375, 16, 13), 13);
  EXPECT_DOUBLE_EQ(home_rules::sized(599, 22, 22), 22 * 599 / 375.0);
  EXPECT_FALSE(home_rules::isWide(599));
  EXPECT_TRUE(home_rules::isWide(600));
}

TEST(HomeRules, ChatListAnswersAreReadOrRefusedAsAWhole) {
  // Refusal is an empty result, not an exception. A "success" that is the string "true" counts as
  // refused, and so does a bare array with no envelope around it.
  EXPECT_FALSE(home_rules::chatsFrom(json(R"({"success":false,"data":[{"chatId":"a"}]})")));
  EXPECT_FALSE(home_rules::chatsFrom(json(R"({"success":"true","data":[]})")));
  EXPECT_FALSE(home_rules::chatsFrom(json(R"([{"chatId":"a"}])")));
  // A missing or null "data" is a successful answer with no chats. The arrow needs a result that
  // holds a value, which sets these two apart from the refusals above.
  EXPECT_EQ(home_rules::chatsFrom(json(R"({"success":true})"))->size(), 0);
  EXPECT_EQ(home_rules::chatsFrom(json(R"({"success":true,"data":null})"))->size(), 0);
  // A number as chatId does not spoil the list: both entries are kept.
  EXPECT_EQ(home_rules::chatsFrom(json(R"({"success":true,"data":[{"chatId":"a"},{"chatId":7}]})"))->size(), 2);
  // A successful answer of the wrong shape throws instead. One bad element is enough, and the good
  // chat before it is not returned.
  EXPECT_THROW(home_rules::chatsFrom(json(R"({"success":true,"data":"a"})")), JsonTypeError);
  EXPECT_THROW(home_rules::chatsFrom(json(R"({"success":true,"data":[{"chatId":"a"},"b"]})")), JsonTypeError);
}

// A refused list says the service's words, cleaned; nothing unreadable.
TEST(HomeRules, ARefusedListTellsTheServicesCleanedWordsOrAPlainText) {
  const QString plain = QStringLiteral("Could not load your chats. Please try again.");
  // The first raw string ends with the quote that opens the message and the last begins with the
  // one that closes it, so this is valid JSON and its 5000 letters are the reason for the plain
  // text.
  const QByteArray huge = R"({"success":false,"message":")" + QByteArray(5000, 'x') + R"("})";
  const struct {
    QByteArray answer;
    QString shown;
  } cases[] = {
      {R"({"success":false,"message":"Maintenance until noon"})", QStringLiteral("Maintenance until noon")},
      {R"({"success":false,"errors":["Account suspended"],"message":"Refused"})", QStringLiteral("Account suspended")},
      {R"({"success":false})", plain},
      {R"({"success":false,"message":"  "})", plain},
      {R"({"success":false,"message":"<html><body><h1>502 Bad Gateway</h1></body></html>"})", plain},
      {huge, plain},
      {"[1]", plain},
  };
  // The second case carries both "errors" and "message" and shows that the errors win.
  for (const auto& c : cases) {
    const QJsonDocument document = QJsonDocument::fromJson(c.answer);
    const QJsonValue answer = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // The answer is cut to 80 bytes in the failure text, so the huge case stays readable.
    EXPECT_EQ(home_rules::refusedLoadText(answer), c.shown) << c.answer.left(80).constData();
  }
}

TEST(HomeRules, OnlyTheOpenChatOfItsOwnKindShowsTheHubsUnreadCount) {
  // The first chat has no type and must still match the USER key. The last has no id, so no key
  // may match it.
  const QList<chatModel> chats{{.chatId = "7", .unreadCount = 1},
                               {.chatId = "7", .unreadCount = 2, .chatType = "GROUP"},
                               {.chatId = "8", .unreadCount = 3},
                               {.unreadCount = 4}};
  const auto unreadWith = [&](std::optional<ChatKey> open) {
    QList<qint64> unread;
    // The hub's count is 9, a value none of the chats has, and a missing count would show as -1.
    for (const chatModel& chat : home_rules::withActiveUnread(chats, open, 9))
      unread.append(chat.unreadCount.value_or(-1));
    return unread;
  };
  EXPECT_EQ(unreadWith(ChatKey{ChatType::USER, "7"}), (QList<qint64>{9, 2, 3, 4}));
  EXPECT_EQ(unreadWith(ChatKey{ChatType::GROUP, "7"}), (QList<qint64>{1, 9, 3, 4}));
  EXPECT_EQ(unreadWith(std::nullopt), (QList<qint64>{1, 2, 3, 4}));
}

TEST(HomeRules, TheNumberLookupTakesTheFirstHitsIdAndName) {
  const auto found = home_rules::lookupFrom(
      json(R"({"success":true,"data":[{"userId":"u1","firstName":" Meera ","lastName":null}]})").toObject());
  // The name is trimmed and a null last name adds nothing, not even a space.
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.userId, QStringLiteral("u1"));
  EXPECT_EQ(found.name, QStringLiteral("Meera"));
  EXPECT_FALSE(home_rules::lookupFrom(json(R"({"success":true,"data":[]})").toObject()).found);
  EXPECT_FALSE(home_rules::lookupFrom(json(R"({"success":false,"data":[{"userId":"u1"}]})").toObject()).found);
  const auto withoutId = home_rules::lookupFrom(json(R"({"success":true,"data":[{"firstName":"A"}]})").toObject());
  // A hit without an id still counts as found, so callers have to check userId separately.
  EXPECT_TRUE(withoutId.found);
  EXPECT_FALSE(withoutId.userId);
  // Unlike the chatId of a listed chat, a userId that is a number is an error.
  EXPECT_THROW(home_rules::lookupFrom(json(R"({"success":true,"data":[{"userId":5}]})").toObject()), JsonTypeError);
}
