// Groups: creation, members and administrators, name, picture, deletion and
// the groups two users share.
#include <QJsonArray>

#include "answer_shapes.h"
#include "demo_files.h"
#include "wire_test.h"

namespace {
// Exercises the group endpoints from the view of an administrator, a plain member and an outsider.
// SetUp creates one group through the API as the user me, with priya as the other member. The
// tests then switch roles by signing in as somebody else, and since the client is shared, each
// request runs as the user signed in last. Results are read back through the API where the
// answer's shape matters, and straight from the backend's state where only the effect does.
class Groups : public WireTest {
 protected:
  // The name is sent with blanks around it so that a test can see them trimmed. Only priya is
  // listed as a member, as the creator is added by the server.
  void SetUp() override {
    WireTest::SetUp();
    signIn(me);
    groupId = https()
                  .post(QStringLiteral("/api/group/create"),
                        QJsonObject{{"groupName", " Team "}, {"memberIds", QJsonArray{priya}}})
                  .data()
                  .toString();
  }

  // Works only while a member is signed in: an outsider gets 403 and no group data.
  QJsonObject group() { return https().get(QStringLiteral("/api/group/members/") + groupId).data().toObject(); }
  // Reads the state directly, whoever is signed in. It dereferences the result of the lookup, so
  // it must not be called after the group has been deleted.
  const fake::Group& stored() { return *state().groups.find(groupId); }

  // For endpoints that take a JSON body. Those that take their arguments in the query are called
  // on the client directly.
  WireReply post(const char* path, const QJsonObject& body) { return https().post(QLatin1String(path), body); }

