#pragma once

#include <QObject>
#include <QPointer>

#include "platform/connectivity.h"

class Navigator;
class NoConnectionDialog;

// Watches the computer's network links and keeps the one flag the request
// pipeline reads before every request. When the links drop it covers the
// screen with a blocking dialog (unless another dialog is open); when they
// return it closes that dialog, and only that one, and shows "Connection
// Restored".
class NetworkService : public QObject {
  Q_OBJECT
 public:
  explicit NetworkService(platform::Connectivity* connectivity);
  ~NetworkService() override;

  // The registered instance, or nullptr.
  static NetworkService* to();
  // Registers `service` unless one is registered already (then it is discarded
  // unstarted); a newly registered service starts watching.
  static void registerService(std::unique_ptr<NetworkService> service);

  bool isConnected() const { return m_isConnected; }
  // The dialog this service opened, while it is open.
  NoConnectionDialog* dialog() const;

  void onInit();
  void onClose();
  // A report that came before `root` stood covered none of its screens; the
  // root calls this once it stands, and is covered if the links are down.
  void coverRootIfOffline(Navigator& root);

 signals:
  void isConnectedChanged(bool connected);

 private:
  QCoro::Task<> _initNetworkMonitoring();
  void _updateConnectionStatus(const platform::ConnectionKinds& kinds);
  void _showNoConnectionDialog();
  // Opens the dialog over what `navigator` shows, unless a dialog is open there.
  void coverWithDialog(Navigator& navigator);
  void _hideNoConnectionDialog();
  QCoro::Task<> _checkConnectionAndRetry();
  void setConnected(bool connected);

  platform::Connectivity* _connectivity;
  bool m_isConnected = true;  // counts as online until the first report
  QMetaObject::Connection _subscription;
  QMetaObject::Connection m_failureSubscription;
  QPointer<NoConnectionDialog> m_dialog;  // the dialog this service opened
  QPointer<Navigator> m_dialogNavigator;  // the navigator that shows it
};
