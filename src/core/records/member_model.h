/*
 * Describes a group and the people in it as two nested records, each with one key list that serves
 * reading and writing. The group's list is read and written element by element through the member
 * record's own fromJson and toJson.
 */
#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "support/ordered_json.h"

// One member of a group.
struct GroupMembersList {
  std::optional<QString> groupId{};
  std::optional<QString> userId{};
  std::optional<QString> userName{};
  std::optional<QString> mobileNo{};
  std::optional<QString> profileImage{};  // a server path
  // None means the service didn't say, which is distinct from false and is written back as null.
  std::optional<bool> isAdmin{};
  std::optional<QString> joinedOn{};  // ISO-8601
  std::optional<bool> isActive{};

  static GroupMembersList fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  // Self is const when writing and non-const when reading. The keys are written in the order
  // listed here.
  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("groupId", self.groupId);
    visit("userId", self.userId);
    visit("userName", self.userName);
    visit("mobileNo", self.mobileNo);
    visit("profileImage", self.profileImage);
    visit("isAdmin", self.isAdmin);
    visit("joinedOn", self.joinedOn);
    visit("isActive", self.isActive);
  }

  bool operator==(const GroupMembersList&) const = default;
};

// A group with its members. A missing member list stays none (not empty), and
// is then left out when written.
struct membermodel {
  std::optional<QString> groupId{};
  std::optional<QString> groupName{};
  std::optional<QString> groupImage{};
  std::optional<QString> createdBy{};
  std::optional<bool> isActive{};
  std::optional<QString> createdOn{};
  std::optional<QString> modifiedOn{};
  std::optional<QList<GroupMembersList>> groupMembersList{};

  static membermodel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("groupId", self.groupId);
    visit("groupName", self.groupName);
    visit("groupImage", self.groupImage);
    visit("createdBy", self.createdBy);
    visit("isActive", self.isActive);
    visit("createdOn", self.createdOn);
    visit("modifiedOn", self.modifiedOn);
    // The QList overloads of the visitor are chosen here. One element that is no object, or has a
    // member of the wrong kind, makes reading the whole group throw.
    visit("groupMembersList", self.groupMembersList);
  }

  bool operator==(const membermodel&) const = default;
};
