/*
 * Holds the groups by id, beside a list of ids in creation order that gives `groupsOf` its order.
 * `create` and `remove` change both together.
 */
#include "group_book.h"

#include <algorithm>

#include <QStringList>

namespace fake {

Group& GroupBook::create(const QString& name, const QString& creatorId, const QStringList& memberIds, qint64 nowMs) {
  const QString id = QString::number(m_nextId++);
  Group group{id, name, creatorId, nowMs, nowMs, {}, {}, {{creatorId, true, nowMs}}};
  // The creator is already in the list, so neither their own id nor a repeated one adds a second
  // member.
  for (const QString& memberId : memberIds)
    if (!group.member(memberId)) group.members.push_back({memberId, false, nowMs});
  m_order.push_back(id);
  return m_groups[id] = std::move(group);
}

const Group* GroupBook::find(const QString& id) const {
  const auto found = m_groups.find(id);
  return found == m_groups.end() ? nullptr : &found->second;
}

Group* GroupBook::find(const QString& id) { return const_cast<Group*>(std::as_const(*this).find(id)); }

void GroupBook::remove(const QString& id) {
  m_groups.erase(id);
  std::erase(m_order, id);
}

std::vector<const Group*> GroupBook::groupsOf(const QString& userId) const {
  std::vector<const Group*> groups;
  for (const QString& id : m_order) {
    // `at` throws for an unknown id, so both containers must hold the same ids.
    const Group& group = m_groups.at(id);
    if (group.member(userId)) groups.push_back(&group);
  }
  return groups;
}

}  // namespace fake
