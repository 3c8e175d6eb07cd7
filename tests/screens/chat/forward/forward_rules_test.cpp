// The rules of forwarding that need no request: the type, name and text of a
// copy, the bodies in their key order, the chats offered and the summary.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "api/forward_file_request.h"
#include "api/forward_text_request.h"
#include "chat/forward/forward_rules.h"
#include "chat/forward/forward_target.h"

namespace {

// One message and the type its copy must carry. Members a row does not name keep their defaults,
// so a row can tell a missing type from an empty one.
struct TypeCase {
  const char* what;
  messageModel message;
  const char* expected;
};

// Each row runs as its own test, named for example Kinds/CopyType.IsLowerCaseByKind/pdf_document.
class CopyType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(CopyType, IsLowerCaseByKind) {
  EXPECT_EQ(forward_rules::messageType(GetParam().message), QString::fromUtf8(GetParam().expected));
}

// The file name can decide against the stored type: a DOCUMENT called Report.PDF is "pdf" whatever
// the case of its ending, and one called b.jpg is "image". An IMAGE stays "image" even as a.bin. A
// missing type and an empty one both end as "file" for data.csv.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CopyType,
    ::testing::Values(
        TypeCase{"pdf_document",
                 {.messageType = QStringLiteral("DOCUMENT"), .fileName = QStringLiteral("Report.PDF")},
                 "pdf"},
        TypeCase{"word_document",
                 {.messageType = QStringLiteral("DOCUMENT"), .fileName = QStringLiteral("notes.docx")},
                 "file"},
        TypeCase{
            "picture_by_type", {.messageType = QStringLiteral("IMAGE"), .fileName = QStringLiteral("a.bin")}, "image"},
        TypeCase{"picture_by_name",
                 {.messageType = QStringLiteral("DOCUMENT"), .fileName = QStringLiteral("b.jpg")},
                 "image"},
        TypeCase{"audio", {.messageType = QStringLiteral("AUDIO"), .fileName = QStringLiteral("voice.m4a")}, "audio"},
        TypeCase{"video", {.messageType = QStringLiteral("VIDEO"), .fileName = QStringLiteral("clip.mp4")}, "video"},
        TypeCase{"no_type", {.fileName = QStringLiteral("data.csv")}, "file"},
        TypeCase{"empty_type", {.messageType = QString(), .fileName = QStringLiteral("data.csv")}, "file"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CopyFileName, IsTheLastComponentOrAStampedName) {
  // The time is passed in, so the stamped name is known beforehand: forward_1700000000123.tmp.
  const qint64 now = 1'700'000'000'123;
  // Both slashes and backslashes separate components, and only the last one is kept. The stamped
  // name steps in where that leaves nothing usable: after the slash of "folder/", for "..", and
  // for an empty or missing name.
  const std::vector<std::pair<std::optional<QString>, QString>> cases{
      {QStringLiteral("report.pdf"), QStringLiteral("report.pdf")},
      {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
      {QStringLiteral("C:\\Users\\x\\plan.xlsx"), QStringLiteral("plan.xlsx")},
      {QStringLiteral("folder/"), QStringLiteral("forward_1700000000123.tmp")},
      {QStringLiteral(".."), QStringLiteral("forward_1700000000123.tmp")},
      {QString(), QStringLiteral("forward_1700000000123.tmp")},
      {std::nullopt, QStringLiteral("forward_1700000000123.tmp")},
  };
  // A missing name is printed as (none) on failure, since an empty optional has no text to show.
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(forward_rules::fileName(messageModel{.fileName = name}, now), expected)
        << name.value_or(QStringLiteral("(none)")).toStdString();
}

TEST(CopyText, CarriesTheCaptionAfterABlankLine) {
  // The doubled backslash puts two characters into the stored text, which the copy turns into one
  // line break.
  const messageModel text{.storedMessageText = QStringLiteral("Line one\\nLine two")};
  EXPECT_EQ(forward_rules::textMessageText(text, {}), QStringLiteral("Line one\nLine two"));
  EXPECT_EQ(forward_rules::textMessageText(text, QStringLiteral("FYI")), QStringLiteral("Line one\nLine two\n\nFYI"));
  // The blank line belongs to the caption: it is there even when the message has no text. Without
  // a caption nothing is added, so an empty message stays empty.
  EXPECT_EQ(forward_rules::textMessageText(messageModel{}, QStringLiteral("FYI")), QStringLiteral("\n\nFYI"));
  EXPECT_EQ(forward_rules::textMessageText(messageModel{}, {}), QString());

  // A file's text is chosen in three steps: the caption if there is one, else the stored text,
  // else the file name. Unlike with a text message, the caption replaces the stored text and is
  // not joined to it.
  const messageModel file{.storedMessageText = QStringLiteral("Q3 figures"), .fileName = QStringLiteral("q3.pdf")};
  EXPECT_EQ(forward_rules::fileMessageText(file, QStringLiteral("FYI"), QStringLiteral("q3.pdf")),
            QStringLiteral("FYI"));
  EXPECT_EQ(forward_rules::fileMessageText(file, {}, QStringLiteral("q3.pdf")), QStringLiteral("Q3 figures"));
  EXPECT_EQ(
      forward_rules::fileMessageText(messageModel{.fileName = QStringLiteral("q3.pdf")}, {}, QStringLiteral("q3.pdf")),
      QStringLiteral("q3.pdf"));
}

// Both ids are present in each body, one of them empty, and the filled one stands first:
// receiverId for a person, groupId for a group. The JSON is compared as bytes and the form as an
// ordered list, so a swapped order fails.
TEST(ForwardBodies, PutTheTargetsOwnIdFirst) {
  EXPECT_EQ(ForwardTextRequest({.messageText = QStringLiteral("Hi\n\nFYI"),
                                .chatType = ChatType::USER,
                                .targetChatId = QStringLiteral("1002")})
                .toJson()
                .toJsonBytes(),
            QByteArray(R"({"messageText":"Hi\n\nFYI","chatType":"USER","receiverId":"1002","groupId":""})"));
  EXPECT_EQ(
      ForwardTextRequest(
          {.messageText = QStringLiteral("Hi"), .chatType = ChatType::GROUP, .targetChatId = QStringLiteral("2001")})
          .toJson()
          .toJsonBytes(),
      QByteArray(R"({"messageText":"Hi","chatType":"GROUP","groupId":"2001","receiverId":""})"));

  using Fields = ApiClient::Fields;
  const ForwardFileRequest user{.senderId = QStringLiteral("1001"),
                                .messageText = QStringLiteral("FYI"),
                                .messageType = QStringLiteral("pdf"),
                                .chatType = ChatType::USER,
                                .targetChatId = QStringLiteral("1002")};
  EXPECT_EQ(user.toFields(), (Fields{{"SenderId", "1001"},
                                     {"MessageText", "FYI"},
                                     {"MessageType", "pdf"},
                                     {"ReceiverId", "1002"},
                                     {"GroupId", ""}}));
  // Copied from the personal request with only the chat type and id changed, so the different
  // order of the last two fields comes from the chat type.
  ForwardFileRequest inGroup = user;
  inGroup.chatType = ChatType::GROUP;
  inGroup.targetChatId = QStringLiteral("2001");
  EXPECT_EQ(inGroup.toFields(), (Fields{{"SenderId", "1001"},
                                        {"MessageText", "FYI"},
                                        {"MessageType", "pdf"},
                                        {"GroupId", "2001"},
                                        {"ReceiverId", ""}}));
}

TEST(OfferedChats, LeaveOutTheOpenChatAndWhatIsNoChat) {
  // Five entries, four of them objects. The plain string must be dropped, the id 2001 is a number
  // where the others are strings, and the last object has no id at all yet is still offered.
  const QJsonValue answer = QJsonDocument::fromJson(R"({"success": true, "data": [
      {"chatId": "1002", "title": "Priya"},
      {"chatId": "1001", "title": "Open chat"},
      "not a chat",
      {"chatId": 2001, "title": "Numbered group", "chatType": "GROUP"},
      {"title": "No id"}]})")
                                .object();
  // Returns the titles in the order in which the chats are offered.
  const auto titlesWithout = [&](std::optional<ChatKey> open) {
    QStringList titles;
    for (const QJsonObject& chat : forward_rules::offeredChats(answer, open))
      titles.append(chat.value(QStringLiteral("title")).toString());
    return titles;
  };
  // The entry 1001 has no chatType and is matched as a person.
  EXPECT_EQ(titlesWithout(ChatKey{ChatType::USER, "1001"}), (QStringList{"Priya", "Numbered group", "No id"}));
  // The open chat is its kind and id: the group with the open person's id stays, and so on.
  EXPECT_EQ(titlesWithout(ChatKey{ChatType::GROUP, "1001"}).size(), 4);
  // 2001 is a group in the answer, so an open person with that id removes nothing.
  EXPECT_EQ(titlesWithout(ChatKey{ChatType::USER, "2001"}).size(), 4);
  // The numeric id 2001 must match the key's string "2001".
  EXPECT_EQ(titlesWithout(ChatKey{ChatType::GROUP, "2001"}), (QStringList{"Priya", "Open chat", "No id"}));
  // With no open chat only the entry that is no object is left out.
  EXPECT_EQ(titlesWithout(std::nullopt).size(), 4);

  // None of these has a list under data: it is an object, it is missing, or the answer is no
  // object. In the last two cases object() gives an empty object, which has to yield an empty list
  // as well.
  for (const char* other : {R"({"data": {}})", R"({"success": true})", R"([1, 2])", R"("text")"})
    EXPECT_TRUE(
        forward_rules::offeredChats(QJsonDocument::fromJson(other).object(), ChatKey{ChatType::USER, "1"}).isEmpty())
        << other;
}

TEST(Targets, TakeTheEntrysMembersOrTheirStandIns) {
  const QJsonObject full{{"chatId", "2001"}, {"chatType", "GROUP"}, {"title", "Weekend Trip"}};
  // The caption loses the white space at both ends, including the line break.
  EXPECT_EQ(ForwardTarget::fromEntry(full, QStringLiteral("  see this \n")),
            (ForwardTarget{"2001", "GROUP", "Weekend Trip", "see this"}));
  const QJsonObject bare{{"chatId", "1002"}};
  // A missing type becomes USER and a missing title "Unknown"; the caption stays empty.
  EXPECT_EQ(ForwardTarget::fromEntry(bare, {}), (ForwardTarget{"1002", "USER", "Unknown", ""}));
  // Only "GROUP" exactly makes a group.
  EXPECT_EQ(forward_rules::targetType(ForwardTarget{.chatType = QStringLiteral("GROUP")}), ChatType::GROUP);
  // The comparison respects case, so "group" in small letters is sent as to a person.
  EXPECT_EQ(forward_rules::targetType(ForwardTarget{.chatType = QStringLiteral("group")}), ChatType::USER);
}

TEST(Avatars, ShowTheFirstCharacterOrAQuestionMark) {
  EXPECT_EQ(forward_rules::avatarInitial(QStringLiteral("priya Nair")), QStringLiteral("P"));
  EXPECT_EQ(forward_rules::avatarInitial(QString()), QStringLiteral("?"));
  // This character takes two UTF-16 units in a QString; taking only the first unit would leave
  // half a character.
  EXPECT_EQ(forward_rules::avatarInitial(QStringLiteral("😀 club")), QStringLiteral("😀"));
  EXPECT_EQ(forward_rules::firstWord(QStringLiteral("Weekend Trip 2024")), QStringLiteral("Weekend"));
  // Without a space the whole title is the first word.
  EXPECT_EQ(forward_rules::firstWord(QStringLiteral("Solo")), QStringLiteral("Solo"));
}

TEST(Summary, CountsTargetsWhenAllWentAndCopiesOtherwise) {
  // The arguments are successes, failures and targets. Six copies can be two messages to three
  // chats, and the notice names the 3 chats.
  const auto done = forward_rules::summary(6, 0, 3);
  EXPECT_EQ(done.text, QStringLiteral("✓ Forwarded to 3 chat(s)"));
  EXPECT_EQ(done.kind, NoticeKind::Success);
  // A single failure switches the notice to copies: 3 went and 1 did not, and the 2 targets are
  // not mentioned.
  const auto partly = forward_rules::summary(3, 1, 2);
  EXPECT_EQ(partly.text, QStringLiteral("Forwarded: 3, Failed: 1"));
  EXPECT_EQ(partly.kind, NoticeKind::Warning);
  EXPECT_EQ(forward_rules::summary(0, 4, 2).text, QStringLiteral("Forwarded: 0, Failed: 4"));
}

TEST(Selection, IsTakenInTheConversationsOrder) {
  // The second message has no id, so it can match no selected id and must be passed over without
  // its id being read.
  const MessageList messages{std::make_shared<messageModel>(messageModel{.messageId = 5}),
                             std::make_shared<messageModel>(messageModel{}),
                             std::make_shared<messageModel>(messageModel{.messageId = 9}),
                             std::make_shared<messageModel>(messageModel{.messageId = 12})};
  QList<qint64> ids;
  // The ids come in tapping order, and 77 is not in the conversation. The result follows the list,
  // 5 before 12, and leaves 77 out.
  for (const messageModel& message : forward_rules::selectedInOrder(messages, {"12", "5", "77"}))
    ids.append(*message.messageId);
  EXPECT_EQ(ids, (QList<qint64>{5, 12}));
}

}  // namespace
