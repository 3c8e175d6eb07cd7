/*
 * Checks JSON answers against tables that pair each member's name with the kind of value it must
 * hold. A single object goes through hasShape, and a list passes each element to it in turn. Both
 * report the first mismatch as a gtest failure that names the member. The tables describe kinds
 * only, so a test that cares about a value has to compare it separately.
 */
#include "answer_shapes.h"

#include <QJsonArray>

#include "fake_backend.h"
#include "request_reading.h"

namespace {
// Null is accepted only where the kind says so. A missing member never gets this far, since
// hasShape rejects it first.
bool accepts(Expect expect, const QJsonValue& value) {
  switch (expect) {
    case Expect::Text: return value.isString();
    case Expect::TextOrNull: return value.isString() || value.isNull();
    case Expect::Integer: return fake::isJsonInteger(value);
    case Expect::IntegerOrNull: return fake::isJsonInteger(value) || value.isNull();
    case Expect::Boolean: return value.isBool();
    case Expect::List: return value.isArray();
    case Expect::Object: return value.isObject();
    case Expect::Null: return value.isNull();
  }
  // Reached only by a value outside the enumeration, which then matches nothing.
  return false;
}
}  // namespace

::testing::AssertionResult hasShape(const QJsonObject& object, const Shape& shape) {
  // Only the members in the shape are looked at, so an answer with extra ones still passes.
  for (const auto& [key, expect] : shape) {
    const QJsonValue value = object.value(QLatin1String(key));
    // Missing and null are different: for a member that may be null, {"groupId": null} passes and
    // {} fails.
    if (value.isUndefined()) return ::testing::AssertionFailure() << "member \"" << key << "\" is missing";
    // The number in the message is Qt's QJsonValue type, so a text where a boolean belongs is
    // reported as type 3.
    if (!accepts(expect, value))
      return ::testing::AssertionFailure()
             << "member \"" << key << "\" has the wrong kind (type " << value.type() << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult allHaveShape(const QJsonValue& list, const Shape& shape) {
  // An empty list fails, because with no element to check the shape would pass without having been
  // tested.
  if (!list.isArray() || list.toArray().isEmpty()) return ::testing::AssertionFailure() << "not a non-empty list";
  int index = 0;
  for (const QJsonValue& element : list.toArray()) {
    if (!element.isObject()) return ::testing::AssertionFailure() << "element " << index << " is not an object";
    // The position is added to the member's own message, giving for example: member "title" is
    // missing in element 2. Positions count from 0.
    if (auto result = hasShape(element.toObject(), shape); !result) return result << " in element " << index;
    ++index;
  }
  return ::testing::AssertionSuccess();
}

// Message ids are integers, while user and group ids are text. The receiver and the group may each
// be null, but both members must be present, as must the file and reply members of a message that
// has neither.
const Shape kMessageShape{{"messageId", Expect::Integer},
                          {"senderId", Expect::Text},
                          {"receiverId", Expect::TextOrNull},
                          {"groupId", Expect::TextOrNull},
                          {"messageText", Expect::TextOrNull},
                          {"sentTime", Expect::Text},
                          {"deliveredTime", Expect::TextOrNull},
                          {"readTime", Expect::TextOrNull},
                          {"messageType", Expect::Text},
                          {"fileName", Expect::TextOrNull},
                          {"filePath", Expect::TextOrNull},
                          {"fileSize", Expect::IntegerOrNull},
                          {"fileMimeType", Expect::TextOrNull},
                          {"isDeleted", Expect::Boolean},
                          {"deletedTime", Expect::TextOrNull},
                          {"isModified", Expect::Boolean},
                          {"modifiedTime", Expect::TextOrNull},
                          {"fileUrlServer1", Expect::TextOrNull},
                          {"fileUrlServer2", Expect::TextOrNull},
                          {"userFullName", Expect::TextOrNull},
                          {"senderProfileThumbnail", Expect::TextOrNull},
                          {"replyToMessageId", Expect::IntegerOrNull},
                          {"replyToSenderName", Expect::TextOrNull},
                          {"replyToMessageText", Expect::TextOrNull},
                          {"replyToMessageType", Expect::TextOrNull},
                          {"replyToFilePath", Expect::TextOrNull}};

// The unread count has to be a number even when nothing is unread: 0 passes and null fails.
const Shape kChatShape{{"chatId", Expect::Text},
                       {"title", Expect::Text},
                       {"lastMessage", Expect::TextOrNull},
                       {"lastMessageTime", Expect::TextOrNull},
                       {"unreadCount", Expect::Integer},
                       {"chatType", Expect::Text},
                       {"image", Expect::TextOrNull},
                       {"mainImage", Expect::TextOrNull}};

// Only the id must be text. A profile with every other member null still fits, so tests compare
// names and numbers themselves.
const Shape kProfileShape{{"userId", Expect::Text},
                          {"firstName", Expect::TextOrNull},
                          {"lastName", Expect::TextOrNull},
                          {"birthDate", Expect::TextOrNull},
                          {"about", Expect::TextOrNull},
                          {"companyName", Expect::TextOrNull},
                          {"designation", Expect::TextOrNull},
                          {"email", Expect::TextOrNull},
                          {"mobileNo", Expect::TextOrNull},
                          {"profileImage", Expect::TextOrNull},
                          {"profileThumbnail", Expect::TextOrNull},
                          {"profileThumbnailUrlServer", Expect::TextOrNull}};

// The last-seen member must be present and null. A time in it would fail.
const Shape kSearchHitShape{{"userId", Expect::Text},
                            {"firstName", Expect::TextOrNull},
                            {"lastName", Expect::TextOrNull},
                            {"mobileNo", Expect::TextOrNull},
                            {"profileThumbnailUrlServer", Expect::TextOrNull},
                            {"profileImageUrlServer", Expect::TextOrNull},
                            {"isActive", Expect::Boolean},
                            {"lastSeen", Expect::Null}};

// Names are matched exactly, and here the session's ends in a capital "ID", unlike the "sessionId"
// sent in a logout request. The token may be empty text but not null.
const Shape kDeviceShape{
    {"sessionID", Expect::Text},        {"deviceName", Expect::TextOrNull}, {"deviceType", Expect::TextOrNull},
    {"deviceId", Expect::Text},         {"ipAddress", Expect::TextOrNull},  {"loginTime", Expect::Text},
    {"lastActivityTime", Expect::Text}, {"fcmToken", Expect::Text},         {"isActive", Expect::Boolean}};

// The application's name may be null here, although kApplicationShape requires it as text.
const Shape kSavedAccountShape{
    {"id", Expect::Integer},          {"appId", Expect::Integer},       {"appName", Expect::TextOrNull},
    {"appType", Expect::TextOrNull},  {"nickname", Expect::TextOrNull}, {"username", Expect::TextOrNull},
    {"password", Expect::TextOrNull}, {"loginUrl", Expect::TextOrNull}, {"logoUrl", Expect::TextOrNull}};

const Shape kApplicationShape{{"appId", Expect::Integer},
                              {"appName", Expect::Text},
                              {"loginUrl", Expect::Text},
                              {"appType", Expect::TextOrNull},
                              {"logoUrl", Expect::TextOrNull}};

// The member list only has to be a list. It may be empty, and its elements need a check of their
// own.
const Shape kGroupShape{{"groupId", Expect::Text},          {"groupName", Expect::Text},
                        {"groupImage", Expect::TextOrNull}, {"createdBy", Expect::Text},
                        {"isActive", Expect::Boolean},      {"createdOn", Expect::Text},
                        {"modifiedOn", Expect::TextOrNull}, {"groupMembersList", Expect::List}};

const Shape kMemberShape{{"groupId", Expect::Text},
                         {"userId", Expect::Text},
                         {"userName", Expect::TextOrNull},
                         {"mobileNo", Expect::TextOrNull},
                         {"profileImage", Expect::TextOrNull},
                         {"isAdmin", Expect::Boolean},
                         {"joinedOn", Expect::Text},
                         {"isActive", Expect::Boolean}};

// The id is spelled "groupID" here and "groupId" in kGroupShape, so the two shapes cannot stand in
// for each other.
const Shape kCommonGroupShape{{"groupID", Expect::Text},
                              {"groupName", Expect::Text},
                              {"groupImage", Expect::TextOrNull},
                              {"createdBy", Expect::Text},
                              {"createdOn", Expect::Text},
                              {"lastMessage", Expect::TextOrNull},
                              {"lastMessageTime", Expect::TextOrNull},
                              {"lastActivityTime", Expect::TextOrNull},
                              {"unreadCount", Expect::Integer}};

// The data member is itself a text, not an object with members of its own.
const Shape kRenameShape{{"success", Expect::Boolean}, {"data", Expect::Text}, {"message", Expect::Text}};

// Both addresses sit beside "success" at the top level, so this shape is checked against the whole
// answer and not its data.
const Shape kPictureShape{{"success", Expect::Boolean},
                          {"message", Expect::Text},
                          {"mainImageUrl", Expect::Text},
                          {"thumbnailUrl", Expect::Text}};
