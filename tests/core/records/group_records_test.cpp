/*
 * Feeds JSON text through parse and a record's fromJson, then compares the fields read and, in
 * most tests, the bytes that toJson().toJsonBytes() gives back. Comparing bytes also fixes the
 * order of the keys and shows which absent values are written as null and which are left out. A
 * value of the wrong JSON kind must throw JsonTypeError. The tests share no state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/records/json_object.h"
#include "support/qt_printers.h"
#include "records/common_groups.h"
#include "records/group_name_update_model.h"
#include "records/member_model.h"
#include "records/uplod_profile_image.h"
#include "support/failure.h"

namespace {}  // namespace

TEST(MemberModel, ReadsTheGroupWithItsMembersAndWritesThemBack) {
  const QByteArray bytes =
      R"({"groupId":"g1","groupName":"Team","groupImage":"/g.png","createdBy":"u1","isActive":true,)"
      R"("createdOn":"c","modifiedOn":"m","groupMembersList":[)"
      R"({"groupId":"g1","userId":"u2","userName":"Bo","mobileNo":"555","profileImage":"/b.png",)"
      R"("isAdmin":false,"joinedOn":"2024-01-01T00:00:00","isActive":true},)"
      R"({"groupId":null,"userId":"u3","userName":null,"mobileNo":null,"profileImage":null,"isAdmin":null,)"
      R"("joinedOn":null,"isActive":null}]})";
  const membermodel group = membermodel::fromJson(parse(bytes));
  ASSERT_TRUE(group.groupMembersList);
  ASSERT_EQ(group.groupMembersList->size(), 2);
  EXPECT_EQ(group.groupMembersList->at(0).isAdmin, false);
  // In the second member userId alone is not null, so it must equal a record with just that field
  // set: a null reads as absent, not as a wrong kind.
  EXPECT_EQ(group.groupMembersList->at(1), (GroupMembersList{.userId = "u3"}));
  EXPECT_EQ(group.toJson().toJsonBytes(), bytes);
}

TEST(MemberModel, AMissingMemberListStaysNoneAndIsLeftOut) {
  // The list is an explicit null here while groupId has no key at all. Both read as absent, yet
  // groupId is written as null and the list's key is dropped.
  const membermodel missing = membermodel::fromJson(parse(R"({"groupName": "Team", "groupMembersList": null})"));
  EXPECT_EQ(missing.groupMembersList, std::nullopt);
  EXPECT_EQ(missing.toJson().toJsonBytes(),
            R"({"groupId":null,"groupName":"Team","groupImage":null,"createdBy":null,"isActive":null,)"
            R"("createdOn":null,"modifiedOn":null})");

  // An empty list is present, so it is written as [] where a missing one leaves no key.
  const membermodel empty = membermodel::fromJson(parse(R"({"groupMembersList": []})"));
  ASSERT_TRUE(empty.groupMembersList);
  EXPECT_TRUE(empty.groupMembersList->isEmpty());
  EXPECT_TRUE(empty.toJson().toJsonBytes().endsWith(R"("groupMembersList":[]})"));
}

TEST(MemberModel, AWrongKindAnywhereFailsTheWholeGroup) {
  // The wrong values sit at different depths. The 5 follows a good member, so one bad element is
  // enough to lose the group, and neither 1 nor 12 is converted to a flag or a text.
  for (const char* json : {R"({"groupMembersList": [{"userId": "u1"}, 5]})", R"({"groupMembersList": {}})",
                           R"({"groupMembersList": [{"isAdmin": "yes"}]})", R"({"isActive": 1})", R"({"groupId": 12})"})
    EXPECT_THROW(membermodel::fromJson(parse(json)), JsonTypeError) << json;
}

TEST(GroupNameUpdateModel, KeepsErrorsAsTheyCameAndOnlyWhenGiven) {
  const QByteArray withErrors = R"({"success":false,"data":"x","message":"no","errors":["a",1,{"k":null},[true]]})";
  const GroupNameUpdateModel failed = GroupNameUpdateModel::fromJson(parse(withErrors));
  ASSERT_TRUE(failed.errors);
  EXPECT_EQ(failed.errors->size(), 4);
  EXPECT_EQ(failed.toJson().toJsonBytes(), withErrors);

  // data and errors are both missing here, but only errors is left out of the output.
  const GroupNameUpdateModel renamed = GroupNameUpdateModel::fromJson(parse(R"({"success": true, "message": "ok"})"));
  EXPECT_EQ(renamed.errors, std::nullopt);
  EXPECT_EQ(renamed.toJson().toJsonBytes(), R"({"success":true,"data":null,"message":"ok"})");

  for (const char* json : {R"({"success": "true"})", R"({"data": 12})", R"({"errors": "bad"})"})
    EXPECT_THROW(GroupNameUpdateModel::fromJson(parse(json)), JsonTypeError) << json;
}

TEST(CommonGroups, ReadsTheCapitalDIdAndAnIntegerCount) {
  const QByteArray bytes = R"({"groupID":"g1","groupName":"Team","groupImage":"/g","createdBy":"u1","createdOn":"c",)"
                           R"("lastMessage":"hi","lastMessageTime":"t","lastActivityTime":"a","unreadCount":3})";
  const CommonGroups group = CommonGroups::fromJson(parse(bytes));
  EXPECT_EQ(group.groupID, "g1");
  EXPECT_EQ(group.unreadCount, 3);
  EXPECT_EQ(group.toJson().toJsonBytes(), bytes);
  // Keys are matched by case: "groupId" is just an unknown key here, so groupID stays absent and
  // nothing is thrown.
  EXPECT_EQ(CommonGroups::fromJson(parse(R"({"groupId": "lower"})")).groupID, std::nullopt);
  for (const char* json : {R"({"unreadCount": "3"})", R"({"unreadCount": 1.5})", R"({"groupID": 1})"})
    EXPECT_THROW(CommonGroups::fromJson(parse(json)), JsonTypeError) << json;
}

TEST(UplodProfileImage, ReadsTheTopLevelTexts) {
  const UplodProfileImage upload = UplodProfileImage::fromJson(
      parse(R"({"success": true, "message": "ok", "mainImageUrl": "/m", "thumbnailUrl": "/t", "data": {}})"));
  EXPECT_EQ(upload.toJson().toJsonBytes(), R"({"message":"ok","mainImageUrl":"/m","thumbnailUrl":"/t"})");
  EXPECT_THROW(UplodProfileImage::fromJson(parse(R"({"thumbnailUrl": 1})")), JsonTypeError);
}
