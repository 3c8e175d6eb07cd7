#pragma once

#include <QList>

#include "navigation/page.h"
#include "records/member_model.h"

class GroupMemberListModel;
class GroupMemberListView;
class QLabel;
class QLineEdit;
class QToolButton;

// The search page over a group's members: a blue bar with the query, and the
// members whose name or number holds it (every member for an empty query).
// A tap on a member closes the page with that member's user id as its result.
class MemberSearchDelegate : public Page {
  Q_OBJECT
 public:
  explicit MemberSearchDelegate(QList<GroupMembersList> members, QWidget* parent = nullptr);

  QLineEdit* queryField() const { return m_query; }
  QToolButton* backButton() const { return m_back; }
  QToolButton* clearButton() const { return m_clear; }
  GroupMemberListView* resultList() const { return m_list; }
  GroupMemberListModel* results() const { return m_model; }
  // Whether "No members found" is shown.
  bool showsNoMatches() const;

 private:
  void refresh();

  QToolButton* m_back;
  QLineEdit* m_query;
  QToolButton* m_clear;
  GroupMemberListModel* m_model;
  GroupMemberListView* m_list;
  QWidget* m_empty;
  QLabel* m_emptyText;
};