  // Set anew for each test by SetUp. If the creation failed it would be empty, which the first
  // test checks before anything else.
  QString groupId;
};

TEST_F(Groups, CreatedGroupHasItsCreatorAsAdministrator) {
  ASSERT_FALSE(groupId.isEmpty());
  const QJsonObject read = group();
  ASSERT_TRUE(hasShape(read, kGroupShape));
  ASSERT_TRUE(allHaveShape(read.value("groupMembersList"), kMemberShape));
  EXPECT_EQ(read.value("groupName").toString(), QStringLiteral("Team"));
  EXPECT_EQ(read.value("createdBy").toString(), me);
  const QJsonArray members = read.value("groupMembersList").toArray();
  ASSERT_EQ(members.size(), 2);
  // The creator comes first in the list, ahead of the members named in the request.
  EXPECT_EQ(members[0].toObject().value("userId").toString(), me);
  EXPECT_TRUE(members[0].toObject().value("isAdmin").toBool());
  EXPECT_EQ(members[1].toObject().value("userName").toString(), QStringLiteral("Priya Patel"));
  EXPECT_FALSE(members[1].toObject().value("isAdmin").toBool());

  // Listing only oneself leaves a group of one, which is refused just like an unknown member id.
  EXPECT_EQ(post("/api/group/create", {{"groupName", "Alone"}, {"memberIds", QJsonArray{me}}}).status, 400);
  EXPECT_EQ(post("/api/group/create", {{"groupName", "X"}, {"memberIds", QJsonArray{"404"}}}).status, 400);
  signIn(rohan);
  // An existing group answers an outsider with 403, an unknown one with 404.
  EXPECT_EQ(https().get(QStringLiteral("/api/group/members/") + groupId).status, 403);
  EXPECT_EQ(https().get(QStringLiteral("/api/group/members/999")).status, 404);
}

TEST_F(Groups, AdministratorsManageMembersAndRights) {
  const WireReply added = post("/api/group/add-member", {{"GroupId", groupId}, {"UserId", rohan}});
  EXPECT_TRUE(added.json().value("status").toBool());
  // Adding a member twice is an error and not a silent success.
  EXPECT_EQ(post("/api/group/add-member", {{"GroupId", groupId}, {"UserId", rohan}}).status, 400);

  // A null SenderId is accepted and the signed-in user acts. A SenderId that names somebody else
  // is refused below, even though that user has just become an administrator.
  const QJsonObject promote{{"GroupId", groupId}, {"UserId", priya}, {"IsAdmin", true}, {"SenderId", QJsonValue()}};
  EXPECT_TRUE(post("/api/group/groupadmin-member", promote).json().value("success").toBool());
  EXPECT_TRUE(stored().isAdmin(priya));
  QJsonObject asOther = promote;
  asOther["SenderId"] = priya;
  EXPECT_EQ(post("/api/group/groupadmin-member", asOther).status, 403);

  const WireReply removed =
      post("/api/group/remove-member", {{"GroupId", groupId}, {"UserId", rohan}, {"SenderId", me}});
  EXPECT_TRUE(removed.json().value("status").toBool());
  EXPECT_EQ(stored().member(rohan), nullptr);
  // The member is already gone, so the same request now finds nobody to remove.
  EXPECT_EQ(post("/api/group/remove-member", {{"GroupId", groupId}, {"UserId", rohan}, {"SenderId", me}}).status, 404);

  signIn(priya);
  // Possible only because priya was promoted above. The creator has no special standing and can
  // lose the rights like any other administrator.
  const QJsonObject demote{{"GroupId", groupId}, {"UserId", me}, {"IsAdmin", false}, {"SenderId", priya}};
  EXPECT_TRUE(post("/api/group/groupadmin-member", demote).json().value("success").toBool());
  signIn(me);
  // The demoted creator is still a member, so these refusals come from the missing rights and not
  // from missing membership.
  EXPECT_EQ(post("/api/group/add-member", {{"GroupId", groupId}, {"UserId", rohan}}).status, 403);
  EXPECT_EQ(post("/api/group/remove-member", {{"GroupId", groupId}, {"UserId", priya}, {"SenderId", me}}).status, 403);
}

TEST_F(Groups, RenameKeepsAnEncodedNameWhole) {
  // arg() replaces only the lowest-numbered marker, here %1, so the escapes %20, %26 and %2B stay
  // as they are. They stand for a blank, an ampersand and a plus. Decoding before the query is
  // split would cut the name after the A.
  const WireReply renamed =
      https().post(QStringLiteral("/api/group/ModifyGroupName?GroupId=%1&GroupName=Team%20A%26B%2B1").arg(groupId));
  ASSERT_TRUE(hasShape(renamed.json(), kRenameShape));
  EXPECT_EQ(renamed.data().toString(), QStringLiteral("Team A&B+1"));
  EXPECT_EQ(group().value("groupName").toString(), QStringLiteral("Team A&B+1"));
  signIn(priya);
  EXPECT_EQ(https().post(QStringLiteral("/api/group/ModifyGroupName?GroupId=%1&GroupName=Mine").arg(groupId)).status,
            403);
}

TEST_F(Groups, PictureUploadAnswersTheAddressTheChatListShows) {
  // The bytes are a PNG but the name ends in .jpg, and the picture is later served as JPEG, so the
  // type announced follows the file name.
  const WireReply upload =
      https().postForm(QStringLiteral("/api/group/upload-group-image?groupid=") + groupId, {},
                       {{QStringLiteral("file"), QStringLiteral("team.jpg"), fake::solidPng(4, 4, Qt::red)}});
  ASSERT_TRUE(hasShape(upload.json(), kPictureShape));
  const QString url = upload.json().value("mainImageUrl").toString();
  // The upload answers a full address, so a client without a base address can fetch it.
  EXPECT_EQ(WireClient(QString()).get(url).contentType, QByteArrayLiteral("image/jpeg"));
  const QJsonObject chat = https().get(QStringLiteral("/api/home/chats")).data().toArray()[0].toObject();
  EXPECT_EQ(chat.value("mainImage").toString(), url);
  // The group itself holds only the path. Joined with the HTTP base address, it must give what the
  // upload answered and the chat list shows.
  EXPECT_EQ(backend().httpBaseUrl() + group().value("groupImage").toString(), url);
}

TEST_F(Groups, PictureUploadRefusesWhatIsNoPictureAndKeepsTheOldOne) {
  const QString path = QStringLiteral("/api/group/upload-group-image?groupid=") + groupId;
  // A valid picture has to be in place first, otherwise the later comparison would only show that
  // nothing was stored in an empty field.
  ASSERT_EQ(
      https()
          .postForm(path, {}, {{QStringLiteral("file"), QStringLiteral("old.png"), fake::solidPng(4, 4, Qt::red)}})
          .status,
      200);
  const QString before = stored().image;
  // The middle case keeps 12 bytes: the PNG signature takes 8, so a check of the signature alone
  // would accept it. The picture must really decode.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"words named like a picture", "just some words"},
      {"the first bytes of a PNG and no more", fake::solidPng(4, 4, Qt::blue).left(12)},
      {"a PDF", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const WireReply refused =
        https().postForm(path, {}, {{QStringLiteral("file"), QStringLiteral("team.png"), row.bytes}});
    // The upload is named team.png in each case, so the refusal has to come from the content.
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json().value("message").toString(), QStringLiteral("The file is not a picture"));
    // A refused upload must leave the stored address alone, not clear it.
    EXPECT_EQ(stored().image, before);
  }
}

