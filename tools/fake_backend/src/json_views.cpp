/*
 * Builds the JSON objects that endpoints answer with, from the model's records and a
 * `BackendState` that is only read. `isoTime` and `textOrNull` turn unset values into null, so
 * members stay present in the object even without a value. `addReply` and `addLastMessage` each
 * add a set of members to an object already begun; the chat views and the common group view share
 * the latter, so previews and unread counts follow the same rules in all of them.
 */
#include "json_views.h"

#include <QJsonArray>

namespace fake {
namespace {
// Shared by chat previews and quoted replies, so a deleted message reads the same in both.
const QString kDeletedPreview = QStringLiteral("This message was deleted");

// `present` is separate from the value because zero can be real: an empty file has size 0, which
// must not turn into null.
QJsonValue integerOrNull(qint64 value, bool present) { return present ? QJsonValue(value) : QJsonValue(); }

QString nameOf(const BackendState& state, const QString& userId) {
  const User* user = state.users.find(userId);
  return user ? user->fullName() : QString();
}

QString previewOf(const Message& message) {
  // Deletion is tested first, so text still stored with a deleted message does not show. After
  // that text wins over the file name: a picture "a.png" with the caption "Hi" previews as "Hi",
  // and without a caption as "a.png".
  if (message.deleted) return kDeletedPreview;
  if (!message.text.isEmpty()) return message.text;
  return message.fileName;
}

void addReply(QJsonObject& json, const Message& message, const Conversation& conversation, const BackendState& state) {
  // 0 means that the message is no reply. The quoted message is searched for in this conversation
  // only; when it is not found, the id still goes out and the four members describing it are null.
  const auto quoted = message.replyTo ? conversation.message(message.replyTo) : std::nullopt;
  json.insert(QStringLiteral("replyToMessageId"), integerOrNull(message.replyTo, message.replyTo != 0));
  json.insert(QStringLiteral("replyToSenderName"), quoted ? textOrNull(nameOf(state, quoted->senderId)) : QJsonValue());
  // An empty text stays an empty string here, as with a quoted file that has no caption. Null
  // means that there is no quoted message to show.
  json.insert(QStringLiteral("replyToMessageText"),
              quoted ? QJsonValue(quoted->deleted ? kDeletedPreview : quoted->text) : QJsonValue());
  json.insert(QStringLiteral("replyToMessageType"), quoted ? QJsonValue(quoted->type) : QJsonValue());
  json.insert(QStringLiteral("replyToFilePath"), quoted ? textOrNull(quoted->fileName) : QJsonValue());
}

void addLastMessage(QJsonObject& json, const Conversation* conversation, const QString& viewerId) {
  // Both steps may come up empty: a group can lack a conversation, and a conversation can lack
  // messages. The three members are written all the same, as null, null and 0 when there is no
  // conversation.
  const auto last = conversation ? conversation->newest() : std::nullopt;
  json.insert(QStringLiteral("lastMessage"), last ? QJsonValue(previewOf(*last)) : QJsonValue());
  const bool ownTime = conversation && !conversation->lastMessageTimeText.isEmpty();
  // A time text set on the conversation goes out word for word and wins over the newest message's
  // time, even when there is no message at all.
  json.insert(QStringLiteral("lastMessageTime"), ownTime ? QJsonValue(conversation->lastMessageTimeText)
                                                 : last  ? isoTime(last->sentMs)
                                                         : QJsonValue());
  json.insert(QStringLiteral("unreadCount"), conversation ? conversation->unreadFor(viewerId) : 0);
}
}  // namespace

QJsonValue isoTime(qint64 ms) {
  // 0 stands for "has not happened": a message with `readMs` 0 gets a null "readTime".
  if (ms == 0) return QJsonValue();
  // The time is in UTC, but the text carries no "Z" or offset to say so: 1000 becomes
  // "1970-01-01T00:00:01.000". A reader has to know the zone.
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Empty and unset are the same here, so a client cannot tell a cleared field from one that was
// never filled.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QJsonObject profileJson(const User& user, const BackendState& state) {
  // Names and the mobile number go out even when empty, while the optional texts become null. Each
  // picture appears twice, as the stored path and as an absolute address.
  return {{"userId", user.id},
          {"firstName", user.firstName},
          {"lastName", user.lastName},
          {"birthDate", textOrNull(user.birthDate)},
          {"about", textOrNull(user.about)},
          {"companyName", textOrNull(user.companyName)},
          {"designation", textOrNull(user.designation)},
          {"email", textOrNull(user.email)},
          {"mobileNo", user.mobileNo},
          {"profileImage", textOrNull(user.profileImage)},
          {"profileThumbnail", textOrNull(user.profileThumbnail)},
          {"profileImageUrlServer", textOrNull(state.absoluteUrl(user.profileImage))},
          {"profileThumbnailUrlServer", textOrNull(state.absoluteUrl(user.profileThumbnail))}};
}

QJsonObject searchHitJson(const User& user, const BackendState& state) {
  // "isActive" and "lastSeen" are fixed values, the same for every user, and say nothing about
  // real presence.
  return {{"userId", user.id},
          {"firstName", user.firstName},
          {"lastName", user.lastName},
          {"mobileNo", user.mobileNo},
          {"profileImageUrlServer", textOrNull(state.absoluteUrl(user.profileImage))},
          {"profileThumbnailUrlServer", textOrNull(state.absoluteUrl(user.profileThumbnail))},
          {"isActive", true},
          {"lastSeen", QJsonValue()}};
}

QJsonObject deviceJson(const Session& session) {
  // The device id and the "fcmToken" remain strings even when empty, unlike the other device
  // texts, which become null.
  return {{"sessionID", session.id},
          {"deviceName", textOrNull(session.device.deviceName)},
          {"deviceType", textOrNull(session.device.deviceType)},
          {"deviceId", session.device.deviceId},
          {"ipAddress", textOrNull(session.device.ipAddress)},
          {"loginTime", isoTime(session.loginMs)},
          {"lastActivityTime", isoTime(session.lastActivityMs)},
          {"fcmToken", session.device.fcmToken},
          {"isActive", session.active}};
}

QJsonObject applicationJson(const Application& application, const BackendState& state) {
  return {{"appId", application.id},
          {"appName", application.name},
          {"loginUrl", application.loginUrl},
          {"appType", application.type},
          {"logoUrl", state.absoluteUrl(application.logo)}};
}

// `application` may be null. The account is then still listed, with null for the four members
// taken from the application.
QJsonObject savedAccountJson(const SavedAccount& account, const Application* application, const BackendState& state) {
  // The list carries the password, as the service's does: the client must read
  // it without ever writing it to a log.
  return {{"id", account.id},
          {"appId", account.appId},
          {"appName", application ? QJsonValue(application->name) : QJsonValue()},
          {"appType", application ? QJsonValue(application->type) : QJsonValue()},
          {"nickname", account.nickname},
          {"username", account.username},
          {"password", account.password},
          {"loginUrl", application ? QJsonValue(application->loginUrl) : QJsonValue()},
          {"logoUrl", application ? QJsonValue(state.absoluteUrl(application->logo)) : QJsonValue()}};
}

QJsonObject messageJson(const Message& message, const Conversation& conversation, const BackendState& state) {
  const User* sender = state.users.find(message.senderId);
  // An unknown sender leaves the name and thumbnail null, but the message is still shown. The size
  // depends on `hasFile`, not on being above zero. The thumbnail is the stored path, while the
  // chat views below give absolute addresses.
  QJsonObject json{{"messageId", message.id},
                   {"senderId", message.senderId},
                   {"receiverId", textOrNull(message.receiverId)},
                   {"groupId", textOrNull(message.groupId)},
                   {"messageText", message.text},
                   {"sentTime", isoTime(message.sentMs)},
                   {"deliveredTime", isoTime(message.deliveredMs)},
                   {"readTime", isoTime(message.readMs)},
                   {"messageType", message.type},
                   {"fileName", textOrNull(message.fileName)},
                   {"filePath", textOrNull(message.filePath)},
                   {"fileSize", integerOrNull(message.fileSize, message.hasFile())},
                   {"fileMimeType", textOrNull(message.fileMimeType)},
                   {"isDeleted", message.deleted},
                   {"deletedTime", isoTime(message.deletedMs)},
                   {"isModified", message.modified},
                   {"modifiedTime", isoTime(message.modifiedMs)},
                   {"fileUrlServer1", QJsonValue()},
                   {"fileUrlServer2", QJsonValue()},
                   {"userFullName", sender ? QJsonValue(sender->fullName()) : QJsonValue()},
                   {"senderProfileThumbnail", sender ? textOrNull(sender->profileThumbnail) : QJsonValue()}};
  // Needs the conversation as well as the message, since a reply stores just the id of what it
  // quotes.
  addReply(json, message, conversation, state);
  return json;
}

QJsonObject directChatJson(const Conversation& conversation, const QString& viewerId, const BackendState& state) {
  const User* partner = state.users.find(conversation.partnerOf(viewerId));
  // The chat is named after the other side, so one conversation has two ids: between users "7" and
  // "9", viewer "7" gets "chatId" "9" and viewer "9" gets "7". A partner who is not found leaves
  // the title "Unknown" and null pictures.
  QJsonObject json{{"chatId", conversation.partnerOf(viewerId)},
                   {"title", partner ? partner->fullName() : QStringLiteral("Unknown")},
                   {"chatType", "USER"},
                   {"image", partner ? textOrNull(state.absoluteUrl(partner->profileThumbnail)) : QJsonValue()},
                   {"mainImage", partner ? textOrNull(state.absoluteUrl(partner->profileImage)) : QJsonValue()}};
  addLastMessage(json, &conversation, viewerId);
  return json;
}

QJsonObject groupChatJson(const Group& group, const Conversation* conversation, const QString& viewerId,
                          const BackendState& state) {
  // Unlike a direct chat, the id is the same for every viewer. "image" is the thumbnail and
  // "mainImage" the full picture, as in `directChatJson`.
  QJsonObject json{{"chatId", group.id},
                   {"title", group.name},
                   {"chatType", "GROUP"},
                   {"image", textOrNull(state.absoluteUrl(group.thumbnail))},
                   {"mainImage", textOrNull(state.absoluteUrl(group.image))}};
  // Passed on as it is, null included, so a group without a conversation still gets its
  // last-message members.
  addLastMessage(json, conversation, viewerId);
  return json;
}

QJsonObject groupJson(const Group& group, const BackendState& state) {
  QJsonArray members;
  // Keeps the stored order. A member whose user is not found stays in the list, with null for
  // name, number and picture.
  for (const GroupMember& member : group.members) {
    const User* user = state.users.find(member.userId);
    members.append(QJsonObject{{"groupId", group.id},
                               {"userId", member.userId},
                               {"userName", user ? QJsonValue(user->fullName()) : QJsonValue()},
                               {"mobileNo", user ? QJsonValue(user->mobileNo) : QJsonValue()},
                               {"profileImage", user ? textOrNull(user->profileImage) : QJsonValue()},
                               {"isAdmin", member.admin},
                               {"joinedOn", isoTime(member.joinedMs)},
                               {"isActive", true}});
  }
  return {{"groupId", group.id},
          {"groupName", group.name},
          {"groupImage", textOrNull(group.image)},
          {"createdBy", group.createdBy},
          {"isActive", true},
          {"createdOn", isoTime(group.createdMs)},
          {"modifiedOn", isoTime(group.modifiedMs)},
          {"groupMembersList", members}};
}

QJsonObject commonGroupJson(const Group& group, const Conversation* conversation, const QString& viewerId) {
  // The id is spelled "groupID" here but "groupId" in `groupJson`. "lastActivityTime" is when the
  // group itself last changed, such as by a new name or member; the time of the newest message is
  // the separate "lastMessageTime" added below.
  QJsonObject json{{"groupID", group.id},
                   {"groupName", group.name},
                   {"groupImage", textOrNull(group.image)},
                   {"createdBy", group.createdBy},
                   {"createdOn", isoTime(group.createdMs)},
                   {"lastActivityTime", isoTime(group.modifiedMs)}};
  addLastMessage(json, conversation, viewerId);
  return json;
}

}  // namespace fake
