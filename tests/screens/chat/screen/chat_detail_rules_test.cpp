// The conversation's rules without widgets.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "chat/chat_detail_rules.h"
#include "support/failure.h"

namespace rules = chat_detail_rules;

namespace {

// Builds a message as if the service had sent it: isLocalCopy keeps its default, which is why
// oldestId accepts these as anchors. A missing text (nullopt) and a null QString are different
// inputs, and the copy test uses both.
MessagePtr message(qint64 id, std::optional<QString> text, bool deleted = false) {
  return std::make_shared<messageModel>(
      messageModel{.messageId = id, .storedMessageText = std::move(text), .isDeleted = deleted});
}

TEST(ChatDetailRules, ATokenFailureIsToldByItsWordsInAnyCase) {
  // The words decide, in any mix of case: "TOKEN" and "Token" both match. A number alone does not
  // make a token failure, since 401 counts and 404 does not.
  struct Case {
    const char* text;
    bool expired;
  } cases[] = {{"TOKEN has expired", true}, {"Unauthorized", true},   {"Session expired", true}, {"HTTP 401", true},
               {"Invalid Token", true},     {"404 not found", false}, {"Server error", false},   {"", false}};
  for (const Case& c : cases) EXPECT_EQ(rules::isTokenExpiredError(QString::fromUtf8(c.text)), c.expired) << c.text;
}

TEST(ChatDetailRules, TextSizesGrowOnDesktopAndLargeScreens) {
  // The limits belong to the smaller size: a base of 10 stays 10 up to 768, becomes 11 from 769 to
  // 1024, and 12 from 1025 on.
  EXPECT_DOUBLE_EQ(rules::responsiveTextSize(10, 768), 10);
  EXPECT_DOUBLE_EQ(rules::responsiveTextSize(10, 769), 11);
  EXPECT_DOUBLE_EQ(rules::responsiveTextSize(10, 1024), 11);
  EXPECT_DOUBLE_EQ(rules::responsiveTextSize(10, 1025), 12);
}

TEST(ChatDetailRules, CopyTakesSelectedTextsInListOrderLeavingOutEmptyAndDeletedOnes) {
  // The stored text "a\\nb" holds a backslash and an n as two characters; the copy turns them into
  // a real line break.
  const MessageList list = {message(1, QStringLiteral("first")), message(2, QStringLiteral("a\\nb")),
                            message(3, QString()), message(4, QStringLiteral("gone"), true), message(5, std::nullopt)};
  // "2" was selected before "1", yet "first" comes out first: the list gives the order. 3 and 5
  // have no text and 4 is deleted, so one selection covers each reason to leave a message out.
  EXPECT_EQ(rules::copyTexts(list, {"2", "1", "3", "4", "5"}), (QStringList{"first", "a\nb"}));
  EXPECT_TRUE(rules::copyTexts(list, {"3", "4"}).isEmpty());
}

TEST(ChatDetailRules, DeleteCandidatesKeepTheOrderOfSelectionAndSkipDeletedOnes) {
  const MessageList list = {message(1, QStringLiteral("a")), message(2, QStringLiteral("b"), true),
                            message(3, QStringLiteral("c"))};
  // Here the selection gives the order, unlike in copyTexts: 3 comes before 1. 2 is left out as
  // deleted, while 9 stays although the list does not hold it, because only a message known to be
  // deleted is skipped.
  EXPECT_EQ(rules::deleteCandidates(list, {"3", "2", "1", "9"}), (QList<qint64>{3, 1, 9}));
}

TEST(ChatDetailRules, TheLocalCopyOfAReplyQuotesItsTarget) {
  const messageModel target{.messageId = 5,
                            .storedMessageText = QStringLiteral("line\\none"),
                            .messageType = QStringLiteral("TEXT"),
                            .fileName = std::nullopt,
                            .filePath = QStringLiteral("/f/x.pdf"),
                            .userFullName = QStringLiteral("Meera")};
  // The target is handed over by address, so it has to outlive this call. The names of the sender
  // and the picture are left out on purpose to reach the fallback checked below.
  const messageModel copy = rules::localCopy({.temporaryId = 99,
                                              .text = QStringLiteral("ok"),
                                              .currentUserId = QStringLiteral("u1"),
                                              .chatId = QStringLiteral("g1"),
                                              .chatType = ChatType::GROUP,
                                              .sentTime = QStringLiteral("2026-01-01T00:00:00.000Z"),
                                              .userFullName = std::nullopt,
                                              .profileImage = std::nullopt,
                                              .replyingTo = &target});
  EXPECT_EQ(copy.messageId, 99);
  // For a group the chat's id goes into both receiverId and groupId.
  EXPECT_EQ(copy.receiverId, QStringLiteral("g1"));
  EXPECT_EQ(copy.groupId, QStringLiteral("g1"));
  // Without a full name the local copy is signed "You".
  EXPECT_EQ(copy.userFullName, QStringLiteral("You"));
  EXPECT_EQ(copy.replyToMessageId, 5);
  // The quote has its stored backslash and n turned into a line break, as copied texts do.
  EXPECT_EQ(copy.replyToMessageText, QStringLiteral("line\none"));
  EXPECT_EQ(copy.replyToFilePath, QStringLiteral("/f/x.pdf"));
  EXPECT_EQ(copy.replyToSenderName, QStringLiteral("Meera"));
  EXPECT_TRUE(copy.isLocalCopy);
}

// The older page is asked for before the oldest message the service gave.
TEST(ChatDetailRules, TheAnchorOfAnOlderPageIsTheOldestMessageFromTheService) {
  // Goes through localCopy itself rather than setting the flag by hand, so the test also covers
  // that such copies are recognised as local.
  auto local = [](qint64 temporaryId) {
    messageModel copy = rules::localCopy({.temporaryId = temporaryId,
                                          .text = QStringLiteral("sent here"),
                                          .currentUserId = QStringLiteral("u1"),
                                          .chatId = QStringLiteral("u2"),
                                          .sentTime = QStringLiteral("2026-01-01T00:00:00.000Z"),
                                          .userFullName = std::nullopt,
                                          .profileImage = std::nullopt});
    return std::make_shared<messageModel>(copy);
  };
  const MessagePtr withoutId = std::make_shared<messageModel>();
  EXPECT_EQ(rules::oldestId({}), std::nullopt);
  // A temporary id was made on this side and means nothing to the service, so a list of local
  // copies alone has no anchor.
  EXPECT_EQ(rules::oldestId({local(1'767'000'000'000)}), std::nullopt);
  EXPECT_EQ(rules::oldestId({local(1'767'000'000'000), local(1'767'000'000'001)}), std::nullopt);
  // The message without an id and the local copy are both passed over, and the anchor is 42.
  EXPECT_EQ(rules::oldestId({withoutId, local(1'767'000'000'000), message(42, QStringLiteral("a"))}), 42);
  EXPECT_EQ(rules::oldestId({message(7, QStringLiteral("a")), local(1'767'000'000'000)}), 7);
}

TEST(ChatDetailRules, APageAnswerWithoutATrueSuccessIsARefusal) {
  // A false, a missing and a null "success" are all refusals, even with an empty list beside them.
  // Reading such an answer as an empty page would pass a refusal off as a conversation without
  // messages.
  const QJsonValue refusals[] = {QJsonObject{{"success", false}, {"message", "busy"}},
                                 QJsonObject{{"success", false}, {"data", QJsonArray{}}}, QJsonObject{},
                                 QJsonObject{{"success", QJsonValue::Null}, {"data", QJsonArray{}}}};
  for (const QJsonValue& answer : refusals) EXPECT_THROW(rules::readPage(answer), MessageException);
  // With a true "success" a missing or null "data" is no error: it is a page without messages.
  EXPECT_TRUE(rules::readPage(QJsonObject{{"success", true}}).isEmpty());
  EXPECT_TRUE(rules::readPage(QJsonObject{{"success", true}, {"data", QJsonValue::Null}}).isEmpty());
  const QJsonArray one{QJsonObject{{"messageId", 3}, {"messageText", "hi"}}};
  const MessageList page = rules::readPage(QJsonObject{{"success", true}, {"data", one}});
  ASSERT_EQ(page.size(), 1);
  EXPECT_EQ(page.front()->messageId, 3);
  // Messages read from a page are not local copies, so oldestId can use them as anchors.
  EXPECT_FALSE(page.front()->isLocalCopy);
}

}  // namespace