TEST_F(Groups, DeletingAGroupRemovesItAndItsMessages) {
  // Gives the group a conversation, so that there is something to remove along with it.
  addMessage(priya, QString(), QStringLiteral("bye"), groupId);
  signIn(priya);
  // A plain member may not delete the group, and this failed attempt must leave it in place for
  // the administrator's request.
  EXPECT_EQ(https().post(QStringLiteral("/api/group/DeleteChatGroup?GroupId=") + groupId).status, 403);
  signIn(me);
  const WireReply deleted = https().post(QStringLiteral("/api/group/DeleteChatGroup?GroupId=") + groupId);
  ASSERT_TRUE(hasShape(deleted.json(), kRenameShape));
  EXPECT_EQ(deleted.data().toString(), groupId);
  EXPECT_EQ(https().get(QStringLiteral("/api/group/members/") + groupId).status, 404);
  EXPECT_TRUE(https().get(QStringLiteral("/api/home/chats")).data().toArray().isEmpty());
  // The messages are really dropped from the store, not merely hidden because the group is missing
  // from the list.
  EXPECT_EQ(state().messages.findGroup(groupId), nullptr);
}

TEST_F(Groups, CommonGroupsAreThoseBothUsersBelongTo) {
  // A second group that priya does not belong to. It must stay out of the answer, which is why
  // exactly one entry is expected below.
  https().post(QStringLiteral("/api/group/create"),
               QJsonObject{{"groupName", "Other"}, {"memberIds", QJsonArray{rohan}}});
  addMessage(priya, QString(), QStringLiteral("hello team"), groupId);
  const WireReply shared = https().get(QStringLiteral("/api/group/my-groups?otherUserId=") + priya);
  ASSERT_TRUE(allHaveShape(shared.data(), kCommonGroupShape));
  const QJsonArray list = shared.data().toArray();
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].toObject().value("groupID").toString(), groupId);
  EXPECT_EQ(list[0].toObject().value("lastMessage").toString(), QStringLiteral("hello team"));
  // The message came from priya and has not been read by the signed-in user, so it counts as one
  // unread.
  EXPECT_EQ(list[0].toObject().value("unreadCount").toInt(), 1);
  // A known user without a shared group gets an empty list, while an unknown id is answered with
  // 404.
  const QString loner = addUser(QStringLiteral("Lone"), QStringLiteral("User"), QStringLiteral("9876500009"));
  EXPECT_TRUE(https().get(QStringLiteral("/api/group/my-groups?otherUserId=") + loner).data().toArray().isEmpty());
  EXPECT_EQ(https().get(QStringLiteral("/api/group/my-groups?otherUserId=404")).status, 404);
}
}  // namespace
