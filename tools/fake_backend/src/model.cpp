/*
 * Small lookups on the in-memory records: a user's full name, and a group's members by user id.
 */
#include "model.h"

#include <algorithm>

namespace fake {

// Trimming drops the joining space when either name is empty.
QString User::fullName() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }

const GroupMember* Group::member(const QString& userId) const {
  const auto found =
      std::find_if(members.begin(), members.end(), [&](const GroupMember& m) { return m.userId == userId; });
  return found == members.end() ? nullptr : &*found;
}

GroupMember* Group::member(const QString& userId) {
  // The cast is sound because this overload runs only on a non-const Group.
  return const_cast<GroupMember*>(std::as_const(*this).member(userId));
}

bool Group::isAdmin(const QString& userId) const {
  const GroupMember* found = member(userId);
  return found && found->admin;
}

}  // namespace fake
