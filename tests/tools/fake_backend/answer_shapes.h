#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QJsonObject>

// The members the client's records read from each kind of answer, with the
// kinds its strict readers accept.
enum class Expect { Text, TextOrNull, Integer, IntegerOrNull, Boolean, List, Object, Null };
using Shape = std::vector<std::pair<const char*, Expect>>;

// Whether every member of `shape` is in `object` with an accepted kind.
::testing::AssertionResult hasShape(const QJsonObject& object, const Shape& shape);
// The same for every element of `list`, which must hold at least one.
::testing::AssertionResult allHaveShape(const QJsonValue& list, const Shape& shape);

extern const Shape kMessageShape;       // messageModel
extern const Shape kChatShape;          // chatModel
extern const Shape kProfileShape;       // profileModel, GetUserProfile
extern const Shape kSearchHitShape;     // AdvanceSearchModel
extern const Shape kDeviceShape;        // DeviceModel
extern const Shape kSavedAccountShape;  // SavedAccountModel
extern const Shape kApplicationShape;   // applicationModel
extern const Shape kGroupShape;         // membermodel
extern const Shape kMemberShape;        // GroupMembersList
extern const Shape kCommonGroupShape;   // CommonGroups
extern const Shape kRenameShape;        // GroupNameUpdateModel
extern const Shape kPictureShape;       // UplodProfileImage
