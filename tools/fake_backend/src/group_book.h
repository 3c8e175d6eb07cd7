#pragma once

#include <unordered_map>
#include <vector>

#include "model.h"

namespace fake {

// The groups with their members and administrators.
class GroupBook {
 public:
  // A new group whose creator is its first member and administrator.
  Group& create(const QString& name, const QString& creatorId, const QStringList& memberIds, qint64 nowMs);
  const Group* find(const QString& id) const;
  Group* find(const QString& id);
  void remove(const QString& id);
  // The groups `userId` belongs to, oldest first.
  std::vector<const Group*> groupsOf(const QString& userId) const;

 private:
  std::unordered_map<QString, Group> m_groups;
  std::vector<QString> m_order;
  int m_nextId = 2001;
};

}  // namespace fake
