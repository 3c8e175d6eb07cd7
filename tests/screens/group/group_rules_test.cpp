// The group screens' rules without widgets, the picture addresses they
// build, and the member rows with their search.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "config/app_config.h"
#include "group/group_rules.h"
#include "lists/contact_list_model.h"
#include "lists/group_member_list_model.h"
#include "support/failure.h"

namespace {

// Feeds the group rules with hand-built contacts, members and JSON texts and compares their plain
// return values, then reads picture, initial, subtitle and date texts back through the roles of
// the two list models. Small builders fill in just the fields a case needs, and rulesJson turns a
// literal into the value a service answer would arrive as. Only the picture cases use a fixture:
// it sets the backend address that relative picture paths are joined to. No page is opened and no
// request is sent.
QJsonValue rulesJson(const char* text) {
  const QJsonDocument document = QJsonDocument::fromJson(text);
  // A literal that does not parse gives a null document, whose object() is an empty object, so a
  // typing error in a case reads as {} and not as an error.
  return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The last message has a default because most cases look at the id and title; the subtitle case
// passes its own.
Contact contactNamed(const QString& id, const QString& title, const QString& lastMessage = QStringLiteral("hi")) {
  Contact contact;
  contact.chatId = id;
  contact.title = title;
  contact.lastMessage = lastMessage;
  return contact;
}

// The joining date and the picture keep their defaults; a case that needs them sets them on the
// returned record.
GroupMembersList memberNamed(const QString& id, const QString& name, const QString& mobile, bool admin = false) {
  GroupMembersList member;
  member.userId = id;
  member.userName = name;
  member.mobileNo = mobile;
  member.isAdmin = admin;
  return member;
}

class PictureAddressTest : public ::testing::Test {
 protected:
  void SetUp() override { config::overrideBackendBaseUrl(QStringLiteral("https://backend.test:8443")); }
  // Replaces the test address again, so that later tests do not build their picture addresses on
  // it.
  void TearDown() override { config::overrideBackendBaseUrl(QString()); }
};

}  // namespace

TEST_F(PictureAddressTest, TheHeaderPrefersTheUploadedPictureAndRowsUseTheSharedRule) {
  EXPECT_EQ(
      group_rules::headerPicture(QStringLiteral("https://x.test/new.png"), QStringLiteral("https://x.test/old.png")),
      QStringLiteral("https://x.test/new.png"));
  EXPECT_EQ(group_rules::headerPicture(QString(), QStringLiteral("https://x.test/old.png")),
            QStringLiteral("https://x.test/old.png"));
  // The text "null" counts as no picture. Without that rule it would be joined to the backend
  // address like any relative path.
  EXPECT_EQ(group_rules::headerPicture(std::nullopt, QStringLiteral("null")), QString());
  // A relative path gets the backend address and one slash in front, while the complete addresses
  // above come back unchanged.
  EXPECT_EQ(group_rules::headerPicture(std::nullopt, QStringLiteral("files/g.png")),
            QStringLiteral("https://backend.test:8443/files/g.png"));

  ContactListModel contacts;
  Contact withPicture = contactNamed(QStringLiteral("u1"), QStringLiteral("Meera"));
  withPicture.image = QStringLiteral("files/m.png");
  contacts.setContacts({withPicture, contactNamed(QStringLiteral("u2"), QString())});
  EXPECT_EQ(contacts.index(0).data(ContactListModel::PictureRole).toString(),
            QStringLiteral("https://backend.test:8443/files/m.png"));
  EXPECT_EQ(contacts.index(1).data(ContactListModel::PictureRole).toString(), QString());
  EXPECT_EQ(contacts.index(1).data(ContactListModel::InitialRole).toString(), QStringLiteral("?"));

  GroupMemberListModel members;
  GroupMembersList member = memberNamed(QStringLiteral("u1"), QStringLiteral("meera"), QString());
  member.profileImage = QStringLiteral("null");
  members.setMembers({member});
  EXPECT_EQ(members.index(0).data(GroupMemberListModel::PictureRole).toString(), QString());
  // The initial is a capital even though the name is stored as "meera".
  EXPECT_EQ(members.index(0).data(GroupMemberListModel::InitialRole).toString(), QStringLiteral("M"));
}

TEST(GroupRules, ContactSearchSelectionCounterAndShortenedId) {
  const QList<Contact> all = {contactNamed("1", "Meera Nair"), contactNamed("2", "Omar"), contactNamed("3", "aMIT")};
  // An empty search text keeps all contacts in their order.
  EXPECT_EQ(group_rules::searchContacts(all, QString()), all);
  // Case is ignored on both sides: "MI" is found inside "aMIT". The next search shows that a match
  // may run across the space between two names, "a n" in "Meera Nair".
  EXPECT_EQ(group_rules::searchContacts(all, QStringLiteral("MI")), (QList<Contact>{all[2]}));
  EXPECT_EQ(group_rules::searchContacts(all, QStringLiteral("a n")), (QList<Contact>{all[0]}));
  EXPECT_TRUE(group_rules::searchContacts(all, QStringLiteral("zz")).isEmpty());

  // Toggling adds a contact that is not chosen yet and takes out one that is. New ones go to the
  // end, so the result follows the order of choosing (Omar, then Meera) and not the order of the
  // list.
  QList<Contact> chosen = group_rules::toggled({}, all[1]);
  chosen = group_rules::toggled(chosen, all[0]);
  EXPECT_EQ(chosen, (QList<Contact>{all[1], all[0]}));
  // Equal records (same id and title) are the same entry.
  EXPECT_EQ(group_rules::toggled(chosen, contactNamed("2", "Omar", "other")), (QList<Contact>{all[0]}));

  // The text has 12 characters, and 50 - 12 = 38. The space at the end belongs to the expected
  // text.
  EXPECT_EQ(group_rules::charactersLeft(QStringLiteral("twelve chars")), QStringLiteral("38 "));
  // The dots are added even when nothing is cut off. In the longer id below, the first 20
  // characters stay in front of them.
  EXPECT_EQ(group_rules::shortenedId(QStringLiteral("0123456789")), QStringLiteral("0123456789..."));
  EXPECT_EQ(group_rules::shortenedId(QStringLiteral("123e4567-e89b-12d3-a456-426614174000")),
            QStringLiteral("123e4567-e89b-12d3-a..."));
}

TEST(GroupRules, PictureNamesHideTheSubtitleCaseSensitively) {
  // The last message is hidden when it is a picture's name: "photo.jpg" and "image_cropper_1" give
  // an empty subtitle, but "photo.JPG" is shown because the ending is compared with its case.
  ContactListModel model;
  model.setContacts({contactNamed("1", "A", "photo.jpg"), contactNamed("2", "B", "photo.JPG"),
                     contactNamed("3", "C", QString()), contactNamed("4", "D", "image_cropper_1")});
  EXPECT_EQ(model.index(0).data(ContactListModel::SubtitleRole).toString(), QString());
  EXPECT_EQ(model.index(1).data(ContactListModel::SubtitleRole).toString(), QStringLiteral("photo.JPG"));
  EXPECT_EQ(model.index(2).data(ContactListModel::SubtitleRole).toString(), QString());
  EXPECT_EQ(model.index(3).data(ContactListModel::SubtitleRole).toString(), QString());
}

TEST(GroupRules, MemberAnswersReadAsAGroupOrFail) {
  // The group is read although "success" is false; what counts is the data. An answer that is a
  // list gives its first group.
  EXPECT_EQ(group_rules::readGroup(rulesJson(R"({"success":false,"data":{"groupName":"G"}})")).groupName,
            QStringLiteral("G"));
  EXPECT_EQ(group_rules::readGroup(rulesJson(R"([{"groupName":"First"},{"groupName":"Second"}])")).groupName,
            QStringLiteral("First"));
  const char* invalid[] = {"[]", R"({"success":true,"data":[]})", R"({"success":true})", R"("text")"};
  for (const char* text : invalid) {
    try {
      // A bare text is no JSON document here, so it is passed on as a text value. Through
      // rulesJson it would turn into an empty object and test something else.
      group_rules::readGroup(QJsonDocument::fromJson(text).isNull() ? QJsonValue(QString::fromUtf8(text))
                                                                    : rulesJson(text));
      // Reached only when readGroup accepted the answer, which must count as a failure.
      ADD_FAILURE() << text;
    } catch (const MessageException& error) {
      EXPECT_EQ(error.message(), QStringLiteral("Invalid member response format")) << text;
    }
  }
  // These answers have a readable outer shape but a wrong kind inside: a number for a group, a
  // number for a user id, a text for the member list. They must throw, not be skipped.
  EXPECT_THROW(group_rules::readGroup(rulesJson(R"([5])")), Failure);
  EXPECT_THROW(group_rules::readGroup(rulesJson(R"({"data":{"groupMembersList":[{"userId":7}]}})")), Failure);
  EXPECT_THROW(group_rules::readGroup(rulesJson(R"({"data":{"groupMembersList":"none"}})")), Failure);
}

TEST(GroupRules, AdministratorsAreFoundByIdInLowerCase) {
  const QList<GroupMembersList> members = {memberNamed("abc", "A", "1", true), memberNamed("def", "D", "2", false)};
  // The given id is lowered before the comparison, so "ABC" finds "abc". "DEF" finds its member
  // too, but that one is no administrator.
  EXPECT_TRUE(group_rules::isAdmin(QStringLiteral("ABC"), members));
  EXPECT_FALSE(group_rules::isAdmin(QStringLiteral("DEF"), members));
  EXPECT_FALSE(group_rules::isAdmin(std::nullopt, members));
  EXPECT_FALSE(group_rules::isAdmin(QStringLiteral("abc"), {}));
  GroupMembersList noId;
  noId.isAdmin = true;
  // An administrator record without an id must not match an empty user id.
  EXPECT_FALSE(group_rules::isAdmin(QString(), {noId}));
}

TEST(GroupRules, AnswersOfMemberAndAdministratorChanges) {
  // Either "status" or "success" may carry the yes, but it must be a JSON true: the text "true"
  // and an answer that is no object count as a no.
  EXPECT_TRUE(group_rules::adminChangeSucceeded(rulesJson(R"({"status":true})")));
  EXPECT_TRUE(group_rules::adminChangeSucceeded(rulesJson(R"({"success":true})")));
  EXPECT_FALSE(group_rules::adminChangeSucceeded(rulesJson(R"({"success":"true"})")));
  EXPECT_FALSE(group_rules::adminChangeSucceeded(QJsonValue(QStringLiteral("ok"))));
  EXPECT_EQ(group_rules::answerMessage(rulesJson(R"({"message":"done"})")), QStringLiteral("done"));
  // A null message means there is none, while a message of another kind, such as 5, throws.
  EXPECT_EQ(group_rules::answerMessage(rulesJson(R"({"message":null})")), std::nullopt);
  EXPECT_THROW(group_rules::answerMessage(rulesJson(R"({"message":5})")), Failure);
  // A member change is judged more leniently than an administrator change: an empty object counts
  // as done.
  EXPECT_TRUE(group_rules::memberChangeSucceeded(QJsonObject()));
  EXPECT_TRUE(group_rules::memberChangeSucceeded(rulesJson(R"({"status":true})").toObject()));
  EXPECT_FALSE(group_rules::memberChangeSucceeded(rulesJson(R"({"success":false,"message":"no"})").toObject()));
  EXPECT_EQ(group_rules::memberCountText(1), QStringLiteral("1 member"));
  EXPECT_EQ(group_rules::memberCountText(0), QStringLiteral("0 members"));
  EXPECT_EQ(group_rules::groupDetails(QStringLiteral("Trip"), QStringLiteral("g-1")),
            QStringLiteral("Group Name: Trip\nGroup ID: g-1"));
}

TEST(GroupMemberRows, NamesDatesAndTheSearchOverNamesAndNumbers) {
  GroupMemberListModel model;
  GroupMembersList dated = memberNamed("u1", "Priya Patel", "9876543211", true);
  // A readable date is shown as day, short month and year; the text "yesterday" of the next member
  // cannot be read as one and is shown as it stands.
  dated.joinedOn = QStringLiteral("2024-03-05T10:00:00Z");
  GroupMembersList undated = memberNamed("u2", QString(), "9812345604");
  undated.joinedOn = QStringLiteral("yesterday");
  GroupMembersList bare;
  model.setMembers({dated, undated, bare});
  EXPECT_EQ(model.index(0).data(GroupMemberListModel::JoinedRole).toString(), QStringLiteral("Joined 05 Mar 2024"));
  EXPECT_EQ(model.index(1).data(GroupMemberListModel::JoinedRole).toString(), QStringLiteral("Joined yesterday"));
  EXPECT_EQ(model.index(2).data(GroupMemberListModel::JoinedRole).toString(), QString());
  EXPECT_EQ(model.index(1).data(GroupMemberListModel::NameRole).toString(), QStringLiteral("Unknown User"));
  EXPECT_EQ(model.index(2).data(GroupMemberListModel::InitialRole).toString(), QStringLiteral("U"));
  EXPECT_EQ(model.index(2).data(GroupMemberListModel::AvatarKeyRole).toString(), QStringLiteral("U"));

  // Matches the numbers 9876543211 and 9812345604; the member without a number drops out.
  model.setQuery(QStringLiteral("98"));
  EXPECT_EQ(model.rowCount(), 2);
  model.setQuery(QStringLiteral("PRIYA"));
  // Stops here on a wrong count, since memberAt(0) below needs a row.
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.memberAt(0).userId, QStringLiteral("u1"));
  model.setQuery(QStringLiteral("nobody"));
  EXPECT_EQ(model.rowCount(), 0);
  model.setQuery(QString());
  EXPECT_EQ(model.rowCount(), 3);
  model.setFallbackName(QStringLiteral("Unknown"));
  EXPECT_EQ(model.index(2).data(GroupMemberListModel::NameRole).toString(), QStringLiteral("Unknown"));
}
