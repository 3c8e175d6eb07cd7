#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVector>

#include "records/member_model.h"

// The members of one group as rows, in the order the service sent them, with
// an optional search text that keeps only the members whose name or number
// holds it. A search runs over texts folded to lower case once per load, so
// filtering a large group costs one substring test per member.
class GroupMemberListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    UserIdRole = Qt::UserRole + 1,  // "" when absent
    NameRole,                       // the name, or the model's fallback name
    MobileRole,                     // "" when absent
    PictureRole,                    // the picture's full address, "" for none
    AvatarKeyRole,                  // what picks the avatar's colour
    InitialRole,                    // what the avatar shows without a picture
    IsAdminRole,
    JoinedRole,  // "Joined " and the date, "" without a date
  };

  explicit GroupMemberListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // What a member without a name is called: "Unknown User" on the group page,
  // "Unknown" on its search page.
  void setFallbackName(QString name) { m_fallbackName = std::move(name); }
  void setMembers(QList<GroupMembersList> members);
  const QList<GroupMembersList>& members() const { return m_members; }
  // Keeps the members whose name or number, in lower case, holds `query` in
  // lower case; "" shows every member.
  void setQuery(const QString& query);
  const QString& query() const { return m_query; }
  // The member shown in `row`.
  const GroupMembersList& memberAt(int row) const { return m_members.at(m_shown.at(row)); }

 private:
  void applyQuery();

  QList<GroupMembersList> m_members;
  QVector<QString> m_foldedNames;    // per member, lower case
  QVector<QString> m_foldedNumbers;  // per member, lower case
  QVector<int> m_shown;              // indexes into m_members
  QString m_query;
  QString m_fallbackName = QStringLiteral("Unknown User");
};
