/*
 * Checks how saved accounts, applications, contacts and response envelopes cross between JSON and
 * C++ records. Text goes through parse and a record's fromJson, and a value of the wrong kind must
 * end in a JsonTypeError. What toJson gives is compared byte for byte, so member order, explicit
 * nulls and the digits of numbers all count. Contacts are also checked as set entries, where
 * equality and both hashes have to agree.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include <QJsonDocument>
#include <QSet>

#include "core/records/json_object.h"
#include "support/qt_printers.h"
#include "records/contact.h"
#include "records/response_model.h"
#include "records/saved_account_model.h"
#include "records/uplod_profile_image.h"
#include "support/failure.h"

namespace {}  // namespace

// The id is 2^53 + 1, which a double cannot hold: read through one, it would come back as
// 9007199254740992 and fail both checks.
TEST(SavedAccountModel, ReadsAndWritesInMemberOrder) {
  const QByteArray bytes =
      R"({"id":9007199254740993,"appId":3,"appName":"Mail","appType":"web","nickname":"work","username":"ann",)"
      R"("password":"pw","loginUrl":"https://mail.test/login","logoUrl":"/l.png"})";
  const SavedAccountModel account = SavedAccountModel::fromJson(parse(bytes));
  EXPECT_EQ(account.id, 9007199254740993);
  EXPECT_EQ(account.toJson().toJsonBytes(), bytes);
  // No conversion between kinds here: digits in quotes are no id, 1.5 is no appId and a bare
  // number is no password.
  for (const char* json : {R"({"id": "7"})", R"({"appId": 1.5})", R"({"password": 1234})"})
    EXPECT_THROW(SavedAccountModel::fromJson(parse(json)), JsonTypeError) << json;
}

TEST(ApplicationModel, ReadsAndWritesInMemberOrder) {
  const QByteArray bytes =
      R"({"appId":3,"appName":"Mail","loginUrl":"https://mail.test","appType":"web","logoUrl":null})";
  EXPECT_EQ(applicationModel::fromJson(parse(bytes)).toJson().toJsonBytes(), bytes);
  // A number written with a fraction of zero still counts as an integer, unlike the 1.5 refused
  // for saved accounts.
  EXPECT_EQ(applicationModel::fromJson(parse(R"({"appId": 3.0})")).appId, 3);
  EXPECT_THROW(applicationModel::fromJson(parse(R"({"appId": true})")), JsonTypeError);
}

TEST(Contact, ReadsWithDefaultsAndNeedsATextId) {
  const Contact contact = Contact::fromJson(parse(R"({"chatId": "u1", "title": null})"));
  EXPECT_EQ(contact.chatId, "u1");
  EXPECT_EQ(contact.title, "Unknown");
  EXPECT_EQ(contact.lastMessage, "Available");
  EXPECT_EQ(contact.image, std::nullopt);

  const Contact full =
      Contact::fromJson(parse(R"({"chatId": "u2", "title": "Bo", "lastMessage": "hi", "image": "/b"})"));
  EXPECT_EQ(full.title, "Bo");
  EXPECT_EQ(full.lastMessage, "hi");
  EXPECT_EQ(full.image, "/b");

  // A null title takes its default, but a title of another kind throws. The chatId has no default,
  // so missing and null throw as well.
  for (const char* json : {"{}", R"({"chatId": null})", R"({"chatId": 5})", R"({"chatId": "u", "title": 1})",
                           R"({"chatId": "u", "lastMessage": false})", R"({"chatId": "u", "image": []})"})
    EXPECT_THROW(Contact::fromJson(parse(json)), JsonTypeError) << json;
}

// Identity is chatId plus title. A different last message or image leaves two contacts equal, so a
// set keeps one of them.
TEST(Contact, SetsHoldOneEntryPerIdAndTitle) {
  const Contact ann{.chatId = "u1", .title = "Ann", .lastMessage = "a"};
  const Contact annAgain{.chatId = "u1", .title = "Ann", .lastMessage = "other", .image = "/x"};
  const Contact renamed{.chatId = "u1", .title = "Annie"};

  EXPECT_EQ(ann, annAgain);
  EXPECT_NE(ann, renamed);
  EXPECT_EQ(qHash(ann, 7), qHash(annAgain, 7));
  // The seed goes into both parts before the XOR; equal contacts must hash alike or the sets below
  // would keep duplicates.
  EXPECT_EQ(qHash(ann, 7), qHash(ann.chatId, 7) ^ qHash(ann.title, 7));
  EXPECT_EQ(std::hash<Contact>{}(ann), std::hash<QString>{}(ann.chatId) ^ std::hash<QString>{}(ann.title));

  EXPECT_EQ((QSet<Contact>{ann, annAgain, renamed}).size(), 2);
  EXPECT_EQ((std::unordered_set<Contact>{ann, annAgain, renamed}).size(), 2u);
}

TEST(ResponseModel, WritesStatusDataListAndMessageInThatOrder) {
  const ResponseModel<UplodProfileImage> upload{
      .status = true, .message = "done", .data = UplodProfileImage{.mainImageUrl = "/m"}};
  EXPECT_EQ(upload.toJson().toJsonBytes(),
            R"({"status":true,"data":{"message":null,"mainImageUrl":"/m","thumbnailUrl":null},"dataList":null,)"
            R"("message":"done"})");

  // With nothing else given, status is written as false and the empty members as null instead of
  // being left out.
  const ResponseModel<QString> list{.dataList = QList<QString>{"a", "b"}};
  EXPECT_EQ(list.toJson().toJsonBytes(), R"({"status":false,"data":null,"dataList":["a","b"],"message":null})");
}
