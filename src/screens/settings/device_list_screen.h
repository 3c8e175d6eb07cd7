#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "navigation/page.h"
#include "records/device_model.h"

class DeviceCardDelegate;
class DeviceListModel;
class IconRow;
class PageBar;
class ProfileAvatar;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The sessions in which the account is signed in (route "/device_list"), one
// card per device, with the ending of one session, of this computer's, or of
// all of them. Ending this computer's session or all sessions signs this
// client out (SignOut); ending another device's only removes its card. A
// strip above the list shows the user's name, number and picture.
class DeviceListScreen : public Page {
  Q_OBJECT
 public:
  explicit DeviceListScreen(QWidget* parent = nullptr);

  QCoro::Task<> fetchUserProfile();
  QCoro::Task<> fetchDevices();
  QCoro::Task<> logoutFromDevice(DeviceModel device, bool isCurrent);
  QCoro::Task<> logoutFromAllDevices();
  // Row 0: this computer's session, or only this computer when the list has none.
  QCoro::Task<> logoutFromCurrentDevice();

  const QList<DeviceModel>& devices() const { return m_devices; }
  bool isLoading() const { return m_isLoading; }
  const std::optional<QString>& errorMessage() const { return m_errorMessage; }
  QString userName() const { return m_userName; }
  QString mobileNumber() const { return m_mobileNumber; }
  PageBar* appBar() const { return m_bar; }
  QToolButton* refreshButton() const { return m_refresh; }
  IconRow* currentDeviceRow() const { return m_currentRow; }
  IconRow* allDevicesRow() const { return m_allRow; }
  QListView* listView() const { return m_listView; }
  QLabel* badge() const { return m_badge; }
  QLabel* errorLabel() const { return m_errorLabel; }
  QPushButton* retryButton() const { return m_retry; }
  ProfileAvatar* avatar() const { return m_avatar; }
  // Clicks the "Logout" button of the card in `row`.
  void clickCardLogout(int row);

 private:
  QWidget* buildHeader();
  QWidget* buildErrorView();
  QWidget* buildLogoutRow(IconRow* row);
  // Signs this client out; runs to its end also when the screen has closed.
  static QCoro::Task<> signOutHere(QPointer<Navigator> navigator, std::optional<DeviceModel> recordFor,
                                   QSizeF windowSize);
  QCoro::Task<bool> confirm(QString title, QString text, QString answer);
  QSizeF windowSize() const;
  void refresh();

  QList<DeviceModel> m_devices;
  bool m_isLoading = true;
  std::optional<QString> m_errorMessage;
  bool m_hasLoaded = false;  // a list load has succeeded once
  QString m_userName = QStringLiteral("User");
  QString m_mobileNumber;
  bool m_isProfileLoading = false;
  std::optional<QString> m_profileThumbnailUrl;

  PageBar* m_bar;
  QToolButton* m_refresh;
  QStackedWidget* m_body;
  ProfileAvatar* m_avatar = nullptr;
  QLabel* m_nameLabel = nullptr;
  QLabel* m_numberLabel = nullptr;
  QLabel* m_badge = nullptr;
  IconRow* m_currentRow = nullptr;
  IconRow* m_allRow = nullptr;
  QListView* m_listView = nullptr;
  DeviceListModel* m_model;
  DeviceCardDelegate* m_delegate = nullptr;
  QLabel* m_errorLabel = nullptr;
  QPushButton* m_retry = nullptr;
  QLabel* m_sectionTitle = nullptr;
};
