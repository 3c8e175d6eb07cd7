/*
 * Takes messageModel from JSON to a record and back, and checks the values it derives when asked:
 * the shown text, the file address and the file kinds. Several tests go through readMessage, while
 * others build the record with designated initializers or hand fromJson a QJsonObject. The address
 * tests run in a fixture that sets the backend base URL before each test and replaces it
 * afterwards, because the expected addresses contain it. Some later tests read messages one after
 * another and check that nothing of one turns up in the next.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrl>

#include "config/app_config.h"
#include "core/records/json_object.h"
#include "records/message_model.h"
#include "support/failure.h"
#include "support/qt_printers.h"

namespace {

// QJsonDocument gives an empty object for text that does not parse, so a typo in a test's JSON
// shows up as an empty record and not as a parse error.
messageModel readMessage(const QByteArray& json) { return messageModel::fromJson(parse(json)); }

// Pins the backend to a fixed host with a port other than the default of https, so the expected
// addresses can be written out and a lost port is noticed.
class BackendHost : public ::testing::Test {
 protected:
  void SetUp() override { config::overrideBackendBaseUrl(QStringLiteral("https://backend.test:8443")); }
  // Runs after a failed test as well, so the test address does not stay set for the tests that
  // follow.
  void TearDown() override { config::overrideBackendBaseUrl(QString()); }
};

}  // namespace

TEST(MessageModel, ReadsEveryMemberAndWritesThemBackInPascalCaseOrder) {
  // In this raw string the JSON text a\\nb stands for a backslash followed by the letter n, not
  // for a line break. The "unknown" key has no member and must be ignored without an error.
  const messageModel m = readMessage(R"({
    "messageId": 905, "senderId": "u1", "receiverId": "u2", "groupId": null,
    "messageText": "a\\nb", "sentTime": "2024-05-01T10:00:00", "deliveredTime": "d", "readTime": "r",
    "messageType": "FILE", "fileName": "f.pdf", "filePath": "/files/f.pdf", "fileSize": 1000000,
    "fileMimeType": "application/pdf", "isDeleted": false, "deletedTime": null, "isModified": true,
    "modifiedTime": "m", "fileUrlServer1": "s1", "fileUrlServer2": "s2", "userFullName": "Ann",
    "senderProfileThumbnail": "/t.png", "replyToMessageId": 17, "replyToSenderName": "Bob",
    "replyToMessageText": "q", "replyToMessageType": "TEXT", "replyToFilePath": "p", "unknown": 1})");

  EXPECT_EQ(m.messageId, 905);
  EXPECT_EQ(m.groupId, std::nullopt);
  // The stored text keeps the backslash and the n as they came. Only messageText() turns them into
  // a line break, so writing the record back loses nothing.
  EXPECT_EQ(m.storedMessageText, "a\\nb");
  EXPECT_EQ(m.fileSize, 1000000);
  EXPECT_EQ(m.isModified, true);
  EXPECT_EQ(m.replyToMessageId, 17);
  EXPECT_EQ(m.replyToFilePath, "p");

  // Keys are read in camelCase but written in PascalCase, so the expected bytes are spelled out
  // and not compared with the input. The absent groupId and deletedTime keep their places as null.
  EXPECT_EQ(m.toJson().toJsonBytes(),
            R"({"MessageId":905,"SenderId":"u1","ReceiverId":"u2","GroupId":null,"MessageText":"a\\nb",)"
            R"("SentTime":"2024-05-01T10:00:00","DeliveredTime":"d","ReadTime":"r","MessageType":"FILE",)"
            R"("FileName":"f.pdf","FilePath":"/files/f.pdf","FileSize":1000000,"FileMimeType":"application/pdf",)"
            R"("IsDeleted":false,"DeletedTime":null,"IsModified":true,"ModifiedTime":"m","FileUrlServer1":"s1",)"
            R"("FileUrlServer2":"s2","UserFullName":"Ann","SenderProfileThumbnail":"/t.png","ReplyToMessageId":17,)"
            R"("ReplyToSenderName":"Bob","ReplyToMessageText":"q","ReplyToMessageType":"TEXT","ReplyToFilePath":"p"})");
}

TEST(MessageModel, AnEmptyObjectGivesAnEmptyRecordWrittenAsNulls) {
  const messageModel m = readMessage("{}");
  EXPECT_EQ(m, messageModel{});
  const QByteArray bytes = m.toJson().toJsonBytes();
  EXPECT_TRUE(bytes.startsWith(R"({"MessageId":null,"SenderId":null,)"));
  // One null for each of the 26 keys that the full message above is written with; a member added
  // to the JSON changes this number.
  EXPECT_EQ(bytes.count(":null"), 26);
}

TEST(MessageModel, ReadsIdsFromNumbersAndTheirDecimalText) {
  struct Case {
    const char* json;
    std::optional<qint64> id;
  };
  // Ids are read leniently: a value that is no whole number gives none where other members would
  // throw. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a reading by way of double
  // would give a number ending in 992. "4x2" shows that a text counts only when all of it is a
  // number; the 4 in front is not taken.
  for (const Case& c :
       {Case{R"({"messageId": 42})", 42}, Case{R"({"messageId": "42"})", 42}, Case{R"({"messageId": 1e6})", 1000000},
        Case{R"({"messageId": 9007199254740993})", 9007199254740993}, Case{R"({"messageId": "-7"})", -7},
        Case{R"({"messageId": "4x2"})", std::nullopt}, Case{R"({"messageId": 42.5})", std::nullopt},
        Case{R"({"messageId": true})", std::nullopt}, Case{R"({"messageId": null})", std::nullopt},
        Case{R"({"messageId": [1]})", std::nullopt}}) {
    EXPECT_EQ(readMessage(c.json).messageId, c.id) << c.json;
  }
}

TEST(MessageModel, AWrongKindOfValueFailsTheWholeReading) {
  // The text members, each under one spelling. Two reply members use their PascalCase and
  // snake_case keys, so the other spellings are held to the same check.
  for (const char* key : {"senderId",
                          "receiverId",
                          "groupId",
                          "messageText",
                          "sentTime",
                          "deliveredTime",
                          "readTime",
                          "messageType",
                          "fileName",
                          "filePath",
                          "fileMimeType",
                          "deletedTime",
                          "modifiedTime",
                          "fileUrlServer1",
                          "fileUrlServer2",
                          "userFullName",
                          "senderProfileThumbnail",
                          "replyToSenderName",
                          "ReplyToMessageText",
                          "reply_to_message_type",
                          "replyToFilePath"}) {
    QJsonObject json{{QString::fromLatin1(key), 5}};
    EXPECT_THROW(messageModel::fromJson(json), JsonTypeError) << key;
    // The same key with a text must pass, which shows that the throw above came from the kind of
    // the value and not from the key.
    json[QString::fromLatin1(key)] = QStringLiteral("5");
    EXPECT_NO_THROW(messageModel::fromJson(json)) << key;
  }
  // Unlike the ids, fileSize does not accept decimal text, and a fraction throws instead of giving
  // none. The flags take neither "true" nor 1.
  for (const char* json :
       {R"({"fileSize": "12"})", R"({"fileSize": 2.5})", R"({"isDeleted": "true"})", R"({"isModified": 1})"})
    EXPECT_THROW(readMessage(json), JsonTypeError) << json;
}

TEST(MessageModel, ReadsReplyMembersFromTheFirstNonNullSpelling) {
  EXPECT_EQ(readMessage(R"({"ReplyToMessageID": 9})").replyToMessageId, 9);
  EXPECT_EQ(readMessage(R"({"replyToMessageId": null, "reply_to_message_id": 5})").replyToMessageId, 5);
  // Both keys hold a usable id and differ only in the case of the last letter. ReplyToMessageId
  // comes first in the order, so the result is 12, read from its text, and not 3.
  EXPECT_EQ(readMessage(R"({"ReplyToMessageId": "12", "ReplyToMessageID": 3})").replyToMessageId, 12);
  EXPECT_EQ(readMessage(R"({"reply_to_message_id": "none"})").replyToMessageId, std::nullopt);
  // The first non-null spelling decides, even when it holds no number.
  EXPECT_EQ(readMessage(R"({"replyToMessageId": "x", "ReplyToMessageID": 3})").replyToMessageId, std::nullopt);

  // The spellings are resolved for each member by itself: the sender name has its second and third
  // spelling, the text only the third, and the type skips a null first one.
  const messageModel m = readMessage(R"({"ReplyToSenderName": "second", "reply_to_sender_name": "third",
                                  "reply_to_message_text": "t", "replyToMessageType": null,
                                  "ReplyToMessageType": "IMAGE", "reply_to_file_path": "/p"})");
  EXPECT_EQ(m.replyToSenderName, "second");
  EXPECT_EQ(m.replyToMessageText, "t");
  EXPECT_EQ(m.replyToMessageType, "IMAGE");
  EXPECT_EQ(m.replyToFilePath, "/p");

  // Another spelling is read only while the ones before it give nothing.
  EXPECT_EQ(readMessage(R"({"replyToSenderName": "a", "ReplyToSenderName": 5})").replyToSenderName, "a");
  EXPECT_EQ(readMessage(R"({"replyToMessageId": 4, "ReplyToMessageId": [true]})").replyToMessageId, 4);
  // The same wrong value as in the sender name case above, but the null before it makes the reader
  // go on to it, so now it throws.
  EXPECT_THROW(readMessage(R"({"replyToSenderName": null, "ReplyToSenderName": 5})"), JsonTypeError);
}

TEST(MessageModel, MessageTextTurnsEscapedLineBreaksIntoRealOnes) {
  struct Case {
    std::optional<QString> stored;
    std::optional<QString> shown;
  };
  // An escaped \r\n must become one line break: the six characters a\r\nb shrink to three.
  // Replacing only the \n part would leave the \r standing in the text. A lone escaped \r is kept,
  // a real line break is left alone, and an absent text stays absent and does not become "".
  for (const Case& c : {Case{"a\\r\\nb", "a\nb"}, Case{"a\\nb\\n", "a\nb\n"}, Case{"a\nb", "a\nb"},
                        Case{"a\\rb", "a\\rb"}, Case{"", ""}, Case{std::nullopt, std::nullopt}}) {
    EXPECT_EQ(messageModel{.storedMessageText = c.stored}.messageText(), c.shown)
        << c.stored.value_or("none").toStdString();
  }
}

TEST_F(BackendHost, FileUrlTakesTheFirstAddressAndPutsPathsOnTheBackendHostOverItsScheme) {
  struct Case {
    messageModel message;
    QString url;
  };
  // filePath goes before fileUrlServer1 and that before fileUrlServer2, and an empty text is
  // passed over like an absent one. An address on another host is returned as it came, even with
  // its scheme in capitals. For the backend's own host, compared without regard to case, http
  // becomes https: port 8443 stays, port 80 is dropped, and a missing port is not filled in with
  // 8443. A file name alone gives no address.
  const Case cases[] = {
      {{.filePath = "/files/a.png"}, "https://backend.test:8443/files/a.png"},
      {{.filePath = "files/a.png"}, "https://backend.test:8443/files/a.png"},
      {{.filePath = "https://cdn.test/a.png"}, "https://cdn.test/a.png"},
      {{.filePath = "HTTP://cdn.test/a.png"}, "HTTP://cdn.test/a.png"},
      // The backend's own host is never reached in the clear.
      {{.filePath = "http://backend.test:8443/files/a.png"}, "https://backend.test:8443/files/a.png"},
      {{.filePath = "HTTP://Backend.Test/files/a b.png"}, "https://backend.test/files/a%20b.png"},
      {{.filePath = "http://backend.test:80/f?x=1"}, "https://backend.test/f?x=1"},
      {{.filePath = "", .fileUrlServer2 = "/s2/a.png"}, "https://backend.test:8443/s2/a.png"},
      {{.filePath = "", .fileUrlServer1 = "/s1", .fileUrlServer2 = "/s2"}, "https://backend.test:8443/s1"},
      {{.fileName = "a.png"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message.fileUrl(), c.url) << c.url.toStdString();
}

TEST_F(BackendHost, NoFilePathFromTheServiceChangesTheHost) {
  for (const char* path : {"@evil.com/x", ".evil.com/x", ":80@evil.com/x", "evil.com", "\\\\evil.com/x", "//evil.com/x",
                           "/@evil.com", "?@evil.com", "#@evil.com", "http:evil.com", "httpevil.com/x"}) {
    // The result is parsed again because what counts is the host a URL parser finds in it, which a
    // comparison of the text's beginning would not show.
    const QUrl url(messageModel{.filePath = QString::fromLatin1(path)}.fileUrl());
    EXPECT_EQ(url.host(), "backend.test") << path;
    EXPECT_EQ(url.port(), 8443) << path;
    EXPECT_EQ(url.userInfo(), "") << path;
  }
}

TEST(MessageModel, DerivedFileKinds) {
  struct Case {
    const char* name;
    messageModel message;
    bool hasFile, isImage, isPDF;
  };
  // The file name and the text follow different rules: .bmp makes an image as a file name but not
  // even a file as the end of a text. With an empty file name present, the text "see x.pdf" no
  // longer makes a PDF, though "x.PDF" without a file name does. A heic file is an image only when
  // the message type says so. The PDF mime type counts for the types DOCUMENT and file but not for
  // VIDEO.
  const Case cases[] = {
      {"plain text", {.storedMessageText = "hello", .messageType = "TEXT"}, false, false, false},
      {"file name", {.fileName = "report.PDF"}, true, false, true},
      {"empty file name decides PDF alone", {.storedMessageText = "see x.pdf", .fileName = ""}, true, false, false},
      {"text ending .pdf", {.storedMessageText = "x.PDF"}, true, false, true},
      {"text ending .docx", {.storedMessageText = "x.docx"}, true, false, false},
      {"text ending .jpeg", {.storedMessageText = "x.jpeg"}, true, true, false},
      {"text ending .bmp is no file", {.storedMessageText = "x.bmp"}, false, false, false},
      {"bmp file name is an image", {.fileName = "x.bmp"}, true, true, false},
      {"kind audio", {.messageType = "audio"}, true, false, false},
      {"kind image in lower case",
       {.messageType = "image", .fileName = "x.heic", .fileMimeType = "image/heic"},
       true,
       true,
       false},
      {"heic is no image", {.fileName = "x.heic", .fileMimeType = "image/heic"}, true, false, false},
      {"png mime", {.filePath = "/x", .fileMimeType = "IMAGE/PNG"}, true, true, false},
      {"document with pdf mime", {.messageType = "DOCUMENT", .fileMimeType = "application/PDF"}, true, false, true},
      {"file with pdf mime", {.messageType = "file", .fileMimeType = "application/pdf"}, true, false, true},
      {"video with pdf mime", {.messageType = "VIDEO", .fileMimeType = "application/pdf"}, true, false, false},
      {"document without mime", {.messageType = "DOCUMENT"}, true, false, false},
      {"server address only", {.fileUrlServer1 = "/s1"}, true, false, false},
      {"escaped break before ending", {.storedMessageText = "a\\nb.png"}, true, true, false},
  };
  for (const Case& c : cases) {
    // All three answers are checked for each case, since a message can be a file without being an
    // image or a PDF, as the audio one is.
    EXPECT_EQ(c.message.hasFile(), c.hasFile) << c.name;
    EXPECT_EQ(c.message.isImage(), c.isImage) << c.name;
    EXPECT_EQ(c.message.isPDF(), c.isPDF) << c.name;
  }
}

TEST(MessageModel, ObjectsOfDifferentShapesReadOneAfterAnotherKeepTheirOwnMembers) {
  // Each object's keys sit at other places than the one's before it.
  const messageModel first = readMessage(R"({"aaa": 1, "senderId": "s1", "zzz": "x"})");
  const messageModel second = readMessage(R"({"messageText": "hello", "senderId": "s2"})");
  const messageModel third = readMessage(R"({"senderId": "s3", "émoji": true, "messageText": "bye"})");
  // The same JSON as the first, read after two others that had a messageText. It must equal the
  // first record, whose text is absent, so nothing may be left over from the readings in between.
  const messageModel fourth = readMessage(R"({"aaa": 1, "senderId": "s1", "zzz": "x"})");
  // The checks wait until all four are read, so a later reading that changed an earlier record
  // would be noticed.
  EXPECT_EQ(first.senderId, "s1");
  EXPECT_EQ(first.storedMessageText, std::nullopt);
  EXPECT_EQ(second.senderId, "s2");
  EXPECT_EQ(second.storedMessageText, "hello");
  EXPECT_EQ(third.senderId, "s3");
  EXPECT_EQ(third.storedMessageText, "bye");
  EXPECT_EQ(fourth, first);
}

TEST(MessageModel, NullUnderAnyKeyLeavesTheRecordAsItIs) {
  // Compared with a whole default record, so a null must neither throw nor set a member, under
  // other spellings and unknown keys too.
  for (const char* json : {R"({"messageId": null, "fileSize": null, "isDeleted": null, "isModified": null})",
                           R"({"replyToMessageId": null, "ReplyToMessageID": null, "reply_to_sender_name": null})",
                           R"({"senderId": null, "unknown": null, "ReplyToFilePath": null})"})
    EXPECT_EQ(readMessage(json), messageModel{}) << json;
}

TEST(MessageModel, APageOfRepeatedAndChangingTextsGivesEachRecordItsOwn) {
  // The texts of a page repeat (two people taking turns, one kind) or change
  // with every message (the times, the texts); some repeat only now and then.
  const QStringList people{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")};
  for (int i = 0; i < 120; ++i) {
    // Even numbers and multiples of 7 take index 0, the other odd ones 1 + 1 = 2. The sender thus
    // alternates between p1 and p3, except where an odd multiple of 7 breaks the turn: 6, 7 and 8
    // all come from p1.
    const QString sender = people[i % 2 == 0 || i % 7 == 0 ? 0 : 1 + i % 2];
    // The first 60 texts all differ and the rest are the same, so the loop covers a text that
    // changes each time and one that repeats each time.
    const QString text = i < 60 ? QStringLiteral("text %1").arg(i) : QStringLiteral("again");
    const QString kind = i % 10 == 0 ? QStringLiteral("IMAGE") : QStringLiteral("TEXT");
    // A default QJsonValue is null, so every third message has no group. It must read as absent
    // and not keep the "g" of the message before.
    const QJsonObject json{{"messageId", i},
                           {"senderId", sender},
                           {"messageText", text},
                           {"messageType", kind},
                           {"groupId", i % 3 == 0 ? QJsonValue() : QJsonValue("g")},
                           {"sentTime", QString::number(i)}};
    const messageModel m = messageModel::fromJson(json);
    EXPECT_EQ(m.messageId, i);
    EXPECT_EQ(m.senderId, sender) << i;
    EXPECT_EQ(m.storedMessageText, text) << i;
    EXPECT_EQ(m.messageType, kind) << i;
    EXPECT_EQ(m.groupId, i % 3 == 0 ? std::nullopt : std::optional<QString>("g")) << i;
    EXPECT_EQ(m.sentTime, QString::number(i)) << i;
  }
}
