#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "navigation/page.h"
#include "records/common_groups.h"
#include "records/profile_model.h"

class CommonGroupListView;
class CommonGroupsListModel;
class ProfileSliverScrollView;
class QLabel;
class QVBoxLayout;
class ProgressRing;

// Another user's profile: name, phone, picture, "About", e-mail and user id
// under the collapsing header, and the groups the signed-in user shares with
// them, each opening its conversation. The profile and the shared groups load
// side by side when the page opens; each load fails on its own.
class OtherUserdetailScreen : public Page {
  Q_OBJECT
 public:
  explicit OtherUserdetailScreen(QString userId, QWidget* parent = nullptr);

  QString userId() const { return m_userId; }
  bool isProfileLoading() const { return m_isProfileLoading; }
  bool isGroupsLoading() const { return m_isGroupsLoading; }
  const std::optional<GetUserProfile>& userProfile() const { return m_userProfile; }
  const QList<CommonGroups>& commonGroups() const { return m_commonGroups; }
  ProfileSliverScrollView* view() const { return m_view; }
  CommonGroupListView* groupList() const { return m_groupList; }

  QCoro::Task<> getUserDetails();
  QCoro::Task<> getUserGroupDetails();
  void copyAllToClipboard();

 signals:
  // A load ended, however it ended.
  void profileLoadFinished();
  void groupsLoadFinished();

 private:
  QWidget* buildBody();
  QLabel* buildField(QVBoxLayout* column, const QString& label);
  void refresh();
  void openPicture();
  void openGroup(int row);
  void openGroupPicture(int row);
  void notice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration);

  QString m_userId;
  QList<CommonGroups> m_commonGroups;
  bool m_isGroupsLoading = true;
  std::optional<GetUserProfile> m_userProfile;
  bool m_isProfileLoading = true;

  ProfileSliverScrollView* m_view;
  QLabel* m_about = nullptr;
  QLabel* m_email = nullptr;
  QLabel* m_shownUserId = nullptr;
  QList<QLabel*> m_labels;
  QLabel* m_groupsHeading = nullptr;
  ProgressRing* m_groupsSpinner = nullptr;
  CommonGroupsListModel* m_groupsModel = nullptr;
  CommonGroupListView* m_groupList = nullptr;
};
