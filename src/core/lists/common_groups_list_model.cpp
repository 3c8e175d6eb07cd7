/*
 * Presents a list of groups as read-only rows, with a fallback text for fields a group lacks.
 * setGroups() swaps the whole list under a model reset, and data() reads the stored records
 * directly.
 */
#include "lists/common_groups_list_model.h"

#include "config/app_config.h"
#include "support/avatar_initials.h"

CommonGroupsListModel::CommonGroupsListModel(QObject* parent) : QAbstractListModel(parent) {}

void CommonGroupsListModel::setGroups(QList<CommonGroups> groups) {
  // A reset makes views drop their selection and persistent indexes, so rows need no matching
  // between the lists.
  beginResetModel();
  m_groups = std::move(groups);
  endResetModel();
}

int CommonGroupsListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant CommonGroupsListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const CommonGroups& group = m_groups.at(index.row());
  switch (role) {
    // The fallback applies to an absent name only; an empty one is returned empty.
    case Qt::DisplayRole: return group.groupName.value_or(QStringLiteral("Unnamed Group"));
    case GroupIdRole: return group.groupID.value_or(QString());
    case LastMessageRole: return group.lastMessage.value_or(QStringLiteral("No messages yet"));
    case InitialRole: return avatar_initials::firstLetter(group.groupName, QStringLiteral("G"));
    case ColourKeyRole: return group.groupID.value_or(QStringLiteral("G"));
    case PictureRole: return config::pictureAddress(group.groupImage);
    default: return {};
  }
}
