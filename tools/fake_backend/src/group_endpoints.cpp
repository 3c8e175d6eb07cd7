// Groups: creation, members and administrators, name, picture, deletion, and
// the groups two users share.
#include <QJsonArray>

#include "endpoints.h"
#include "json_views.h"
#include "request_reading.h"
#include "uploads.h"

namespace fake {
namespace {
// The group with the id, of which the caller is a member (and, when
// `needAdmin`, an administrator); anything else is refused.
Group& groupOfCaller(Call& call, const QString& groupId, bool needAdmin) {
  // The order of the checks decides the answer: an unknown group gives 404 to everyone, and a
  // stranger is told about membership before administrator rights come up. The later lines use
  // `group` unchecked, so they rely on `refuse` leaving the method.
  Group* group = call.state.groups.find(groupId);
  if (!group) refuse(404, QStringLiteral("Group not found"));
  if (!group->member(call.caller->id)) refuse(403, QStringLiteral("You are not a member of this group"));
  if (needAdmin && !group->isAdmin(call.caller->id)) refuse(403, QStringLiteral("Only a group admin can do this"));
  return *group;
}

void checkSender(const Call& call, const QJsonObject& body) {
  const QJsonValue sender = body.value("SenderId");
  // The caller is known from the token. A null sender passes, and one that is given must have the
  // same id.
  if (!sender.isNull() && sender.toString() != call.caller->id) refuse(403, QStringLiteral("\"SenderId\" is not you"));
}

Reply memberChange(const QString& message) { return Reply::json({{"status", true}, {"message", message}}); }

Reply createGroup(Call& call) {
  static const Schema schema{{"groupName", Kind::Text}, {"memberIds", Kind::TextList}};
  const QJsonObject body = jsonBody(call.request, schema);
  // Trimmed before the check for emptiness, so a name of blanks alone is refused too.
  const QString name = body.value("groupName").toString().trimmed();
  QStringList memberIds;
  for (const QJsonValue& id : body.value("memberIds").toArray()) memberIds.append(id.toString());
  if (name.isEmpty()) badRequest(QStringLiteral("\"groupName\" is required"));
  // Drops every occurrence of the caller, whom `create` adds anyway. A list with nobody but the
  // caller is thus empty and refused below.
  memberIds.removeAll(call.caller->id);
  if (memberIds.isEmpty()) badRequest(QStringLiteral("A group needs at least one other member"));
  // All ids are checked before `create` runs, so a refused request leaves no group behind.
  // Repeated ids pass here; `create` skips them.
  for (const QString& id : memberIds)
    if (!call.state.users.find(id)) badRequest(QStringLiteral("Unknown user \"%1\" in \"memberIds\"").arg(id));
  const Group& group = call.state.groups.create(name, call.caller->id, memberIds, call.state.nowMs());
  return Reply::json(succeeded(QStringLiteral("Group created successfully"), group.id));
}

Reply groupMembers(Call& call) {
  // The id is the part of the path that the router split off as the tail. Any member may read the
  // list, administrator or not.
  const Group& group = groupOfCaller(call, call.tail, false);
  return Reply::json(succeeded(QStringLiteral("Group members fetched successfully"), groupJson(group, call.state)));
}

Reply changeAdmin(Call& call) {
  static const Schema schema{
      {"GroupId", Kind::Text}, {"UserId", Kind::Text}, {"IsAdmin", Kind::Boolean}, nullable({"SenderId", Kind::Text})};
  const QJsonObject body = jsonBody(call.request, schema);
  // Comes before the group is looked up, so a foreign sender gets 403 even when the group does not
  // exist.
  checkSender(call, body);
  Group& group = groupOfCaller(call, body.value("GroupId").toString(), true);
  // Points into the group's own list, so the write below changes the stored member. Nothing may
  // add or remove members in between.
  GroupMember* member = group.member(body.value("UserId").toString());
  if (!member) refuse(404, QStringLiteral("The user is not a member of this group"));
  // Setting the value the member already has is accepted too, and still moves the modification
  // time.
  member->admin = body.value("IsAdmin").toBool();
  group.modifiedMs = call.state.nowMs();
  return Reply::json(succeeded(member->admin ? QStringLiteral("Member is now a group admin")
                                             : QStringLiteral("Admin rights removed")));
}

Reply removeMember(Call& call) {
  static const Schema schema{{"GroupId", Kind::Text}, {"UserId", Kind::Text}, nullable({"SenderId", Kind::Text})};
  const QJsonObject body = jsonBody(call.request, schema);
  checkSender(call, body);
  Group& group = groupOfCaller(call, body.value("GroupId").toString(), true);
  const QString userId = body.value("UserId").toString();
  // Without this check, removing somebody who is not in the group would change nothing and still
  // report success.
  if (!group.member(userId)) refuse(404, QStringLiteral("The user is not a member of this group"));
  std::erase_if(group.members, [&](const GroupMember& member) { return member.userId == userId; });
  group.modifiedMs = call.state.nowMs();
  return memberChange(QStringLiteral("Member removed successfully"));
}

Reply addMember(Call& call) {
  static const Schema schema{{"GroupId", Kind::Text}, {"UserId", Kind::Text}};
  const QJsonObject body = jsonBody(call.request, schema);
  Group& group = groupOfCaller(call, body.value("GroupId").toString(), true);
  const QString userId = body.value("UserId").toString();
  // An id that no user has is told apart from a user who is already in the group, and both are
  // refused before anything changes.
  if (!call.state.users.find(userId)) refuse(404, QStringLiteral("User not found"));
  if (group.member(userId)) badRequest(QStringLiteral("The user is already a member of this group"));
  // Growing the list may move its elements, so a pointer got from `group.member` earlier must not
  // be used after this. New members start without administrator rights.
  group.members.push_back({userId, false, call.state.nowMs()});
  group.modifiedMs = call.state.nowMs();
  return memberChange(QStringLiteral("Member added successfully"));
}

Reply renameGroup(Call& call) {
  // Both values come from the query, not from a body. The group and the caller's rights are
  // settled before the new name is read.
  Group& group = groupOfCaller(call, requiredQuery(call.request, QStringLiteral("GroupId")), true);
  group.name = requiredQuery(call.request, QStringLiteral("GroupName")).trimmed();
  group.modifiedMs = call.state.nowMs();
  return Reply::json(succeeded(QStringLiteral("Group name updated successfully"), group.name));
}

Reply deleteGroup(Call& call) {
  // A copy, not a reference: the group is gone after `remove`, but the answer still needs its id.
  const QString id = groupOfCaller(call, requiredQuery(call.request, QStringLiteral("GroupId")), true).id;
  // Messages and groups live in separate stores. Without this line the conversation would outlive
  // its group.
  call.state.messages.removeGroup(id);
  call.state.groups.remove(id);
  return Reply::json(succeeded(QStringLiteral("Group deleted successfully"), id));
}

Reply uploadGroupPicture(Call& call) {
  // The parameter is spelled "groupid" here, while renaming and deleting read "GroupId". The
  // rights are checked before the picture is stored, so a refused caller leaves no file.
  Group& group = groupOfCaller(call, requiredQuery(call.request, QStringLiteral("groupid")), true);
  const QString path = storePicture(call, QStringLiteral("group"), group.image);
  // Picture and thumbnail share one path, as no smaller copy is made here.
  group.image = path;
  group.thumbnail = path;
  group.modifiedMs = call.state.nowMs();
  return pictureUploaded(call.state, path, QStringLiteral("Group image uploaded successfully"));
}

Reply commonGroups(Call& call) {
  const QString other = requiredQuery(call.request, QStringLiteral("otherUserId"));
  if (!call.state.users.find(other)) refuse(404, QStringLiteral("User not found"));
  QJsonArray list;
  // Starts from the caller's groups, oldest first, and keeps those the other user is in as well.
  // Two users who share no group get an empty list, not an error.
  for (const Group* group : call.state.groups.groupsOf(call.caller->id))
    if (group->member(other))
      list.append(commonGroupJson(*group, call.state.messages.findGroup(group->id), call.caller->id));
  return Reply::json(succeeded(QStringLiteral("Common groups fetched successfully"), list));
}
}  // namespace

// Every route asks for a Bearer token. The handlers use `call.caller` without a null check and
// depend on that: with open access they could run without a caller.
void addGroupEndpoints(Router& router) {
  const QString get = QStringLiteral("GET");
  const QString post = QStringLiteral("POST");
  router.add(post, QStringLiteral("/api/group/create"), Access::Bearer, createGroup);
  router.addWithId(get, QStringLiteral("/api/group/members"), Access::Bearer, groupMembers);
  router.add(post, QStringLiteral("/api/group/groupadmin-member"), Access::Bearer, changeAdmin);
  router.add(post, QStringLiteral("/api/group/remove-member"), Access::Bearer, removeMember);
  router.add(post, QStringLiteral("/api/group/add-member"), Access::Bearer, addMember);
  router.add(post, QStringLiteral("/api/group/ModifyGroupName"), Access::Bearer, renameGroup);
  router.add(post, QStringLiteral("/api/group/DeleteChatGroup"), Access::Bearer, deleteGroup);
  router.add(post, QStringLiteral("/api/group/upload-group-image"), Access::Bearer, uploadGroupPicture);
  router.add(get, QStringLiteral("/api/group/my-groups"), Access::Bearer, commonGroups);
}

}  // namespace fake
