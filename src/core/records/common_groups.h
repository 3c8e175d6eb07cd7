/*
 * Holds a shared group whose members may each be missing, together with the one list of keys that
 * reading and writing both walk.
 */
#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// A group shared with another user.
struct CommonGroups {
  std::optional<QString> groupID{};
  std::optional<QString> groupName{};
  std::optional<QString> groupImage{};
  std::optional<QString> createdBy{};
  std::optional<QString> createdOn{};
  std::optional<QString> lastMessage{};
  std::optional<QString> lastMessageTime{};
  std::optional<QString> lastActivityTime{};
  std::optional<qint64> unreadCount{};

  static CommonGroups fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  // Self is CommonGroups when reading and const CommonGroups when writing, so one list serves
  // both. A member left out here would be neither read nor written, though operator== would still
  // compare it.
  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("groupID", self.groupID);
    visit("groupName", self.groupName);
    visit("groupImage", self.groupImage);
    visit("createdBy", self.createdBy);
    visit("createdOn", self.createdOn);
    visit("lastMessage", self.lastMessage);
    visit("lastMessageTime", self.lastMessageTime);
    visit("lastActivityTime", self.lastActivityTime);
    visit("unreadCount", self.unreadCount);
  }

  bool operator==(const CommonGroups&) const = default;
};
