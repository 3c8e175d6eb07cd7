/*
 * Serves a group's members as rows narrowed by a search text. setMembers() stores the full list
 * with its folded texts, and applyQuery() gathers the indexes of the matches in m_shown. Row
 * lookups go through m_shown, so a row number is not an index into members(). The query outlives a
 * new load and is applied to it at once.
 */
#include "lists/group_member_list_model.h"

#include <QDateTime>
#include <QLocale>

#include "config/app_config.h"
#include "support/avatar_initials.h"

namespace {

QString textOf(const std::optional<QString>& value) { return value.value_or(QString()); }

// "dd MMM yyyy" of the date as sent (no change of zone); a text that does not
// read as a date is shown as it came.
QString joinedDate(const QString& text) {
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  // Second try for texts the first ISO form does not accept.
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) return text;
  // The fixed English locale keeps month names the same whatever the system language.
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(parsed.date(), QStringLiteral("dd MMM yyyy"));
}

}  // namespace

GroupMemberListModel::GroupMemberListModel(QObject* parent) : QAbstractListModel(parent) {}

int GroupMemberListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant GroupMemberListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_shown.size()) return {};
  const GroupMembersList& member = memberAt(index.row());
  switch (role) {
    case UserIdRole: return textOf(member.userId);
    case Qt::DisplayRole:
    // An empty name counts as missing here, whereas the avatar key below takes any id or name that
    // is present, even an empty one.
    case NameRole: return member.userName && !member.userName->isEmpty() ? *member.userName : m_fallbackName;
    case MobileRole: return textOf(member.mobileNo);
    case PictureRole: return config::pictureAddress(member.profileImage);
    case AvatarKeyRole:
      if (member.userId) return *member.userId;
      if (member.userName) return *member.userName;
      return QStringLiteral("U");
    case InitialRole: return avatar_initials::firstLetter(member.userName, QStringLiteral("U"));
    case IsAdminRole: return member.isAdmin.value_or(false);
    case JoinedRole: {
      const QString joined = textOf(member.joinedOn);
      return joined.isEmpty() ? QString() : QStringLiteral("Joined ") + joinedDate(joined);
    }
    default: return {};
  }
}

void GroupMemberListModel::setMembers(QList<GroupMembersList> members) {
  beginResetModel();
  m_members = std::move(members);
  m_foldedNames.clear();
  m_foldedNumbers.clear();
  m_foldedNames.reserve(m_members.size());
  m_foldedNumbers.reserve(m_members.size());
  // Both folded lists must match m_members index for index, since applyQuery() looks all three up
  // by the same number.
  for (const GroupMembersList& member : m_members) {
    m_foldedNames.append(textOf(member.userName).toLower());
    m_foldedNumbers.append(textOf(member.mobileNo).toLower());
  }
  // Runs before the reset ends, so no view reads rows through indexes that belong to the former
  // list.
  applyQuery();
  endResetModel();
}

void GroupMemberListModel::setQuery(const QString& query) {
  // Repeating the same text costs no reset, so views keep their state.
  if (query == m_query) return;
  beginResetModel();
  m_query = query;
  applyQuery();
  endResetModel();
}

void GroupMemberListModel::applyQuery() {
  m_shown.clear();
  m_shown.reserve(m_members.size());
  const QString folded = m_query.toLower();
  for (int i = 0; i < m_members.size(); ++i) {
    // With members "Anna", "Bob" and "Hank", the query "AN" folds to "an" and leaves m_shown as 0,
    // 2, so row 1 is "Hank".
    if (folded.isEmpty() || m_foldedNames.at(i).contains(folded) || m_foldedNumbers.at(i).contains(folded))
      m_shown.append(i);
  }
}
