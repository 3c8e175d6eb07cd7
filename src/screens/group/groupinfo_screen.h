#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>

#include "navigation/page.h"
#include "profile/picture_source_sheet.h"
#include "records/member_model.h"

class CommonProfileSliverAppBar;
class GroupMemberListModel;
class GroupMemberListView;
class GroupProgressDialog;
class QLabel;
class QMenu;
class ProfileSliverScrollView;
class QToolButton;

// The group information page a group conversation opens: the group's
// picture, name and member count in the header, its members with their role
// and join date, and the group's actions. Everyone may copy the details,
// search the members, open a member's chat and add a member; administrators
// also rename and delete the group, change its picture, make or dismiss
// administrators and remove members.
class GroupinfoScreen : public Page {
  Q_OBJECT
 public:
  // `flag` is passed by every caller and not read.
  GroupinfoScreen(QString groupId, bool flag, QString groupName, std::optional<QString> groupImage = std::nullopt,
                  QWidget* parent = nullptr);

  // --- loading and what was loaded
  QCoro::Task<> loadMembers();
  bool isCurrentUserAdmin() const;
  bool isLoading() const { return m_isLoading; }
  const QList<GroupMembersList>& memberList() const { return m_memberList; }
  const QString& currentGroupTitle() const { return m_currentGroupTitle; }
  const std::optional<QString>& uploadedImageUrl() const { return m_uploadedImageUrl; }
  const QString& groupId() const { return m_groupId; }

  // --- member operations
  void showActionDialog(const QString& action, const QString& memberName, const QString& userId);
  QCoro::Task<> makeMemberAdmin(QString userId);
  QCoro::Task<> removeMemberAdmin(QString userId);
  QCoro::Task<> removeMember(QString userId);
  QCoro::Task<> showAddMemberDialog();
  QCoro::Task<> addMember(QString userId);

  // --- the group itself
  QCoro::Task<> showEditGroupNameDialog();
  QCoro::Task<> updateGroupName(QString name);
  QCoro::Task<> showDeleteGroupDialog();
  QCoro::Task<> deleteGroup();
  QCoro::Task<> showImagePickerOptions();
  QCoro::Task<> pickImage(PictureSource source);

  // --- the rest of the page
  void startNewChat(const QString& userId, const QString& name, const std::optional<QString>& picture);
  void copyAllToClipboard();
  void copyGroupId();
  void openMemberSearch();
  // The member menu of `row` at `globalPosition`; returned for whoever drives it.
  QMenu* showMemberMenu(int row, QPoint globalPosition);

  CommonProfileSliverAppBar* header() const { return m_header; }
  ProfileSliverScrollView* scrollView() const { return m_view; }
  GroupMemberListView* memberView() const { return m_list; }
  QToolButton* editButton() const { return m_edit; }
  QToolButton* deleteButton() const { return m_delete; }
  QToolButton* copyButton() const { return m_copy; }
  QToolButton* searchButton() const { return m_search; }
  QToolButton* addButton() const { return m_add; }
  QWidget* groupIdBox() const { return m_idBox; }
  // Which of the list area's states shows: "loading", "empty" or "members".
  QString listState() const;

 signals:
  // A member load ended, whichever way.
  void membersLoaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs an administrator change with its texts.
  QCoro::Task<> changeAdmin(QString userId, bool makeAdmin, std::optional<QString> senderId);
  void showOutcome(const QString& text, bool succeeded);
  void openMember(int row);
  void openProfileOf(const QString& userId);
  // The header's picture flies into the viewer (`fromHeader`); a member's does not.
  void openPicture(const QString& address, const QString& title, bool fromHeader = false);
  void refresh();
  void applyLook();
  double scaleFactor() const;

  QString m_groupId;
  QString m_groupName;
  std::optional<QString> m_groupImage;

  QList<membermodel> m_groupList;
  bool m_isLoading = true;
  QList<GroupMembersList> m_memberList;
  std::optional<QString> m_uploadedImageUrl;
  QString m_currentGroupTitle;

  QPointer<GroupProgressDialog> m_progress;
  ProfileSliverScrollView* m_view;
  CommonProfileSliverAppBar* m_header;
  QToolButton* m_edit;
  QToolButton* m_delete;
  QToolButton* m_copy;
  QToolButton* m_search;
  QToolButton* m_add;
  GroupMemberListModel* m_model;
  GroupMemberListView* m_list;
  QWidget* m_idBox;
  QLabel* m_idLabel;
  QLabel* m_idText;
};
