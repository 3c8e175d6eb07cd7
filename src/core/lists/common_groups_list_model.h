#pragma once

#include <QAbstractListModel>
#include <QList>

#include "records/common_groups.h"

// The groups the signed-in user shares with another user, one row per group in
// the order the service gave them, with the texts a row shows.
class CommonGroupsListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    GroupIdRole = Qt::UserRole + 1,  // "" when the group has none
    LastMessageRole,                 // the last message, or "No messages yet"
    InitialRole,                     // the name's first character in upper case, or "G"
    ColourKeyRole,                   // the key of the avatar's colour: the id, or "G"
    PictureRole,                     // the picture's address, or ""
  };

  explicit CommonGroupsListModel(QObject* parent = nullptr);

  void setGroups(QList<CommonGroups> groups);
  const QList<CommonGroups>& groups() const { return m_groups; }

  // DisplayRole is the name, or "Unnamed Group".
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<CommonGroups> m_groups;
};
