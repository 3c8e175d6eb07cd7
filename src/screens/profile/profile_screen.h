#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "navigation/page.h"
#include "profile/picture_source_sheet.h"
#include "records/profile_model.h"

class PageBar;
class ProfileFieldRow;
class ProfilePictureCircle;
class QScrollArea;
class QSpacerItem;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

// The signed-in user's own profile as the service holds it, with the
// verified marks of the phone number and the e-mail address. From here the
// picture is changed (picked and uploaded at once), the editor and the
// verification are opened, and the profile loads again after each.
class ProfileScreen : public Page {
  Q_OBJECT
 public:
  explicit ProfileScreen(QWidget* parent = nullptr);

  const std::optional<profileModel>& profile() const { return m_profile; }
  bool isLoading() const { return m_isLoading; }
  const std::optional<QString>& pickedImage() const { return m_pickedImage; }
  bool isPhoneVerified() const { return m_isPhoneVerified; }
  bool isEmailVerified() const { return m_isEmailVerified; }
  PageBar* bar() const { return m_bar; }
  QToolButton* copyButton() const { return m_copy; }
  QToolButton* editButton() const { return m_edit; }
  QToolButton* cameraButton() const { return m_camera; }
  ProfilePictureCircle* picture() const { return m_picture; }
  QList<ProfileFieldRow*> rows() const { return m_rows; }
  ProfileFieldRow* row(const QString& label) const;

  // Loads the profile and the verified flags; a failure of the request leaves
  // the spinner (and escapes to the caller).
  QCoro::Task<> fetchProfile();
  void copyToClipboard(const QString& text);
  void copyAllToClipboard();
  QCoro::Task<> showImagePickerOptions();
  QCoro::Task<> pickImage(PictureSource source);
  QCoro::Task<> goToEditProfile();

 signals:
  // A load, an upload or a verification round ended, however it ended.
  void fetchFinished();
  void uploadFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  void rebuildRows();
  // Takes the profile out of the service's answer; why not, when it holds none.
  std::optional<QString> takeProfileFrom(const QJsonValue& answer);
  QCoro::Task<> openVerification();
  void floatingNotice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration);

  std::optional<profileModel> m_profile;
  bool m_isLoading = true;
  std::optional<QString> m_pickedImage;
  bool m_isPhoneVerified = false;
  bool m_isEmailVerified = false;

  PageBar* m_bar;
  QToolButton* m_copy;
  QToolButton* m_edit;
  QStackedLayout* m_stack;
  QScrollArea* m_scroll;
  ProfilePictureCircle* m_picture;
  QToolButton* m_camera;
  QSpacerItem* m_pictureGap = nullptr;
  QWidget* m_pictureDivider;
  QVBoxLayout* m_rowColumn;
  QList<ProfileFieldRow*> m_rows;
  QList<QWidget*> m_rowWidgets;  // the rows and their dividers
  int m_shownWidth = -1, m_shownHeight = -1;
};
